// SPDX-License-Identifier: MIT
#include "run_filter.h"

#include <gtest/gtest.h>

#include "plot_model.h"

namespace {

using plot_test::CellSet;

// The length of the whole diagonal run through a set cell, walked cell by cell.
std::uint32_t RunThrough(const CellSet& cells, std::uint32_t x, std::uint32_t y) {
    std::uint32_t length = 1;
    for (std::uint32_t step = 1; step <= std::min(x, y) && cells.count({x - step, y - step});
         ++step)
        ++length;
    for (std::uint32_t step = 1; cells.count({x + step, y + step}); ++step) ++length;
    return length;
}

struct FilterCase {
    std::uint32_t width;
    std::uint32_t height;
    double density;
    std::uint32_t minimum_run;
};

class RunFilterTest : public testing::TestWithParam<FilterCase> {};

TEST_P(RunFilterTest, KeepsExactlyTheCellsOnLongEnoughRuns) {
    const auto [width, height, density, minimum_run] = GetParam();
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        const CellSet cells = plot_test::RandomCells(width, height, density, seed);
        CellSet expected;
        for (const auto& [x, y] : cells)
            if (RunThrough(cells, x, y) >= minimum_run) expected.insert({x, y});
        const dotplot::CellStore store = plot_test::StoreOf(width, height, cells);
        const dotplot::CellStore kept = dotplot::FilterRuns(store, minimum_run);
        ASSERT_EQ(plot_test::CellsOf(kept), expected) << "seed " << seed;
        EXPECT_EQ(kept.CellCount(), expected.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Plots, RunFilterTest,
                         testing::Values(FilterCase{30, 20, 0.4, 1}, FilterCase{30, 20, 0.4, 2},
                                         FilterCase{30, 20, 0.4, 3}, FilterCase{20, 30, 0.7, 3},
                                         // Runs across tile borders and to the plot's edges.
                                         FilterCase{300, 280, 0.6, 2}, FilterCase{300, 280, 0.6, 3},
                                         FilterCase{1, 1, 1.0, 2}, FilterCase{1, 1, 1.0, 1}));

TEST(RunFilterCache, GivesTheFilterOfEachRunAndTheCellsThemselvesForOne) {
    const CellSet cells = plot_test::RandomCells(50, 40, 0.5, 9);
    const dotplot::CellStore store = plot_test::StoreOf(50, 40, cells);
    dotplot::RunFilterCache cache(store);
    EXPECT_EQ(&cache.ForMinimumRun(1), &store);
    for (const std::uint32_t minimum_run : {2U, 3U, 2U, 4U, 5U, 6U, 7U, 3U})
        EXPECT_EQ(plot_test::CellsOf(cache.ForMinimumRun(minimum_run)),
                  plot_test::CellsOf(dotplot::FilterRuns(store, minimum_run)));
}

}  // namespace
