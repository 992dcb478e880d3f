// SPDX-License-Identifier: MIT
#include "run_filter.h"

#include <vector>

namespace dotplot {

CellStore FilterRuns(const CellStore& cells, std::uint32_t minimum_run) {
    const std::uint32_t width = cells.width();
    const std::uint32_t height = cells.height();
    CellStore kept(width, height);
    // A sweep across the columns, the order the store keeps its cells in: run[y] is the
    // length of the run ending at (x, y) so far. A run ends at (x - 1, y) when (x, y + 1) is
    // not set; it is then kept whole or dropped whole. One entry past the bottom edge stays 0
    // and ends the runs that reach the edge.
    std::vector<std::uint32_t> previous_run(std::size_t{height} + 1, 0);
    std::vector<std::uint32_t> current_run(std::size_t{height} + 1, 0);
    std::vector<std::uint32_t> previous_rows;
    std::vector<std::uint32_t> current_rows;
    for (std::uint32_t x = 0; x <= width; ++x) {
        current_rows.clear();
        if (x < width) {
            cells.ForEachInColumn(x, [&](std::uint32_t y) {
                current_run[y] = (y > 0 ? previous_run[y - 1] : 0) + 1;
                current_rows.push_back(y);
            });
        }
        for (const std::uint32_t y : previous_rows) {
            const std::uint32_t length = previous_run[y];
            if (current_run[std::size_t{y} + 1] == 0 && length >= minimum_run) {
                for (std::uint32_t step = 0; step < length; ++step)
                    kept.Insert(x - 1 - step, y - step);
            }
            previous_run[y] = 0;
        }
        std::swap(previous_run, current_run);
        std::swap(previous_rows, current_rows);
    }
    kept.Finish();
    return kept;
}

const CellStore& RunFilterCache::ForMinimumRun(std::uint32_t minimum_run) {
    if (minimum_run <= 1) return cells_;
    for (auto result = results_.begin(); result != results_.end(); ++result) {
        if (result->first == minimum_run) {
            results_.splice(results_.begin(), results_, result);
            return results_.front().second;
        }
    }
    results_.emplace_front(minimum_run, FilterRuns(cells_, minimum_run));
    const auto kept_bytes = [this] {
        std::size_t bytes = 0;
        for (const auto& result : results_) bytes += result.second.MemoryBytes();
        return bytes;
    };
    while (results_.size() > 1 && (results_.size() > kKeptResults || kept_bytes() > kKeptBytes))
        results_.pop_back();
    return results_.front().second;
}

}  // namespace dotplot
