// SPDX-License-Identifier: MIT
#include "view_region.h"

#include <gtest/gtest.h>

namespace {

using dotplot::ViewRegion;

TEST(ViewRegion, FitShowsTheWholePlotCentred) {
    const ViewRegion wide = dotplot::FitRegion(2000, 1000, 500, 500);
    EXPECT_DOUBLE_EQ(wide.cells_per_pixel, 4);
    EXPECT_DOUBLE_EQ(wide.left, 0);
    EXPECT_DOUBLE_EQ(wide.top, -500);  // 1000 cells high in a view 2000 cells high
    const ViewRegion small = dotplot::FitRegion(10, 10, 200, 100);
    EXPECT_DOUBLE_EQ(small.cells_per_pixel, 0.1);
    EXPECT_DOUBLE_EQ(small.left, -5);
}

TEST(ViewRegion, ZoomKeepsThePointUnderThePointerWithinLimits) {
    const ViewRegion region{100, 50, 2};
    const ViewRegion zoomed = dotplot::ZoomAround(region, 30, 40, 4, 0.1, 10);
    EXPECT_DOUBLE_EQ(zoomed.cells_per_pixel, 0.5);
    EXPECT_DOUBLE_EQ(zoomed.left + 30 * zoomed.cells_per_pixel, 100 + 30 * 2);
    EXPECT_DOUBLE_EQ(zoomed.top + 40 * zoomed.cells_per_pixel, 50 + 40 * 2);
    EXPECT_DOUBLE_EQ(dotplot::ZoomAround(region, 0, 0, 100, 0.1, 10).cells_per_pixel, 0.1);
    EXPECT_DOUBLE_EQ(dotplot::ZoomAround(region, 0, 0, 0.01, 0.1, 10).cells_per_pixel, 10);
    EXPECT_EQ(dotplot::PanBy(region, 10, -4), (ViewRegion{80, 58, 2}));
}

TEST(AxisTicks, RoundPositionsAtTheMiddleOfTheirCells) {
    // 100 positions on 1000 pixels: ticks 10 apart (100 pixels), 80 pixels asked for.
    auto ticks = dotplot::AxisTicks(0, 0.1, 1000, 1, 100, 80);
    ASSERT_EQ(ticks.size(), 10U);
    EXPECT_EQ(ticks.front().position, 10U);
    EXPECT_DOUBLE_EQ(ticks.front().offset, 95);
    EXPECT_EQ(ticks.back().position, 100U);
    // 20000 positions on 400 pixels, 2 positions a cell: 50 positions a pixel, step 5000.
    ticks = dotplot::AxisTicks(0, 25, 400, 2, 20000, 80);
    ASSERT_EQ(ticks.size(), 4U);
    EXPECT_EQ(ticks[0].position, 5000U);
    EXPECT_EQ(ticks[3].position, 20000U);
    EXPECT_DOUBLE_EQ(ticks[0].offset, 4999.5 / 2 / 25);  // the middle of position 5000
    // A view past the plot's end has none.
    EXPECT_TRUE(dotplot::AxisTicks(200, 1, 100, 1, 100, 80).empty());
}

}  // namespace
