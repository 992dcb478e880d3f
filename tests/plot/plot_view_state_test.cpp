// SPDX-License-Identifier: MIT
// The view's state as every front end drives it: a fitted view follows the view's size, the
// wheel zooms around the cell under the pointer, Go to centres on the positions, and a point
// names the stored cell under it, on coarse plots too, and nothing off the plot.
#include "plot_view_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "run_plot.h"

namespace {

using dotplot::PlotViewState;
using dotplot::StoredCell;
using dotplot::ViewPoint;

std::shared_ptr<const dotplot::DotPlot> Plot(std::uint64_t length1, std::uint64_t length2,
                                             std::uint64_t scale) {
    auto plot = std::make_shared<dotplot::DotPlot>();
    plot->length1 = length1;
    plot->length2 = length2;
    plot->scale = scale;
    plot->cells = dotplot::CellStore(static_cast<std::uint32_t>((length1 + scale - 1) / scale),
                                     static_cast<std::uint32_t>((length2 + scale - 1) / scale));
    plot->cells.Insert(0, 0);
    plot->cells.Finish();
    return plot;
}

// A view whose size the test sets, with fixed margins and a legend row below the plot, as
// a front end lays its picture out.
struct TestView {
    int width = 400;
    int height = 300;
    PlotViewState state{[this](const dotplot::PictureContent& content) {
        const double legend = content.show_legend ? 30 : 0;
        return dotplot::PictureRect{30, 20, width - 50.0, height - 40.0 - legend};
    }};

    [[nodiscard]] dotplot::ViewRegion FittedRegion() const {
        const dotplot::ViewRect area = state.PlotArea();
        return dotplot::FitRegion(state.Plot()->cells.width(), state.Plot()->cells.height(),
                                  static_cast<std::uint32_t>(area.width),
                                  static_cast<std::uint32_t>(area.height));
    }
    // The pixel at the middle of stored cell (x, y) in the region shown now.
    [[nodiscard]] ViewPoint PixelOf(double x, double y) const {
        const dotplot::ViewRect area = state.PlotArea();
        const dotplot::ViewRegion& region = state.Region();
        return {area.left + static_cast<int>((x + 0.5 - region.left) / region.cells_per_pixel),
                area.top + static_cast<int>((y + 0.5 - region.top) / region.cells_per_pixel)};
    }
};

TEST(PlotViewState, AFittedViewFollowsTheViewsSizeUntilZoomedOrPanned) {
    TestView view;
    ASSERT_TRUE(view.state.SetPlot(Plot(200, 100, 1)));
    EXPECT_EQ(view.state.Region(), view.FittedRegion());

    // Resized, and the legend hidden: the plot area changes and the view fits it again.
    view.width = 700;
    view.height = 260;
    EXPECT_TRUE(view.state.Relayout());
    EXPECT_EQ(view.state.Region(), view.FittedRegion());
    EXPECT_TRUE(view.state.SetLegendShown(!view.state.LegendShown()));
    EXPECT_EQ(view.state.Region(), view.FittedRegion());

    // Zoomed or panned, the view keeps its region when resized, until fitted again.
    for (const bool zoom : {true, false}) {
        SCOPED_TRACE(zoom ? "zoomed" : "panned");
        ASSERT_TRUE(view.state.Fit());
        ASSERT_TRUE(view.state.ZoomIn());
        if (!zoom) {
            ASSERT_TRUE(view.state.DragBy(5, -3));
        }
        EXPECT_FALSE(view.state.IsFitted());
        const dotplot::ViewRegion moved = view.state.Region();
        view.width += 40;
        EXPECT_TRUE(view.state.Relayout());
        EXPECT_EQ(view.state.Region(), moved);
        EXPECT_TRUE(view.state.Fit());
        EXPECT_EQ(view.state.Region(), view.FittedRegion());
    }
}

TEST(PlotViewState, TheWheelKeepsTheCellUnderThePointer) {
    TestView view;
    view.state.SetPlot(Plot(200, 100, 1));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{123, 45}, std::pair{199, 99}}) {
        SCOPED_TRACE(testing::Message() << "at cell " << x << ", " << y);
        view.state.Fit();
        const ViewPoint at = view.PixelOf(x, y);
        const std::optional<StoredCell> before = view.state.CellAt(at);
        ASSERT_TRUE(before);
        for (const double steps : {3.0, -1.0, 10.0, -40.0}) {
            const double cells_per_pixel = view.state.Region().cells_per_pixel;
            ASSERT_TRUE(view.state.ZoomAt(at, steps));
            EXPECT_NE(view.state.Region().cells_per_pixel, cells_per_pixel);
            EXPECT_EQ(view.state.Pointer(), at);
            const std::optional<StoredCell> after = view.state.PointerCell();
            ASSERT_TRUE(after);
            EXPECT_EQ(after->x, before->x);
            EXPECT_EQ(after->y, before->y);
        }
    }
    // No steps: nothing moves.
    EXPECT_FALSE(view.state.ZoomAt(view.PixelOf(0, 0), 0));
}

TEST(PlotViewState, APointNamesTheStoredCellUnderItOnACoarsePlot) {
    TestView view;
    // 30 x 31 positions kept at 3 a cell: 10 x 11 stored cells, fitted to the area's height
    // and centred across it.
    view.state.SetPlot(Plot(30, 31, 3));
    const dotplot::ViewRect area = view.state.PlotArea();
    const double pixels_per_cell = 1 / view.state.Region().cells_per_pixel;
    ASSERT_GT(pixels_per_cell, 20);
    const struct {
        ViewPoint at;
        std::optional<StoredCell> cell;
    } cases[] = {
        {view.PixelOf(0, 0), StoredCell{0, 0}},
        {view.PixelOf(9, 10), StoredCell{9, 10}},
        {view.PixelOf(4.4, 7.4), StoredCell{4, 7}},
        // Inside the plot area but beside the plot, and in the margins.
        {view.PixelOf(-1.5, 3), std::nullopt},
        {view.PixelOf(11, 3), std::nullopt},
        {{area.left - 1, area.top + 5}, std::nullopt},
        {{area.left + 100, area.top - 1}, std::nullopt},
        {{area.left + 100, area.top + area.height}, std::nullopt},
    };
    for (const auto& point : cases) {
        SCOPED_TRACE(testing::Message() << "at " << point.at.x << ", " << point.at.y);
        const std::optional<StoredCell> cell = view.state.CellAt(point.at);
        ASSERT_EQ(cell.has_value(), point.cell.has_value());
        if (cell) {
            EXPECT_EQ(cell->x, point.cell->x);
            EXPECT_EQ(cell->y, point.cell->y);
        }
        EXPECT_EQ(view.state.DescribeCellAt(point.at).empty(), !cell);
    }
    // The crosshair goes only where the pointer is over the plot area.
    view.state.SetPointer(ViewPoint{area.left - 1, area.top});
    EXPECT_FALSE(view.state.PointerOnPlot());
    EXPECT_EQ(view.state.DescribePointer(), "");
    view.state.SetPointer(view.PixelOf(2, 2));
    EXPECT_EQ(view.state.PointerOnPlot(), view.PixelOf(2, 2));
    EXPECT_EQ(view.state.DescribePointer(), view.state.DescribeCellAt(view.PixelOf(2, 2)));
}

TEST(PlotViewState, GoToCentresOnTheStoredCellOfThePositions) {
    TestView view;
    view.state.SetPlot(Plot(3000, 2000, 3));
    ASSERT_TRUE(view.state.GoTo(1600, 901));
    EXPECT_FALSE(view.state.IsFitted());
    const dotplot::ViewRect area = view.state.PlotArea();
    const std::optional<StoredCell> middle =
        view.state.CellAt({area.left + area.width / 2, area.top + area.height / 2});
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->x, (1600U - 1) / 3);
    EXPECT_EQ(middle->y, (901U - 1) / 3);
    EXPECT_FALSE(view.state.GoTo(std::nullopt, std::nullopt));
}

TEST(PlotViewState, WithoutAPlotNothingMovesAndNoCellIsNamed) {
    TestView view;
    EXPECT_FALSE(view.state.ZoomIn());
    EXPECT_FALSE(view.state.ZoomOut());
    EXPECT_FALSE(view.state.ZoomAt({100, 100}, 1));
    EXPECT_FALSE(view.state.PanByStep(1, 0));
    EXPECT_FALSE(view.state.DragBy(10, 10));
    EXPECT_FALSE(view.state.GoTo(5, 5));
    EXPECT_FALSE(view.state.SetShownCells(3, std::make_shared<const dotplot::CellStore>()));
    EXPECT_FALSE(view.state.CellAt({100, 100}));
    view.state.SetPointer(ViewPoint{100, 100});
    EXPECT_FALSE(view.state.PointerOnPlot());
    const dotplot::PlotPicture picture = view.state.Picture();
    EXPECT_EQ(picture.content.plot_width, static_cast<std::uint32_t>(view.state.PlotArea().width));
    EXPECT_EQ(picture.content.plot_height,
              static_cast<std::uint32_t>(view.state.PlotArea().height));
    // A plot shown, then taken away: nothing again.
    view.state.SetPlot(Plot(20, 20, 1));
    EXPECT_TRUE(view.state.ZoomIn());
    view.state.SetPlot(nullptr);
    EXPECT_FALSE(view.state.ZoomIn());
    EXPECT_TRUE(view.state.IsFitted());
}

}  // namespace

// A window lays its plot area out for the rows a picture of runs adds under the plot (the
// strands' colours, the minimum run), so the picture fills the window and none is cut off.
TEST(PlotViewState, APictureOfRunsFitsTheWindow) {
    const dotplot::ExportFontMeasure measure;
    PlotViewState state{[&measure](const dotplot::PictureContent& content) {
        return dotplot::PlotAreaFor(content, measure, 600, 500);
    }};
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "both strands" : "forward strand");
        auto runs = std::make_shared<dotplot::RunPlot>();
        runs->length1 = 7;
        runs->length2 = 7;
        runs->minimum_run = 7;
        runs->reverse = reverse;
        runs->runs.push_back({0, 0, 7, dotplot::Strand::Forward});
        if (reverse) runs->runs.push_back({0, 6, 7, dotplot::Strand::Reverse});
        dotplot::IndexRuns(*runs);
        ASSERT_TRUE(state.SetRunPlot(Plot(7, 7, 1), runs, false));
        const dotplot::PictureLayout layout =
            dotplot::LayOutPicture(state.Picture().content, measure);
        EXPECT_EQ(layout.width, 600);
        EXPECT_EQ(layout.height, 500);
    }
}
