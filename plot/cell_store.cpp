#include "cell_store.h"

namespace dotplot {

CellStore::CellStore(std::uint32_t width, std::uint32_t height, std::uint64_t expected_cells)
    : width_(width),
      height_(height),
      tiles_across_((width + kTileMask) >> kTileShift),
      tiles_down_((height + kTileMask) >> kTileShift),
      tiles_(std::size_t{tiles_across_} * tiles_down_) {
    const std::uint64_t area = std::uint64_t{width} * height;
    const std::uint64_t turning_density = kTileSide * kTileSide / kListLimit;
    if (area > 0 && expected_cells >= area / turning_density) list_limit_ = 0;
}

void CellStore::ConvertToBitmap(Tile& tile) {
    tile.bits = std::make_unique<std::uint64_t[]>(kWordsPerTile);
    for (const std::uint16_t local : tile.list)
        tile.bits[local >> 6] |= std::uint64_t{1} << (local & 63U);
    std::vector<std::uint16_t>().swap(tile.list);
}

void CellStore::ConvertToList(Tile& tile, std::size_t count) {
    tile.list.reserve(count);
    for (std::size_t word = 0; word < kWordsPerTile; ++word) {
        std::uint64_t bits = tile.bits[word];
        while (bits != 0) {
            tile.list.push_back(static_cast<std::uint16_t>(
                word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            bits &= bits - 1;
        }
    }
    tile.bits.reset();
}

void CellStore::Finish() {
    cell_count_ = 0;
    for (Tile& tile : tiles_) {
        if (tile.bits) {
            std::size_t count = 0;
            for (std::size_t word = 0; word < kWordsPerTile; ++word)
                count += static_cast<std::size_t>(std::popcount(tile.bits[word]));
            cell_count_ += count;
            // Repeated cells can turn a tile into a bitmap that a list would hold in less.
            if (count < kListLimit) ConvertToList(tile, count);
        } else {
            std::sort(tile.list.begin(), tile.list.end());
            tile.list.erase(std::unique(tile.list.begin(), tile.list.end()), tile.list.end());
            tile.list.shrink_to_fit();
            cell_count_ += tile.list.size();
        }
    }
}

bool CellStore::Contains(std::uint32_t x, std::uint32_t y) const {
    if (x >= width_ || y >= height_) return false;
    const Tile& tile = tiles_[(y >> kTileShift) * tiles_across_ + (x >> kTileShift)];
    const std::uint16_t local = LocalIndex(x, y);
    if (tile.bits) return ((tile.bits[local >> 6] >> (local & 63U)) & 1U) != 0;
    return std::binary_search(tile.list.begin(), tile.list.end(), local);
}

std::size_t CellStore::MemoryBytes() const {
    std::size_t bytes = tiles_.capacity() * sizeof(Tile);
    for (const Tile& tile : tiles_) {
        if (tile.bits) bytes += kWordsPerTile * sizeof(std::uint64_t);
        bytes += tile.list.capacity() * sizeof(std::uint16_t);
    }
    return bytes;
}

}  // namespace dotplot
