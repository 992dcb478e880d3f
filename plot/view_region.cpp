// SPDX-License-Identifier: MIT
#include "view_region.h"

#include <algorithm>
#include <cmath>

namespace dotplot {

ViewRegion FitRegion(std::uint32_t plot_width, std::uint32_t plot_height, std::uint32_t view_width,
                     std::uint32_t view_height) {
    // Sizes below 1 are taken as 1, so the divisions never divide by zero.
    const double width = std::max<double>(plot_width, 1);
    const double height = std::max<double>(plot_height, 1);
    const double pixels_wide = std::max<double>(view_width, 1);
    const double pixels_high = std::max<double>(view_height, 1);
    ViewRegion region;
    // The larger ratio makes the tighter axis fit. A 200 × 100 plot in a 100 × 100 view gives 2
    // cells a pixel, left 0 and top -50: 50 empty cells above the plot and 50 below.
    region.cells_per_pixel = std::max(width / pixels_wide, height / pixels_high);
    region.left = (width - pixels_wide * region.cells_per_pixel) / 2;
    region.top = (height - pixels_high * region.cells_per_pixel) / 2;
    return region;
}

ViewRegion ZoomAround(const ViewRegion& region, double x, double y, double factor,
                      double smallest_cells_per_pixel, double largest_cells_per_pixel) {
    // Clamped first, so the anchoring below uses the zoom actually applied.
    const double cells_per_pixel = std::clamp(region.cells_per_pixel / factor,
                                              smallest_cells_per_pixel, largest_cells_per_pixel);
    ViewRegion zoomed;
    zoomed.cells_per_pixel = cells_per_pixel;
    // The point under pixel x is left + x·c. Keeping it there requires left' = left + x·(c − c').
    // With left 0, c 2, factor 2 and x 100, c' is 1 and left' is 100, so cell 200 stays under
    // pixel 100.
    zoomed.left = region.left + x * (region.cells_per_pixel - cells_per_pixel);
    zoomed.top = region.top + y * (region.cells_per_pixel - cells_per_pixel);
    return zoomed;
}

ViewRegion PanBy(const ViewRegion& region, double dx, double dy) {
    ViewRegion panned = region;
    // Subtracted: dragging the plot right by dx pixels moves the view's left edge back by dx
    // pixels of cells.
    panned.left -= dx * region.cells_per_pixel;
    panned.top -= dy * region.cells_per_pixel;
    return panned;
}

std::vector<AxisTick> AxisTicks(double origin, double cells_per_pixel, std::uint32_t pixels,
                                std::uint64_t scale, std::uint64_t length, double spacing) {
    std::vector<AxisTick> ticks;
    if (length == 0 || pixels == 0 || cells_per_pixel <= 0) return ticks;
    const double positions_per_pixel = cells_per_pixel * static_cast<double>(scale);
    // At 0.5 cells a pixel and scale 10, a pixel spans 5 positions. A spacing of 50 then needs a
    // step of 250: the power is 100, 100 and 200 are too small, and 500 is chosen. The smallest
    // step is always below ten times the power, so 10 always ends the search.
    const double smallest_step = std::max(1.0, spacing * positions_per_pixel);
    double power = std::pow(10.0, std::floor(std::log10(smallest_step)));
    double step = power;
    for (const double multiple : {1.0, 2.0, 5.0, 10.0}) {
        step = multiple * power;
        if (step >= smallest_step) break;
    }
    const auto step_positions = static_cast<std::uint64_t>(step);
    // Positions p whose middle, (p - 0.5) / scale cells, lies within the view.
    const double first = origin * static_cast<double>(scale) + 0.5;
    const double last = first + static_cast<double>(pixels) * positions_per_pixel;
    // At least 1, so no tick marks position 0.
    const double first_multiple = std::max(1.0, std::ceil(first / step));
    for (double multiple = first_multiple; multiple * step <= last; ++multiple) {
        const double position = multiple * step;
        // Ticks stop at the axis's last position even where the view reaches past it.
        if (position > static_cast<double>(length)) break;
        const double offset =
            ((position - 0.5) / static_cast<double>(scale) - origin) / cells_per_pixel;
        // The position is multiplied in integers from the step's integer value.
        ticks.push_back({offset, static_cast<std::uint64_t>(multiple) * step_positions});
    }
    return ticks;
}

}  // namespace dotplot
