// SPDX-License-Identifier: MIT
// How a view moves over a plot, for every front end alike: zooming around the view's
// middle, panning by keys, going to a position, and keeping part of the plot in view
// however far it is dragged.
#pragma once

#include <cstdint>
#include <optional>

#include "view_region.h"

namespace dotplot {

// A view of `view_width` x `view_height` pixels onto a plot of `plot_width` x
// `plot_height` stored cells.
struct ViewFrame {
    std::uint32_t plot_width = 1;
    std::uint32_t plot_height = 1;
    std::uint32_t view_width = 1;
    std::uint32_t view_height = 1;
};

// The closest a view zooms in: this many pixels a cell.
inline constexpr double kLargestPixelsPerCell = 40;
// How far a view zooms out: the whole plot at half its fitted size.
[[nodiscard]] double LargestCellsPerPixel(const ViewFrame& frame);
// One step of the wheel or of zoom in/out.
inline constexpr double kZoomStepFactor = 1.25;
// Pixels a cell where a position gone to is plainly readable, its residues too.
inline constexpr double kReadablePixelsPerCell = 16;
// At least this many pixels of the plot (or all of it, where it is smaller) stay in view.
inline constexpr double kPixelsKeptInView = 48;

struct StoredCell {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};

// The stored cell under pixel (x, y) of the view (from its top-left corner), as the picture
// draws it: the cell the pixel's middle falls in; nothing off the plot.
[[nodiscard]] std::optional<StoredCell> CellAtPixel(const ViewRegion& region,
                                                    const ViewFrame& frame, std::uint32_t x,
                                                    std::uint32_t y);

// `region` moved the least so that part of the plot stays in view.
[[nodiscard]] ViewRegion KeepInView(const ViewRegion& region, const ViewFrame& frame);

// Zoomed by `factor` (above 1 magnifies) around the view's middle, within the zoom limits.
[[nodiscard]] ViewRegion ZoomAroundMiddle(const ViewRegion& region, const ViewFrame& frame,
                                          double factor);

// Zoomed by `factor` around pixel (x, y), within the zoom limits, as the wheel does.
[[nodiscard]] ViewRegion ZoomAroundPoint(const ViewRegion& region, const ViewFrame& frame, double x,
                                         double y, double factor);

// Moved by a key: a tenth of the view along each of `columns` and `rows` (-1, 0 or 1).
[[nodiscard]] ViewRegion PanByStep(const ViewRegion& region, const ViewFrame& frame, int columns,
                                   int rows);

// Centred on positions p1 and/or p2 (from 1; `scale` positions a stored cell) at a readable
// zoom, or closer where the view is closer already; an axis without a position stays.
[[nodiscard]] ViewRegion GoToPosition(const ViewRegion& region, const ViewFrame& frame,
                                      std::uint64_t scale, std::optional<std::uint64_t> p1,
                                      std::optional<std::uint64_t> p2);

}  // namespace dotplot
