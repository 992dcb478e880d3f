// SPDX-License-Identifier: MIT
// How many position pairs each kept block of a coarse plot holds, so that a pixel is shaded by
// the share of its position pairs that are set rather than of its blocks: one block of scale x
// scale positions holds up to scale² pairs, and a block with one set pair is as set as a full
// one. The counts are kept in bit planes: plane k is a store of its own with a cell set where
// bit k of the block's count less one is, so that a pixel's pairs are its set blocks plus the
// sum of 2^k times its cells of plane k, each counted by the raster as any store is, 64 at a
// time. A plane whose bit is rare (the high ones, mostly) stays small, as its tiles become
// lists. Exact up to scale² pairs a block, which is all a block can hold when no pair is given
// twice; a plot whose file may repeat a pair has no counts (DotPlot::pairs_distinct).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "cell_store.h"

namespace dotplot {

// Beyond this many positions a block along each axis, blocks are not counted: their counts
// would take more than 32 planes.
inline constexpr std::uint64_t kMostCountedScale = std::uint64_t{1} << 16;

// The planes a block's count less one takes at this scale: up to scale² - 1. None for exact
// plots and for scales beyond kMostCountedScale.
[[nodiscard]] constexpr unsigned CountPlanes(std::uint64_t scale) {
    if (scale <= 1 || scale > kMostCountedScale) return 0;
    return static_cast<unsigned>(std::bit_width(scale * scale - 1));
}

class PairCounts {
  public:
    PairCounts() = default;
    // The counts of a store `width` x `height` blocks large, each of `scale` positions of
    // chains of `length1` and `length2` positions; none where CountPlanes(scale) is 0.
    PairCounts(std::uint32_t width, std::uint32_t height, std::uint64_t scale,
               std::uint64_t length1, std::uint64_t length2);

    [[nodiscard]] bool counted() const { return !planes_.empty(); }
    [[nodiscard]] std::uint64_t scale() const { return scale_; }
    [[nodiscard]] std::uint64_t length1() const { return length1_; }
    [[nodiscard]] std::uint64_t length2() const { return length2_; }
    // Plane k: the blocks with bit k of their count less one set. Only once finished.
    [[nodiscard]] const std::vector<CellStore>& planes() const { return planes_; }

    // While reading: adds counts[row] pairs to block (x, tile_row * kTileHeight + row) for
    // every row whose bit is set in `rows` (CellStore::kColumnWords words, a bit a row of the
    // tile), and sets those counts to 0. Until Finish, a block's planes hold its count modulo
    // 2^planes, which needs no look at whether the block was set before.
    void AddColumn(std::uint32_t x, std::uint32_t tile_row, const std::uint64_t* rows,
                   std::uint32_t* counts);
    // Turns the counts into counts less one at the blocks `blocks` holds (its Finish called),
    // the blocks with any pair, and finishes the planes. A count of 2^planes, a full block
    // where scale² is a power of two, was held as 0 and becomes 2^planes - 1.
    void Finish(const CellStore& blocks);

    // Heap bytes held for the counts.
    [[nodiscard]] std::size_t MemoryBytes() const;

  private:
    std::vector<CellStore> planes_;
    std::uint64_t scale_ = 1;
    std::uint64_t length1_ = 0;
    std::uint64_t length2_ = 0;
};

}  // namespace dotplot
