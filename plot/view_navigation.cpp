// SPDX-License-Identifier: MIT
#include "view_navigation.h"

#include <algorithm>
#include <cmath>

namespace dotplot {

namespace {

// 1 / 40, that is 0.025 cells a pixel.
constexpr double kSmallestCellsPerPixel = 1 / kLargestPixelsPerCell;

// The left (or top) edge that keeps `kept` cells of an axis of `cells` cells in a view
// `span` cells long.
double KeepAxis(double origin, double span, double cells, double kept) {
    // With cells 100, span 50 and kept 48, the origin stays within [-2, 52]. With cells 10, kept
    // 10 and span 50 it stays within [-40, 0], so the whole plot stays in view. The max keeps the
    // bounds ordered, as std::clamp requires.
    const double smallest = kept - span;  // the plot's first `kept` cells at the view's end
    const double largest = cells - kept;  // its last `kept` cells at the view's start
    return std::clamp(origin, smallest, std::max(smallest, largest));
}

}  // namespace

std::optional<StoredCell> CellAtPixel(const ViewRegion& region, const ViewFrame& frame,
                                      std::uint32_t x, std::uint32_t y) {
    // Pixels outside the view give nothing before any arithmetic.
    if (x >= frame.view_width || y >= frame.view_height) return std::nullopt;
    // With left -2.3, 0.5 cells a pixel and x 3: -2.3 + 3.5 × 0.5 = -0.55, floored to -1, so the
    // pixel lies off the plot and gives nothing.
    const double column = std::floor(region.left + (x + 0.5) * region.cells_per_pixel);
    const double row = std::floor(region.top + (y + 0.5) * region.cells_per_pixel);
    if (column < 0 || row < 0 || column >= frame.plot_width || row >= frame.plot_height)
        return std::nullopt;
    return StoredCell{static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)};
}

double LargestCellsPerPixel(const ViewFrame& frame) {
    const ViewRegion whole =
        FitRegion(frame.plot_width, frame.plot_height, frame.view_width, frame.view_height);
    // Twice the fitted zoom, never below the closest zoom. A one-cell plot in a 1000-pixel view
    // fits at 0.001, doubled to 0.002, which is raised to 0.025, so the zoom range is never empty.
    return std::max(whole.cells_per_pixel * 2, kSmallestCellsPerPixel);
}

ViewRegion KeepInView(const ViewRegion& region, const ViewFrame& frame) {
    ViewRegion kept = region;
    // The 48 pixels in cells at the current zoom. The min with the plot's size below keeps a
    // smaller plot wholly in view instead.
    const double pixels = kPixelsKeptInView * region.cells_per_pixel;
    // At least 1, so a plot of size 0 still gives ordered bounds.
    const double width = std::max<double>(frame.plot_width, 1);
    const double height = std::max<double>(frame.plot_height, 1);
    kept.left = KeepAxis(region.left, frame.view_width * region.cells_per_pixel, width,
                         std::min(width, pixels));
    kept.top = KeepAxis(region.top, frame.view_height * region.cells_per_pixel, height,
                        std::min(height, pixels));
    return kept;
}

ViewRegion ZoomAroundPoint(const ViewRegion& region, const ViewFrame& frame, double x, double y,
                           double factor) {
    // The zoom is clamped before KeepInView, so the margin kept is measured at the new zoom.
    return KeepInView(
        ZoomAround(region, x, y, factor, kSmallestCellsPerPixel, LargestCellsPerPixel(frame)),
        frame);
}

ViewRegion ZoomAroundMiddle(const ViewRegion& region, const ViewFrame& frame, double factor) {
    return ZoomAroundPoint(region, frame, frame.view_width / 2.0, frame.view_height / 2.0, factor);
}

ViewRegion PanByStep(const ViewRegion& region, const ViewFrame& frame, int columns, int rows) {
    ViewRegion moved = region;
    // An 800-pixel view at 2 cells a pixel moves 160 cells a step.
    moved.left += columns * 0.1 * frame.view_width * region.cells_per_pixel;
    moved.top += rows * 0.1 * frame.view_height * region.cells_per_pixel;
    return KeepInView(moved, frame);
}

ViewRegion GoToPosition(const ViewRegion& region, const ViewFrame& frame, std::uint64_t scale,
                        std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    ViewRegion gone;
    // At most 1/16 cells a pixel, so at least 16 pixels a cell, unless the view is closer already;
    // the zoom limits still apply.
    gone.cells_per_pixel = std::clamp(std::min(region.cells_per_pixel, 1 / kReadablePixelsPerCell),
                                      kSmallestCellsPerPixel, LargestCellsPerPixel(frame));
    // The middle of the stored cell holding the position, or the view's middle as it was.
    const auto middle = [scale](std::optional<std::uint64_t> position, double origin,
                                double cells_per_pixel, std::uint32_t pixels) {
        // Positions count from 1. With scale 10, position 25 is in cell floor(24 / 10) = 2, whose
        // middle is 2.5. A scale of 0 is taken as 1.
        if (position)
            return std::floor(static_cast<double>(*position - 1) /
                              static_cast<double>(std::max<std::uint64_t>(scale, 1))) +
                   0.5;
        return origin + pixels / 2.0 * cells_per_pixel;
    };
    const double x = middle(p1, region.left, region.cells_per_pixel, frame.view_width);
    const double y = middle(p2, region.top, region.cells_per_pixel, frame.view_height);
    // The origin that puts `x` at the view's middle at the new zoom.
    gone.left = x - frame.view_width / 2.0 * gone.cells_per_pixel;
    gone.top = y - frame.view_height / 2.0 * gone.cells_per_pixel;
    return KeepInView(gone, frame);
}

}  // namespace dotplot
