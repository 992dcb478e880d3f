// SPDX-License-Identifier: MIT
// Turns the cells under a view into pixels: first how many set cells each pixel covers, then
// a grey level per pixel, white where a pixel covers none.
#pragma once

#include <cstdint>
#include <vector>

#include "cell_store.h"
#include "view_region.h"

namespace dotplot {

inline constexpr std::uint8_t kEmptyGrey = 255;

struct CountRaster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> counts;  // row-major, width * height

    [[nodiscard]] std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        return counts[std::size_t{y} * width + x];
    }
};

// Counts the set cells under each pixel of a view `width` x `height` pixels large. Zoomed
// out, every cell counts in the one pixel its middle falls in; zoomed in, a cell covers
// every pixel whose middle falls in it.
[[nodiscard]] CountRaster CountCells(const CellStore& cells, const ViewRegion& region,
                                     std::uint32_t width, std::uint32_t height);

// Grey levels, row-major: white (255) for no cell; otherwise darker the more cells a pixel
// covers. The scale runs from the median count of the non-empty pixels, shown light grey,
// up to the largest count, shown black, so regions denser than the background stand out in a
// plot of millions of cells; where every covered pixel holds the same count, as with one
// pixel a cell, they are all black.
[[nodiscard]] std::vector<std::uint8_t> ShadeCounts(const CountRaster& raster);

}  // namespace dotplot
