// SPDX-License-Identifier: MIT
// The minimum-run filter: keeps only the cells that lie on a run of at least k set cells
// along a diagonal (x + i, y + i), which brings similar stretches out of scattered matches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <utility>

#include "cell_store.h"
#include "coordinate_reader.h"

namespace dotplot {

// Told now and then how many columns of how many are filtered; returning false stops the
// filter, which then gives no result.
using FilterProgress = std::function<bool(std::uint64_t columns_done, std::uint64_t columns)>;

// Why the filter cannot be applied to this plot for this minimum run, or empty where it can.
// Runs are runs of positions: a plot kept at several positions a cell no longer tells them,
// and filtering its cells would keep and drop the wrong ones, so it is refused.
[[nodiscard]] std::string MinimumRunRefusal(const DotPlot& plot, std::uint32_t minimum_run);

// The cells of `cells` on diagonal runs of at least `minimum_run` cells (finished, ready
// for queries). A minimum run of 0 or 1 keeps every cell. Empty only where the progress
// stopped it.
[[nodiscard]] std::optional<CellStore> FilterRuns(const CellStore& cells, std::uint32_t minimum_run,
                                                  const FilterProgress& progress);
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
    // The same, telling the progress of a filter it has to run; null where that was
    // stopped, which leaves the cache as it was.
    [[nodiscard]] const CellStore* ForMinimumRun(std::uint32_t minimum_run,
                                                 const FilterProgress& progress);

  private:
    const CellStore& cells_;
    std::list<std::pair<std::uint32_t, CellStore>> results_;  // most recently used first
};

}  // namespace dotplot
