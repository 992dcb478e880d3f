// SPDX-License-Identifier: MIT
// Which pixels of a view each cell covers along one axis, the one rule by which every kind of
// plot (cells, runs, scores) turns its cells into pixels, so that they all draw alike.
#pragma once

#include <cstdint>
#include <vector>

namespace dotplot {

// The pixels [first, end) each cell of [first_cell, end_cell) covers along one axis of a
// view: zoomed out the one its middle falls in, zoomed in every pixel whose middle falls in
// it. Cells outside [first_cell, end_cell) cover no pixel.
struct AxisMap {
    std::uint32_t first_cell = 0;
    std::uint32_t end_cell = 0;
    std::vector<std::uint32_t> first_pixel;
    std::vector<std::uint32_t> end_pixel;
};

// The axis of a view starting at cell `origin`, `pixels` pixels of `cells_per_pixel` cells,
// over `cells` cells.
[[nodiscard]] AxisMap MapAxis(double origin, double cells_per_pixel, std::uint32_t pixels,
                              std::uint32_t cells);

// How many of the axis's cells each pixel covers: those whose middle falls in it zoomed out,
// the one it shows zoomed in.
[[nodiscard]] std::vector<std::uint32_t> CellsPerPixel(const AxisMap& map, std::uint32_t pixels);

}  // namespace dotplot
