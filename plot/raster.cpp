// SPDX-License-Identifier: MIT
#include "raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace dotplot {

namespace {

// The pixels [first, end) one cell covers along one axis, for the cells [first_cell, ...).
struct AxisMap {
    std::uint32_t first_cell = 0;
    std::uint32_t end_cell = 0;
    std::vector<std::uint32_t> first_pixel;
    std::vector<std::uint32_t> end_pixel;
};

AxisMap MapAxis(double origin, double cells_per_pixel, std::uint32_t pixels, std::uint32_t cells) {
    AxisMap map;
    if (pixels == 0 || cells == 0) return map;
    if (cells_per_pixel <= 1) {
        // Zoomed in: each pixel shows the cell under its middle.
        const double first = std::floor(origin + 0.5 * cells_per_pixel);
        const double last = std::floor(origin + (pixels - 0.5) * cells_per_pixel);
        if (last < 0 || first >= cells) return map;
        map.first_cell = static_cast<std::uint32_t>(std::max(first, 0.0));
        map.end_cell = static_cast<std::uint32_t>(std::min(last + 1, static_cast<double>(cells)));
        const std::uint32_t count = map.end_cell - map.first_cell;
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

// How many of the axis's cells each pixel covers: those whose middle falls in it zoomed out,
// the one it shows zoomed in.
std::vector<std::uint32_t> CellsPerPixel(const AxisMap& map, std::uint32_t pixels) {
    std::vector<std::uint32_t> cells(pixels, 0);
    for (std::size_t index = 0; index < map.first_pixel.size(); ++index) {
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

}  // namespace

CountRaster CountCells(const CellStore& cells, const ViewRegion& region, std::uint32_t width,
                       std::uint32_t height) {
    CountRaster raster;
    raster.width = width;
    raster.height = height;
    raster.counts.assign(std::size_t{width} * height, 0);
    const AxisMap columns = MapAxis(region.left, region.cells_per_pixel, width, cells.width());
    const AxisMap rows = MapAxis(region.top, region.cells_per_pixel, height, cells.height());
    if (columns.end_cell <= columns.first_cell || rows.end_cell <= rows.first_cell) return raster;
    raster.column_cells = CellsPerPixel(columns, width);
    raster.row_cells = CellsPerPixel(rows, height);
    std::uint32_t* const counts = raster.counts.data();
    if (region.cells_per_pixel > 1) {
        // Where each row of cells counts in the raster, so that a cell costs one look-up.
        std::vector<std::size_t> row_offsets(rows.end_cell - rows.first_cell);
        for (std::size_t row = 0; row < row_offsets.size(); ++row)
            row_offsets[row] = std::size_t{rows.first_pixel[row]} * width;
        const std::size_t* const offsets = row_offsets.data();
        cells.ForEachColumnWordInRect(
            columns.first_cell, rows.first_cell, columns.end_cell, rows.end_cell,
            [&](std::uint32_t x, std::uint32_t y, std::uint64_t bits) {
                std::uint32_t* const column = counts + columns.first_pixel[x - columns.first_cell];
                const std::size_t* const word_offsets = offsets + (y - rows.first_cell);
                while (bits != 0) {
                    ++column[word_offsets[std::countr_zero(bits)]];
                    bits &= bits - 1;
                }
            });
    } else {
        cells.ForEachInRect(columns.first_cell, rows.first_cell, columns.end_cell, rows.end_cell,
                            [&](std::uint32_t x, std::uint32_t y) {
                                const std::uint32_t column = x - columns.first_cell;
                                const std::uint32_t row = y - rows.first_cell;
                                for (std::uint32_t py = rows.first_pixel[row];
                                     py < rows.end_pixel[row]; ++py)
                                    for (std::uint32_t px = columns.first_pixel[column];
                                         px < columns.end_pixel[column]; ++px)
                                        ++counts[std::size_t{py} * width + px];
                            });
    }
    return raster;
}

std::vector<std::uint8_t> ShadeCounts(const CountRaster& raster) {
    std::vector<std::uint8_t> greys(raster.counts.size(), kEmptyGrey);
    // The share as count / columns / rows, from the axes' inverses: two multiplications a
    // pixel instead of a division, and a rounding without a library call (plot_bench FOLDER
    // 5000, a million pixels over 1.5 million cells: reading and drawing 0.033 s of processor
    // time with a division, std::lround a pixel -> 0.022-0.023 s).
    std::vector<double> column_inverse(raster.width, 0.0);
    for (std::uint32_t x = 0; x < raster.width; ++x)
        if (raster.column_cells[x] > 0) column_inverse[x] = 1.0 / raster.column_cells[x];
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        if (raster.row_cells[y] == 0) continue;
        const double row_inverse = 1.0 / raster.row_cells[y];
        const std::size_t row = std::size_t{y} * raster.width;
        for (std::uint32_t x = 0; x < raster.width; ++x) {
            const std::uint32_t count = raster.counts[row + x];
            if (count == 0) continue;
            const double density =
                std::min(1.0, static_cast<double>(count) * column_inverse[x] * row_inverse);
            greys[row + x] =
                static_cast<std::uint8_t>(kLightestGrey * (1 - std::sqrt(density)) + 0.5);
        }
    }
    return greys;
}

}  // namespace dotplot
