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
    std::uint32_t largest = 0;
    std::size_t covered = 0;
    for (const std::uint32_t count : raster.counts) {
        largest = std::max(largest, count);
        covered += count > 0 ? 1 : 0;
    }
    if (covered == 0) return greys;
    // The median of the covered pixels' counts: from a histogram where counts are small
    // enough for one, which they are but for a plot kept far coarser than its pixels.
    std::uint32_t median = 0;
    const std::size_t middle = covered / 2;
    constexpr std::uint32_t kLargestHistogram = 1U << 22;
    if (largest <= kLargestHistogram) {
        std::vector<std::uint32_t> histogram(std::size_t{largest} + 1, 0);
        for (const std::uint32_t count : raster.counts) ++histogram[count];
        std::size_t below = 0;
        for (std::uint32_t count = 1; count <= largest; ++count) {
            below += histogram[count];
            if (below > middle) {
                median = count;
                break;
            }
        }
    } else {
        std::vector<std::uint32_t> counts;
        counts.reserve(covered);
        for (const std::uint32_t count : raster.counts)
            if (count > 0) counts.push_back(count);
        std::nth_element(counts.begin(), counts.begin() + static_cast<std::ptrdiff_t>(middle),
                         counts.end());
        median = counts[middle];
    }
    // The lightest grey a covered pixel gets, still plainly apart from white.
    constexpr double kLightest = 200;
    const auto grey_of = [&](std::uint32_t count) {
        const double share = largest > median
                                 ? std::max(0.0, (static_cast<double>(count) - median) /
                                                     (static_cast<double>(largest) - median))
                                 : 1.0;
        return static_cast<std::uint8_t>(std::lround(kLightest * (1 - share)));
    };
    if (largest <= kLargestHistogram) {
        std::vector<std::uint8_t> grey_table(std::size_t{largest} + 1, kEmptyGrey);
        for (std::uint32_t count = 1; count <= largest; ++count) grey_table[count] = grey_of(count);
        for (std::size_t index = 0; index < greys.size(); ++index)
            greys[index] = grey_table[raster.counts[index]];
    } else {
        for (std::size_t index = 0; index < greys.size(); ++index)
            if (raster.counts[index] > 0) greys[index] = grey_of(raster.counts[index]);
    }
    return greys;
}

}  // namespace dotplot
