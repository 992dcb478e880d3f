// SPDX-License-Identifier: MIT
#include "pair_counts.h"

#include <array>
#include <limits>

namespace dotplot {

PairCounts::PairCounts(std::uint32_t width, std::uint32_t height, std::uint64_t scale,
                       std::uint64_t length1, std::uint64_t length2)
    : scale_(scale), length1_(length1), length2_(length2) {
    const unsigned planes = CountPlanes(scale);
    planes_.reserve(planes);
    // Every tile a bitmap from its first cell, as the counts are written word by word.
    for (unsigned plane = 0; plane < planes; ++plane)
        planes_.emplace_back(width, height, std::numeric_limits<std::uint64_t>::max());
}

void PairCounts::AddColumn(std::uint32_t x, std::uint32_t tile_row, const std::uint64_t* rows,
                           std::uint32_t* counts) {
    const auto planes = static_cast<unsigned>(planes_.size());
    const std::uint64_t mask = (std::uint64_t{1} << planes) - 1;
    std::array<std::uint64_t*, 32> columns{};
    for (unsigned plane = 0; plane < planes; ++plane)
        columns[plane] = planes_[plane].ColumnIfAny(x, tile_row);
    for (std::uint32_t word = 0; word < CellStore::kColumnWords; ++word) {
        // Rows of a single pair, by far the most, are added all at once: a one rippling up
        // the planes at each of their bits.
        std::uint64_t ones = 0;
        for (std::uint64_t bits = rows[word]; bits != 0; bits &= bits - 1) {
            const auto bit = static_cast<unsigned>(std::countr_zero(bits));
            std::uint32_t& count = counts[word * 64 + bit];
            // Modulo 2^planes, as the planes hold it: a count of 2^32 and more (only a file
            // that repeats pairs gives one, and its counts are dropped) wraps alike.
            const std::uint64_t added = count & mask;
            count = 0;
            if (added == 1) {
                ones |= std::uint64_t{1} << bit;
                continue;
            }
            if (added == 0) continue;
            std::uint64_t value = 0;
            for (unsigned plane = 0; plane < planes; ++plane)
                if (columns[plane] != nullptr)
                    value |= ((columns[plane][word] >> bit) & 1U) << plane;
            value = (value + added) & mask;
            const std::uint64_t at = std::uint64_t{1} << bit;
            for (unsigned plane = 0; plane < planes; ++plane) {
                if (((value >> plane) & 1U) != 0) {
                    if (columns[plane] == nullptr)
                        columns[plane] = planes_[plane].WritableColumn(x, tile_row);
                    columns[plane][word] |= at;
                } else if (columns[plane] != nullptr) {
                    columns[plane][word] &= ~at;
                }
            }
        }
        for (unsigned plane = 0; plane < planes && ones != 0; ++plane) {
            if (columns[plane] == nullptr)
                columns[plane] = planes_[plane].WritableColumn(x, tile_row);
            const std::uint64_t before = columns[plane][word];
            columns[plane][word] = before ^ ones;
            ones &= before;
        }
    }
}

void PairCounts::Finish(const CellStore& blocks) {
    // Each set block's count less one: a borrow of one rippling up the planes at its bit.
    blocks.ForEachColumnWordInRect(
        0, 0, blocks.width(), blocks.height(),
        [this](std::uint32_t x, std::uint32_t y, std::uint64_t bits) {
            const std::uint32_t tile_row = y >> CellStore::kTileRowShift;
            const std::uint32_t word = (y & CellStore::kTileRowMask) >> 6;
            std::uint64_t borrow = bits << (y & 63U);
            for (CellStore& plane : planes_) {
                if (borrow == 0) break;
                std::uint64_t* column = plane.ColumnIfAny(x, tile_row);
                const std::uint64_t before = column != nullptr ? column[word] : 0;
                if (column == nullptr) column = plane.WritableColumn(x, tile_row);
                column[word] = before ^ borrow;
                borrow &= ~before;
            }
        });
    for (CellStore& plane : planes_) plane.Finish();
}

std::size_t PairCounts::MemoryBytes() const {
    std::size_t bytes = planes_.capacity() * sizeof(CellStore);
    for (const CellStore& plane : planes_) bytes += plane.MemoryBytes();
    return bytes;
}

}  // namespace dotplot
