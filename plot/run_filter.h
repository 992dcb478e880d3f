// SPDX-License-Identifier: MIT
// The minimum-run filter: keeps only the cells that lie on a run of at least k set cells
// along a diagonal (x + i, y + i), which brings similar stretches out of scattered matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <utility>

#include "cell_store.h"

namespace dotplot {

// The cells of `cells` on diagonal runs of at least `minimum_run` cells (finished, ready
// for queries). A minimum run of 0 or 1 keeps every cell.
[[nodiscard]] CellStore FilterRuns(const CellStore& cells, std::uint32_t minimum_run);

// Filters a plot once per minimum run asked for and keeps the latest few results, so
// going back and forth between values costs nothing after the first time. Older results
// go first when the kept ones would exceed a memory budget; the latest always stays.
class RunFilterCache {
  public:
    static constexpr std::size_t kKeptResults = 4;
    static constexpr std::size_t kKeptBytes = std::size_t{256} << 20;

    // `cells` must outlive the cache.
    explicit RunFilterCache(const CellStore& cells) : cells_(cells) {}

    [[nodiscard]] const CellStore& ForMinimumRun(std::uint32_t minimum_run);

  private:
    const CellStore& cells_;
    std::list<std::pair<std::uint32_t, CellStore>> results_;  // most recently used first
};

}  // namespace dotplot
