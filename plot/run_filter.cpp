#include "run_filter.h"

#include <vector>

namespace dotplot {

CellStore FilterRuns(const CellStore& cells, std::uint32_t minimum_run) {
    const std::uint32_t width = cells.width();
    const std::uint32_t height = cells.height();
    CellStore kept(width, height);
    // A sweep down the rows: run[x] is the length of the run ending at (x, y) so far. A run
    // ends at (x, y - 1) when (x + 1, y) is not set; it is then kept whole or dropped whole.
    // One entry past the right edge stays 0 and ends the runs that reach the edge.
    std::vector<std::uint32_t> previous_run(std::size_t{width} + 1, 0);
    std::vector<std::uint32_t> current_run(std::size_t{width} + 1, 0);
    std::vector<std::uint32_t> previous_columns;
    std::vector<std::uint32_t> current_columns;
    for (std::uint32_t y = 0; y <= height; ++y) {
        current_columns.clear();
        if (y < height) {
            cells.ForEachInRow(y, [&](std::uint32_t x) {
                current_run[x] = (x > 0 ? previous_run[x - 1] : 0) + 1;
                current_columns.push_back(x);
            });
        }
        for (const std::uint32_t x : previous_columns) {
            const std::uint32_t length = previous_run[x];
            if (current_run[std::size_t{x} + 1] == 0 && length >= minimum_run) {
                for (std::uint32_t step = 0; step < length; ++step)
                    kept.Insert(x - step, y - 1 - step);
            }
            previous_run[x] = 0;
        }
        std::swap(previous_run, current_run);
        std::swap(previous_columns, current_columns);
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
    if (results_.size() > kKeptResults) results_.pop_back();
    return results_.front().second;
}

}  // namespace dotplot
