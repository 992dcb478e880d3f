// SPDX-License-Identifier: MIT
// Moving a view over a plot: part of the plot stays in view however far it is dragged,
// keys zoom around the middle and pan by steps, and Go to centres on a position.
#include "view_navigation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using dotplot::ViewFrame;
using dotplot::ViewRegion;

constexpr ViewFrame kFrame{1000, 500, 400, 300};  // a plot of 1000 x 500 cells

// The pixels of the plot the view shows along each axis.
std::pair<double, double> VisiblePixels(const ViewRegion& region, const ViewFrame& frame) {
    const auto along = [&region](double origin, double cells, std::uint32_t pixels) {
        const double start = std::max(origin, 0.0);
        const double end = std::min(origin + pixels * region.cells_per_pixel, cells);
        return std::max(0.0, end - start) / region.cells_per_pixel;
    };
    return {along(region.left, frame.plot_width, frame.view_width),
            along(region.top, frame.plot_height, frame.view_height)};
}

TEST(ViewNavigation, PartOfThePlotStaysInViewHoweverFarItIsDragged) {
    const struct {
        const char* name;
        ViewRegion region;
    } cases[] = {
        {"far left", {-1e9, 10, 0.5}},        {"far right", {1e9, 10, 0.5}},
        {"far up", {10, -1e9, 0.5}},          {"far down", {10, 1e9, 0.5}},
        {"zoomed out, away", {5e4, 5e4, 20}}, {"zoomed in, corner", {-100, -100, 0.05}},
    };
    for (const auto& dragged : cases) {
        SCOPED_TRACE(dragged.name);
        const ViewRegion kept = dotplot::KeepInView(dragged.region, kFrame);
        EXPECT_EQ(kept.cells_per_pixel, dragged.region.cells_per_pixel);
        const auto [columns, rows] = VisiblePixels(kept, kFrame);
        // The kept part, or the whole plot where it is smaller than that.
        EXPECT_GE(columns + 1e-9,
                  std::min(dotplot::kPixelsKeptInView, kFrame.plot_width / kept.cells_per_pixel));
        EXPECT_GE(rows + 1e-9,
                  std::min(dotplot::kPixelsKeptInView, kFrame.plot_height / kept.cells_per_pixel));
    }
    // A view well inside the plot does not move.
    const ViewRegion inside{300, 100, 0.5};
    EXPECT_EQ(dotplot::KeepInView(inside, kFrame), inside);
}

TEST(ViewNavigation, ZoomKeepsTheMiddleAndStopsAtItsLimits) {
    const ViewRegion start{100, 50, 1};
    const ViewRegion zoomed = dotplot::ZoomAroundMiddle(start, kFrame, 2);
    EXPECT_DOUBLE_EQ(zoomed.cells_per_pixel, 0.5);
    EXPECT_DOUBLE_EQ(zoomed.left + 200 * 0.5, start.left + 200 * 1);
    EXPECT_DOUBLE_EQ(zoomed.top + 150 * 0.5, start.top + 150 * 1);
    ViewRegion region = start;
    for (int step = 0; step < 100; ++step) region = dotplot::ZoomAroundMiddle(region, kFrame, 1.25);
    EXPECT_DOUBLE_EQ(region.cells_per_pixel, 1 / dotplot::kLargestPixelsPerCell);
    for (int step = 0; step < 100; ++step) region = dotplot::ZoomAroundMiddle(region, kFrame, 0.8);
    EXPECT_DOUBLE_EQ(region.cells_per_pixel, dotplot::LargestCellsPerPixel(kFrame));
}

TEST(ViewNavigation, KeysPanByATenthOfTheView) {
    const ViewRegion start{100, 50, 2};
    const ViewRegion right = dotplot::PanByStep(start, kFrame, 1, 0);
    EXPECT_DOUBLE_EQ(right.left, 100 + 40 * 2);
    EXPECT_DOUBLE_EQ(right.top, 50);
    const ViewRegion up = dotplot::PanByStep(start, kFrame, 0, -1);
    EXPECT_DOUBLE_EQ(up.top, 50 - 30 * 2);
}

TEST(ViewNavigation, GoToCentresOnThePositionAtAReadableZoom) {
    const struct {
        const char* name;
        ViewRegion from;
        std::uint64_t scale;
        std::optional<std::uint64_t> p1;
        std::optional<std::uint64_t> p2;
        double cells_per_pixel;
        double middle_x;  // cells
        double middle_y;
    } cases[] = {
        {"both", {0, 0, 2.5}, 1, 501, 251, 1 / dotplot::kReadablePixelsPerCell, 500.5, 250.5},
        {"p1 only",
         {0, 0, 2.5},
         1,
         10,
         std::nullopt,
         1 / dotplot::kReadablePixelsPerCell,
         9.5,
         375},
        {"closer already", {0, 0, 0.05}, 1, 700, 300, 0.05, 699.5, 299.5},
        {"coarse", {0, 0, 2.5}, 4, 401, 8, 1 / dotplot::kReadablePixelsPerCell, 100.5, 1.5},
    };
    for (const auto& go : cases) {
        SCOPED_TRACE(go.name);
        const ViewRegion region = dotplot::GoToPosition(go.from, kFrame, go.scale, go.p1, go.p2);
        EXPECT_DOUBLE_EQ(region.cells_per_pixel, go.cells_per_pixel);
        EXPECT_NEAR(region.left + 200 * region.cells_per_pixel, go.middle_x, 1e-9);
        // Near the plot's edge the view stays, as any view does, on part of the plot.
        if (go.middle_y > 20) {
            EXPECT_NEAR(region.top + 150 * region.cells_per_pixel, go.middle_y, 1e-9);
        }
    }
}

TEST(ViewNavigation, TheCellUnderAPixelIsTheOneItsMiddleFallsIn) {
    const ViewRegion region{-2.25, 10, 0.5};  // two pixels a cell, the plot from pixel 4.5
    const auto cell = [&region](std::uint32_t x, std::uint32_t y) {
        return dotplot::CellAtPixel(region, kFrame, x, y);
    };
    EXPECT_FALSE(cell(3, 0));  // middle at -0.5 cells
    ASSERT_TRUE(cell(4, 0));   // middle at 0.0: the first cell
    EXPECT_EQ(cell(4, 0)->x, 0U);
    EXPECT_EQ(cell(4, 0)->y, 10U);
    EXPECT_EQ(cell(6, 3)->x, 1U);
    EXPECT_EQ(cell(6, 3)->y, 11U);
    EXPECT_FALSE(cell(400, 0));  // beyond the view
    const ViewRegion corner{999, 499, 0.5};
    EXPECT_TRUE(dotplot::CellAtPixel(corner, kFrame, 1, 1));
    EXPECT_FALSE(dotplot::CellAtPixel(corner, kFrame, 2, 1));  // beyond the plot
}

}  // namespace
