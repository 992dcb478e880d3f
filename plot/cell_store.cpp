// SPDX-License-Identifier: MIT
#include "cell_store.h"

#if defined(__SSE2__) && !defined(VEXARON_PLOT_PORTABLE)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "bit_count.h"
#include "pair_counts.h"
#include "slab_memory.h"
namespace dotplot {

namespace {

// 8,192 bytes: 1,024 words of 64 bits, one bit for each of a tile's 65,536 cells.
constexpr std::size_t kBitmapBytes = CellStore::kWordsPerTile * sizeof(std::uint64_t);

}  // namespace

void CellStore::FreeSlab::operator()(std::uint64_t* words) const {
    platform::FreeSlab(words, bytes);
}

void CellStore::GiveBitmap(Tile& tile, std::uint64_t remaining) {
    // A new slab is made when there is none yet, when the last one was freed whole (its words
    // reset) or when all its bitmaps are handed out. Only the last slab is ever drawn from, so a
    // freed slab's room is never used again.
    if (slabs_.empty() || !slabs_.back().words || slabs_.back().used == slabs_.back().capacity) {
        Slab slab;
        // Sized to the bitmaps still possibly needed, at most 256: a store of 3 tiles gets a slab
        // of 3 bitmaps, 24 KiB, not 2 MiB.
        slab.capacity = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(kBitmapsPerSlab, std::max<std::uint64_t>(remaining, 1)));
        const std::size_t bytes = std::size_t{slab.capacity} * kBitmapBytes;
        // A whole slab is one large page where the system gives them.
        void* const memory = platform::AllocateSlab(bytes);
        if (memory == nullptr) throw std::bad_alloc();
        slab.words = {static_cast<std::uint64_t*>(memory), FreeSlab{bytes}};
        slabs_.push_back(std::move(slab));
    }
    // Zero already: a slab comes zeroed from the system, and no bitmap of it is handed out twice.
    Slab& slab = slabs_.back();
    tile.bits = slab.words.get() + std::size_t{slab.used} * kWordsPerTile;
    tile.slab = static_cast<std::uint32_t>(slabs_.size() - 1);
    ++slab.used;
    ++slab.live;
}

void CellStore::ReleaseBitmap(Tile& tile) {
    Slab& slab = slabs_[tile.slab];
    tile.bits = nullptr;
    // The emptied slab stays in slabs_ with null words, so the slab indices that other tiles hold
    // stay valid.
    if (--slab.live == 0) slab.words.reset();
}

void CellStore::CompactSlabs() {
    std::uint64_t live = 0;
    std::uint64_t held = 0;
    for (const Slab& slab : slabs_) {
        if (!slab.words) continue;
        live += slab.live;
        held += slab.capacity;
    }
    // Compacts only when more than a quarter of the held room is unused, and room never handed out
    // counts as unused. With 256 held, 200 live leaves 56 <= 64 and returns; 150 live leaves 106
    // and moves them.
    if (held - live <= held / 4) return;
    // Slab by slab, so that each old slab is freed as soon as its bitmaps have moved and the
    // memory held never grows by more than one slab.
    std::vector<std::pair<const std::uint64_t*, std::size_t>> bitmaps;
    bitmaps.reserve(live);
    for (std::size_t index = 0; index < tiles_.size(); ++index)
        if (tiles_[index].bits) bitmaps.emplace_back(tiles_[index].bits, index);
    // Ordered by old slab, then by address, so that each old slab's bitmaps move together and its
    // live count reaches zero before the next slab's are copied.
    std::sort(bitmaps.begin(), bitmaps.end(), [this](const auto& left, const auto& right) {
        const std::uint32_t left_slab = tiles_[left.second].slab;
        const std::uint32_t right_slab = tiles_[right.second].slab;
        return left_slab != right_slab ? left_slab < right_slab : left.first < right.first;
    });
    // slabs_ starts empty so that GiveBitmap builds new, filled slabs, while the old ones stay
    // alive in `old` until their last bitmap has been copied out.
    std::vector<Slab> old = std::exchange(slabs_, {});
    std::uint64_t left_to_move = live;
    for (const auto& [words, index] : bitmaps) {
        Tile& tile = tiles_[index];
        // Read before GiveBitmap, which overwrites tile.slab with the new slab's index.
        Slab& from = old[tile.slab];
        // The countdown sizes the new slabs: 300 bitmaps give one slab of 256 and then one of 44.
        GiveBitmap(tile, left_to_move--);
        std::memcpy(tile.bits, words, kBitmapBytes);
        if (--from.live == 0) from.words.reset();
    }
}

// Tile counts round up: a width of 300 gives (300 + 127) >> 7 = 3 tiles across.
CellStore::CellStore(std::uint32_t width, std::uint32_t height, std::uint64_t expected_cells)
    : width_(width),
      height_(height),
      tiles_across_((width + kTileColumnMask) >> kTileColumnShift),
      tiles_down_((height + kTileRowMask) >> kTileRowShift),
      tiles_(std::size_t{tiles_across_} * tiles_down_) {
    const std::uint64_t area = std::uint64_t{width} * height;
    // This comes to 64: at a density of one cell in 64, a tile averages 65,536 / 64 = 1,024 cells,
    // which is kListLimit. A hint of at least area / 64 therefore makes every tile a bitmap from
    // its first cell; a 20,000 x 20,000 plot turns at 6,250,000 cells.
    const std::uint64_t turning_density = kWordsPerTile * 64 / kListLimit;
    if (area > 0 && expected_cells >= area / turning_density) list_limit_ = 0;
}

void CellStore::ConvertToBitmap(Tile& tile) {
    GiveBitmap(tile, tiles_.size() - bitmaps_given_);
    ++bitmaps_given_;
    for (const std::uint16_t local : tile.list)
        tile.bits[local >> 6] |= std::uint64_t{1} << (local & 63U);
    // Swapping with an empty vector frees the list's capacity, which clear would keep.
    std::vector<std::uint16_t>().swap(tile.list);
}

void CellStore::ConvertToList(Tile& tile, std::size_t count) {
    tile.list.reserve(count);
    // Words and bits are walked upwards, so the list comes out sorted and without duplicates, as
    // Contains' binary search needs.
    for (std::size_t word = 0; word < kWordsPerTile; ++word) {
        std::uint64_t bits = tile.bits[word];
        while (bits != 0) {
            tile.list.push_back(static_cast<std::uint16_t>(
                word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
            bits &= bits - 1;
        }
    }
    ReleaseBitmap(tile);
}

CellStore::ColumnBatch::ColumnBatch(CellStore& store)
    : store_(store), column_(std::size_t{store.tiles_down_} * kColumnWords) {
    words_ = column_.data();
    tile_rows_.reserve(std::size_t{store.tiles_down_} * 2);
    // Only where the batch is the store's first writer are the columns it has not flushed yet
    // known to be empty.
    const bool empty = std::all_of(store.tiles_.begin(), store.tiles_.end(), [](const Tile& tile) {
        return !tile.bits && tile.list.empty();
    });
    // One bit per column, rounded up to whole words. It is left empty when the store already has
    // cells, so that Flush then never streams.
    if (empty) flushed_columns_.assign((std::size_t{store.width_} + 63) / 64, 0);
}

void CellStore::ColumnBatch::CountPairsInto(PairCounts& counts) {
    // row_counts_ is sized either way, covering every row of every tile row, so SetCounting and
    // row_counts() stay in bounds when the counts go unread.
    pair_counts_ = counts.counted() ? &counts : nullptr;
    row_counts_.assign(std::size_t{store_.tiles_down_} * kTileHeight, 0);
}

void CellStore::ColumnBatch::NoteTileRow(std::uint32_t tile_row) {
    // Cells that keep coming back to rows they had left could grow the list without end;
    // a flush on the way keeps it to twice the tile rows.
    if (tile_rows_.size() == tile_rows_.capacity()) Flush();
    tile_rows_.push_back(tile_row);
    last_tile_row_ = tile_row;
}

namespace {

// Writes a column's 64 bytes of a bitmap, known to be empty, past the caches where the system
// can: the line then need not be read first.
inline void StoreEmptyColumn(std::uint64_t* column, const std::uint64_t* words) {
#if defined(__SSE2__) && !defined(VEXARON_PLOT_PORTABLE)
    // Four 16-byte stores cover the column's eight words; the source, the batch's own vector, is
    // loaded unaligned.
    for (std::uint32_t word = 0; word < CellStore::kColumnWords; word += 2)
        _mm_stream_si128(reinterpret_cast<__m128i*>(column + word),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + word)));
#else
    std::memcpy(column, words, CellStore::kColumnWords * sizeof(std::uint64_t));
#endif
}

}  // namespace

void CellStore::ColumnBatch::AddColumnWords(const std::uint64_t* words,
                                            const std::vector<std::uint32_t>& tile_rows) {
    // Up to 64 tile rows are noted as bits. Beyond that they go in the list, where a row equal to
    // the one last noted is skipped.
    const bool as_bits = NotesTileRowsAsBits();
    for (const std::uint32_t tile_row : tile_rows) {
        const std::size_t first = std::size_t{tile_row} * kColumnWords;
        for (std::size_t word = first; word < first + kColumnWords; ++word)
            words_[word] |= words[word];
        if (as_bits) {
            tile_row_bits_ |= std::uint64_t{1} << tile_row;
        } else if (tile_row != last_tile_row_) {
            // A flush on the way puts the words added so far into the tiles.
            NoteTileRow(tile_row);
        }
    }
}

void CellStore::ColumnBatch::Flush() {
    ++flushes_;
    const std::uint32_t x = x_;
    // The column's first word in its tile's bitmap: x = 130 is column 2 of its tile, words 16 to
    // 23.
    const std::uint32_t column = (x & kTileColumnMask) * kColumnWords;
    const bool any_cells = !tile_rows_.empty() || tile_row_bits_ != 0;
    bool fresh = false;
    // Only a column with cells marks its bit. A flush with nothing gathered, such as the first
    // Start's for the initial x_ of 0, leaves that column fresh for later.
    if (!flushed_columns_.empty() && any_cells) {
        std::uint64_t& word = flushed_columns_[x >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (x & 63U);
        fresh = (word & bit) == 0;
        word |= bit;
    }
    bool streamed = false;
    // A tile row given twice, in the list and the bits or twice in the list, has given its
    // cells the first time.
    const auto flush_tile_row = [&](std::uint32_t tile_row) {
        std::uint64_t* const gathered = words_ + std::size_t{tile_row} * kColumnWords;
        // The counts read the gathered words before this call clears them.
        if (pair_counts_ != nullptr)
            pair_counts_->AddColumn(x, tile_row, gathered,
                                    row_counts_.data() + std::size_t{tile_row} * kTileHeight);
        Tile& tile =
            store_.tiles_[std::size_t{tile_row} * store_.tiles_across_ + (x >> kTileColumnShift)];
        const std::uint32_t top = tile_row << kTileRowShift;
        if (!tile.bits) {
            // Cell by cell, as far as the tile stays a list.
            for (std::uint32_t word = 0; word < kColumnWords && !tile.bits; ++word) {
                while (gathered[word] != 0 && !tile.bits) {
                    const auto bit = static_cast<std::uint32_t>(std::countr_zero(gathered[word]));
                    gathered[word] &= gathered[word] - 1;
                    store_.Insert(x, top + word * 64 + bit);
                }
            }
            if (!tile.bits) return;
        } else if (fresh) {
            // A fresh column's words in an existing bitmap are still zero, so they are written
            // whole rather than ORed. An all-zero column, such as a repeated tile row's, is
            // skipped.
            std::uint64_t any = 0;
            for (std::uint32_t word = 0; word < kColumnWords; ++word) any |= gathered[word];
            if (any == 0) return;
            StoreEmptyColumn(tile.bits + column, gathered);
            std::fill_n(gathered, kColumnWords, 0);
            streamed = true;
            return;
        }
        std::uint64_t* const bits = tile.bits + column;
        for (std::uint32_t word = 0; word < kColumnWords; ++word) {
            // The OR keeps the cells already there, and clearing leaves the gathered words empty
            // for the next column.
            bits[word] |= gathered[word];
            gathered[word] = 0;
        }
    };
    for (const std::uint32_t tile_row : tile_rows_) flush_tile_row(tile_row);
    for (std::uint64_t bits = tile_row_bits_; bits != 0; bits &= bits - 1)
        flush_tile_row(static_cast<std::uint32_t>(std::countr_zero(bits)));
#if defined(__SSE2__) && !defined(VEXARON_PLOT_PORTABLE)
    // The streamed lines in memory before anything else reads the store.
    if (streamed) _mm_sfence();
#else
    (void)streamed;
#endif
    tile_rows_.clear();
    tile_row_bits_ = 0;
    // No tile row equals this value, so the next Set notes its tile row whatever it is.
    last_tile_row_ = ~std::uint32_t{0};
}

void CellStore::Finish() {
    cell_count_ = 0;
    for (Tile& tile : tiles_) {
        if (tile.bits) {
            // A bitmap holds a repeated cell as one bit, so its count is exact.
            const auto count = static_cast<std::size_t>(CountBits(tile.bits, kWordsPerTile));
            cell_count_ += count;
            // Repeated cells can turn a tile into a bitmap that a list would hold in less.
            if (count < kListLimit) ConvertToList(tile, count);
        } else {
            // Sorting and dropping repeats readies a list for Contains' binary search and the
            // walks' lower_bound, and makes its size a true count.
            std::sort(tile.list.begin(), tile.list.end());
            tile.list.erase(std::unique(tile.list.begin(), tile.list.end()), tile.list.end());
            tile.list.shrink_to_fit();
            cell_count_ += tile.list.size();
        }
    }
    CompactSlabs();
}

bool CellStore::Contains(std::uint32_t x, std::uint32_t y) const {
    if (x >= width_ || y >= height_) return false;
    const Tile& tile = tiles_[(y >> kTileRowShift) * tiles_across_ + (x >> kTileColumnShift)];
    const std::uint16_t local = LocalIndex(x, y);
    if (tile.bits) return ((tile.bits[local >> 6] >> (local & 63U)) & 1U) != 0;
    return std::binary_search(tile.list.begin(), tile.list.end(), local);
}

void CellStore::ColumnWords(std::uint32_t x, std::uint64_t* words) const {
    if (x >= width_) return;
    constexpr std::uint32_t kTileWords = kColumnWords;
    // The caller's word count: a height of 600 gives 10 words, so tile row 1 copies only min(8, 10
    // - 8) = 2 of its column's 8 words.
    const std::size_t word_count = (std::size_t{height_} + 63) / 64;
    const std::uint32_t column = x & kTileColumnMask;
    for (std::uint32_t tile_row = 0; tile_row < tiles_down_; ++tile_row) {
        const Tile& tile = tiles_[std::size_t{tile_row} * tiles_across_ + (x >> kTileColumnShift)];
        std::uint64_t* const out = words + std::size_t{tile_row} * kTileWords;
        if (tile.bits) {
            const std::uint64_t* const in = tile.bits + std::size_t{column} * kTileWords;
            const std::size_t count =
                std::min<std::size_t>(kTileWords, word_count - std::size_t{tile_row} * kTileWords);
            for (std::size_t word = 0; word < count; ++word) out[word] |= in[word];
        } else if (!tile.list.empty()) {
            // In a sorted list a column's cells form one run, keys from column << 9 up to (column
            // + 1) << 9. The low 9 bits of each key are the row within the tile.
            const auto first =
                std::lower_bound(tile.list.begin(), tile.list.end(),
                                 static_cast<std::uint16_t>(column << kTileRowShift));
            const std::uint32_t end_key = (column + 1) << kTileRowShift;
            for (auto entry = first; entry != tile.list.end() && *entry < end_key; ++entry) {
                const std::uint32_t row = *entry & kTileRowMask;
                out[row >> 6] |= std::uint64_t{1} << (row & 63U);
            }
        }
    }
}

std::uint64_t* CellStore::WritableColumn(std::uint32_t x, std::uint32_t tile_row) {
    Tile& tile = tiles_[std::size_t{tile_row} * tiles_across_ + (x >> kTileColumnShift)];
    // Any list cells move into the new bitmap first.
    if (!tile.bits) ConvertToBitmap(tile);
    return tile.bits + (x & kTileColumnMask) * kColumnWords;
}

std::size_t CellStore::MemoryBytes() const {
    // Counts capacities rather than sizes, and skips freed slabs (null words), so the figure is
    // what is actually held.
    std::size_t bytes = tiles_.capacity() * sizeof(Tile) + slabs_.capacity() * sizeof(Slab);
    for (const Slab& slab : slabs_)
        if (slab.words) bytes += std::size_t{slab.capacity} * kBitmapBytes;
    for (const Tile& tile : tiles_) bytes += tile.list.capacity() * sizeof(std::uint16_t);
    return bytes;
}

}  // namespace dotplot
