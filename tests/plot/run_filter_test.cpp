// SPDX-License-Identifier: MIT
#include "run_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pair_model.h"
#include "plot_model.h"
#include "temp_folder.h"

namespace {

using plot_test::CellSet;

// The cells on diagonal runs of at least `minimum_run`, found by walking every diagonal
// from its first cell to its last.
CellSet CellsOnRuns(const CellSet& cells, std::uint32_t width, std::uint32_t height,
                    std::uint32_t minimum_run) {
    // kept collects the cells of every run that is long enough; each cell lies on just one
    // diagonal, so no cell is inserted by two walks.
    CellSet kept;
    // walk follows one diagonal from (x, y), one step right and down at a time, and gathers the
    // current unbroken run of set cells.
    const auto walk = [&](std::uint32_t x, std::uint32_t y) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> run;
        // The loop goes one step past the plot, to x == width or y == height, and that step counts
        // as an empty cell, so a run that reaches the plot's edge is still flushed. For width 3,
        // height 2 and a start at (0, 0) it visits (0, 0), (1, 1) and then (2, 2), where y equals
        // height.
        for (; x <= width && y <= height; ++x, ++y) {
            // A set cell inside the plot lengthens the run and skips the flush below.
            if (x < width && y < height && cells.count({x, y}) == 1) {
                run.emplace_back(x, y);
                continue;
            }
            // On a gap or at the edge, the run that just ended is kept whole if it has minimum_run
            // cells or more, then cleared so the next run starts empty.
            if (run.size() >= minimum_run) kept.insert(run.begin(), run.end());
            run.clear();
        }
    };
    // Diagonals start in the top row at every column, then in the left column at every row from 1,
    // because (0, 0) was already walked; together these reach every diagonal once.
    for (std::uint32_t x = 0; x < width; ++x) walk(x, 0);
    for (std::uint32_t y = 1; y < height; ++y) walk(0, y);
    return kept;
}

// One parameter set: the plot's size, the share of cells set at random, and the minimum run to
// filter with.
struct FilterCase {
    std::uint32_t width;
    std::uint32_t height;
    double density;
    std::uint32_t minimum_run;
};

class RunFilterTest : public testing::TestWithParam<FilterCase> {};

// Five seeds give five plots per case, each filtered by FilterRuns and by the walk above; the kept
// cells must match exactly, and CellCount must agree with their number.
TEST_P(RunFilterTest, KeepsExactlyTheCellsOnLongEnoughRuns) {
    const auto [width, height, density, minimum_run] = GetParam();
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        const CellSet cells = plot_test::RandomCells(width, height, density, seed);
        const CellSet expected = CellsOnRuns(cells, width, height, minimum_run);
        const dotplot::CellStore store = plot_test::StoreOf(width, height, cells);
        const dotplot::CellStore kept = dotplot::FilterRuns(store, minimum_run);
        // ASSERT stops at the first seed that differs, and the message names that seed so the plot
        // can be made again.
        ASSERT_EQ(plot_test::CellsOf(kept), expected) << "seed " << seed;
        EXPECT_EQ(kept.CellCount(), expected.size());
    }
}

// Minimum runs of 1, 2 and 3 on one small plot, a tall plot with a denser fill, and a plot of a
// single cell checked with minimum runs of 2 and 1.
INSTANTIATE_TEST_SUITE_P(Plots, RunFilterTest,
                         testing::Values(FilterCase{30, 20, 0.4, 1}, FilterCase{30, 20, 0.4, 2},
                                         FilterCase{30, 20, 0.4, 3}, FilterCase{20, 30, 0.7, 3},
                                         // Runs across tile borders and to the plot's edges.
                                         FilterCase{300, 280, 0.6, 2}, FilterCase{300, 280, 0.6, 3},
                                         FilterCase{1, 1, 1.0, 2}, FilterCase{1, 1, 1.0, 1},
                                         // Long runs: lengths of several bits, runs that
                                         // just reach k, and k beyond any run.
                                         FilterCase{300, 280, 0.97, 40},
                                         FilterCase{70, 600, 0.995, 64},
                                         FilterCase{70, 600, 0.995, 65},
                                         FilterCase{30, 20, 0.9, 100000}));

// A minimum run of 1 keeps every cell, and the address comparison shows the cache hands back the
// store itself; 2 and 3 are asked for again after other values, so repeated lookups must still
// match a fresh FilterRuns.
TEST(RunFilterCache, GivesTheFilterOfEachRunAndTheCellsThemselvesForOne) {
    const CellSet cells = plot_test::RandomCells(50, 40, 0.5, 9);
    const dotplot::CellStore store = plot_test::StoreOf(50, 40, cells);
    dotplot::RunFilterCache cache(store);
    EXPECT_EQ(&cache.ForMinimumRun(1), &store);
    for (const std::uint32_t minimum_run : {2U, 3U, 2U, 4U, 5U, 6U, 7U, 3U})
        EXPECT_EQ(plot_test::CellsOf(cache.ForMinimumRun(minimum_run)),
                  plot_test::CellsOf(dotplot::FilterRuns(store, minimum_run)));
}

// The callback gets the columns done and the column total, 2000 for a plot 2000 wide; returning
// true lets the filter go on, and the result must equal the filter run without a callback.
TEST(RunFilter, ProgressCountsColumnsAndCancels) {
    const CellSet cells = plot_test::RandomCells(2000, 50, 0.3, 4);
    const dotplot::CellStore store = plot_test::StoreOf(2000, 50, cells);
    std::vector<std::uint64_t> reports;
    const auto filtered = dotplot::FilterRuns(store, 2, [&](std::uint64_t done, std::uint64_t all) {
        EXPECT_EQ(all, 2000U);
        reports.push_back(done);
        return true;
    });
    ASSERT_TRUE(filtered.has_value());
    EXPECT_EQ(plot_test::CellsOf(*filtered), plot_test::CellsOf(dotplot::FilterRuns(store, 2)));
    // There must be at least three reports, never decreasing, and the last one must be at the full
    // 2000 columns.
    ASSERT_GE(reports.size(), 3U);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 2000U);

    // Stopped half way: no result, and the cache stays usable.
    const auto stop_half_way = [](std::uint64_t done, std::uint64_t all) { return done < all / 2; };
    // stop_half_way returns false once 1000 of the 2000 columns are done, and a stopped filter
    // gives no value at all rather than part of one.
    EXPECT_FALSE(dotplot::FilterRuns(store, 2, stop_half_way).has_value());
    dotplot::RunFilterCache cache(store);
    // A stopped lookup gives nullptr; asking again for the same minimum run with no callback must
    // still compute the full result, so the stopped attempt was not kept as if it had finished.
    EXPECT_EQ(cache.ForMinimumRun(3, stop_half_way), nullptr);
    const dotplot::CellStore* const kept = cache.ForMinimumRun(3, {});
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(plot_test::CellsOf(*kept), plot_test::CellsOf(dotplot::FilterRuns(store, 3)));
}

// A run of three and scattered cells, in a plot just small enough to keep exactly and in
// one a position larger, which is kept at two positions a cell: there the filter would keep
// and drop the wrong cells, so it is refused with a reason.
TEST(RunFilter, RefusedOnPlotsKeptCoarsely) {
    const test_support::TempFolder folder;
    for (const std::uint64_t length : {65536U, 65537U}) {
        // The file begins with the lengths of the two axes, one to a line with CRLF line ends, and
        // the pairs follow.
        std::string bytes = std::to_string(length) + "\r\n" + std::to_string(length) + "\r\n";
        // Three pairs one step apart on both axes form one diagonal run of three.
        for (std::uint64_t step = 0; step < 3; ++step)
            bytes += test_support::PairLine(10001 + step, 20001 + step);
        // Three pairs two steps apart on both axes are scattered cells that share no run at exact
        // scale.
        for (std::uint64_t step = 0; step < 3; ++step)
            bytes += test_support::PairLine(40001 + 2 * step, 50001 + 2 * step);
        const dotplot::ReadResult read =
            dotplot::ReadCoordinateFile(folder.Write("run.cor", bytes));
        ASSERT_EQ(read.status, dotplot::ReadStatus::Loaded) << read.message;
        // A minimum run of 1 is accepted on both plots, whether or not the plot is coarse.
        EXPECT_EQ(dotplot::MinimumRunRefusal(read.plot, 1), "");
        if (length == 65536) {
            EXPECT_EQ(dotplot::MinimumRunRefusal(read.plot, 3), "");
            // Pairs in the file are numbered from 1 and cells from 0, so pair 10001, 20001 becomes
            // cell {10000, 20000}; with a minimum run of 3 only the run of three is left.
            EXPECT_EQ(plot_test::CellsOf(dotplot::FilterRuns(read.plot.cells, 3)),
                      (CellSet{{10000, 20000}, {10001, 20001}, {10002, 20002}}));
        } else {
            EXPECT_EQ(dotplot::MinimumRunRefusal(read.plot, 3),
                      "Minimum run needs the exact cells; this plot is kept at 2 positions a "
                      "cell.");
        }
    }
}

}  // namespace
