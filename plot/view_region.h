// SPDX-License-Identifier: MIT
// Which part of a plot a view shows and how large: the stored cell coordinate at the view's
// top-left corner and the cells one pixel spans (the same along both axes, so cells stay
// square). Pixel (px, py) covers cells from (left + px * c, top + py * c), c = cells_per_pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dotplot {

struct ViewRegion {
    double left = 0;
    double top = 0;
    double cells_per_pixel = 1;

    friend bool operator==(const ViewRegion&, const ViewRegion&) = default;
};

// The whole plot in a view of this many pixels, as large as fits and centred.
[[nodiscard]] ViewRegion FitRegion(std::uint32_t plot_width, std::uint32_t plot_height,
                                   std::uint32_t view_width, std::uint32_t view_height);

// Zooms by `factor` (above 1 magnifies) keeping the plot point under pixel (x, y) in place;
// cells per pixel stay within [smallest, largest].
[[nodiscard]] ViewRegion ZoomAround(const ViewRegion& region, double x, double y, double factor,
                                    double smallest_cells_per_pixel,
                                    double largest_cells_per_pixel);

// Moves the plot by (dx, dy) pixels, as a drag does.
[[nodiscard]] ViewRegion PanBy(const ViewRegion& region, double dx, double dy);

struct AxisTick {
    double offset;           // pixels from the start of the view along the axis
    std::uint64_t position;  // the chain position it marks, from 1
};

// Ticks at round positions (1, 2 or 5 times a power of ten apart, at least `spacing` pixels
// apart) for an axis whose view starts at cell `origin`, spans `pixels` pixels of
// `cells_per_pixel` cells each, with `scale` positions per cell and `length` positions in all.
// A tick marks the middle of its position.
[[nodiscard]] std::vector<AxisTick> AxisTicks(double origin, double cells_per_pixel,
                                              std::uint32_t pixels, std::uint64_t scale,
                                              std::uint64_t length, double spacing);

}  // namespace dotplot
