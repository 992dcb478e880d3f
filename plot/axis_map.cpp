// SPDX-License-Identifier: MIT
#include "axis_map.h"

#include <algorithm>
#include <cmath>

namespace dotplot {

// Returns an empty map, with no cells and no pixels, when either count is zero or the view lies
// wholly beyond the cells. Otherwise the case is chosen by whether a pixel spans at most one cell.
AxisMap MapAxis(double origin, double cells_per_pixel, std::uint32_t pixels, std::uint32_t cells) {
    AxisMap map;
    if (pixels == 0 || cells == 0) return map;
    if (cells_per_pixel <= 1) {
        // Zoomed in: each pixel shows the cell under its middle.
        const double first = std::floor(origin + 0.5 * cells_per_pixel);
        // The cells under the middles of the first and last pixel bound the range. For example,
        // with origin 10, 0.25 cells a pixel and 8 pixels, first is 10 and last is floor(11.875) =
        // 11; the loop then gives cell 10 pixels [0, 4) and cell 11 pixels [4, 8).
        const double last = std::floor(origin + (pixels - 0.5) * cells_per_pixel);
        if (last < 0 || first >= cells) return map;
        map.first_cell = static_cast<std::uint32_t>(std::max(first, 0.0));
        map.end_cell = static_cast<std::uint32_t>(std::min(last + 1, static_cast<double>(cells)));
        const std::uint32_t count = map.end_cell - map.first_cell;
        // These start values are replaced by any pixel's min and max. Successive middles step by
        // at most one cell, so every cell in range gets at least one pixel.
        map.first_pixel.assign(count, pixels);
        map.end_pixel.assign(count, 0);
        for (std::uint32_t pixel = 0; pixel < pixels; ++pixel) {
            const double cell = std::floor(origin + (pixel + 0.5) * cells_per_pixel);
            if (cell < map.first_cell || cell >= map.end_cell) continue;
            const auto index = static_cast<std::uint32_t>(cell) - map.first_cell;
            map.first_pixel[index] = std::min(map.first_pixel[index], pixel);
            map.end_pixel[index] = std::max(map.end_pixel[index], pixel + 1);
        }
    } else {
        // Zoomed out: each cell counts in the pixel under its middle.
        const double first = std::ceil(origin - 0.5);
        // A cell is in view when its middle, cell + 0.5, lies in [origin, origin + pixels *
        // cells_per_pixel). For example, origin 0, 4 cells a pixel and 3 pixels give cells [0,
        // 12), and cell 5 lands in pixel floor(5.5 / 4) = 1.
        const double end = std::ceil(origin + pixels * cells_per_pixel - 0.5);
        if (end <= 0 || first >= cells) return map;
        map.first_cell = static_cast<std::uint32_t>(std::max(first, 0.0));
        map.end_cell = static_cast<std::uint32_t>(std::min(end, static_cast<double>(cells)));
        const std::uint32_t count =
            map.end_cell > map.first_cell ? map.end_cell - map.first_cell : 0;
        map.first_pixel.resize(count);
        map.end_pixel.resize(count);
        for (std::uint32_t index = 0; index < count; ++index) {
            const double middle = map.first_cell + index + 0.5;
            const double pixel = std::floor((middle - origin) / cells_per_pixel);
            const auto clamped =
                static_cast<std::uint32_t>(std::clamp(pixel, 0.0, static_cast<double>(pixels - 1)));
            map.first_pixel[index] = clamped;
            map.end_pixel[index] = clamped + 1;
        }
    }
    return map;
}

std::vector<std::uint32_t> CellsPerPixel(const AxisMap& map, std::uint32_t pixels) {
    std::vector<std::uint32_t> cells(pixels, 0);
    for (std::size_t index = 0; index < map.first_pixel.size(); ++index) {
        // A cell of one pixel adds to that pixel's count, while a cell spread over several pixels
        // sets each of them to one. Pixels that no cell covers stay zero.
        if (map.end_pixel[index] == map.first_pixel[index] + 1) {
            ++cells[map.first_pixel[index]];
        } else {
            for (std::uint32_t pixel = map.first_pixel[index]; pixel < map.end_pixel[index];
                 ++pixel)
                cells[pixel] = 1;
        }
    }
    return cells;
}

}  // namespace dotplot
