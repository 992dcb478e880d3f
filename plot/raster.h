// SPDX-License-Identifier: MIT
// Turns the cells under a view into pixels: first how many set cells each pixel covers and
// how many cells it covers in all, then a grey level per pixel from the share that is set,
// white where a pixel covers no set cell.
#pragma once

#include <cstdint>
#include <vector>

#include "cell_store.h"
#include "pair_counts.h"
#include "view_region.h"

namespace dotplot {

// A pixel's colour, a byte each of red, green and blue; three bytes with no padding, so a row
// of them is the packed RGB that image formats (PNG, PDF, QImage's RGB888) take as it is.
struct Rgb {
    std::uint8_t red = 255;
    std::uint8_t green = 255;
    std::uint8_t blue = 255;

    [[nodiscard]] static constexpr Rgb Grey(std::uint8_t level) { return {level, level, level}; }
    [[nodiscard]] constexpr bool IsGrey() const { return red == green && green == blue; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
static_assert(sizeof(Rgb) == 3, "rows of pixels are packed RGB");

inline constexpr std::uint8_t kEmptyGrey = 255;
// The lightest grey a pixel with any set cell gets, still plainly apart from white.
inline constexpr std::uint8_t kLightestGrey = 200;

// What a raster's shares are shares of: the cells of an exact plot, each a position pair; the
// position pairs of a coarse plot whose stored cells' pairs are counted; or the stored cells,
// blocks of positions, of one whose pairs are not.
enum class DensityUnit { kCells, kPairs, kBlocks };

struct CountRaster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> counts;  // set cells under each pixel, row-major, width * height
    // The cells each pixel column and each pixel row covers: pixel (x, y) covers
    // column_cells[x] * row_cells[y] cells, 1 where it shows one cell magnified, 0 where it
    // lies beyond the plot.
    std::vector<std::uint32_t> column_cells;
    std::vector<std::uint32_t> row_cells;
    DensityUnit unit = DensityUnit::kCells;
    // kPairs only: the set position pairs under each pixel, like counts, and the positions
    // each pixel column and row covers, like column_cells and row_cells (a stored cell at
    // the plot's end may hold fewer positions than the others).
    std::vector<std::uint64_t> pairs{};
    std::vector<std::uint64_t> column_positions{};
    std::vector<std::uint64_t> row_positions{};

    [[nodiscard]] std::uint32_t at(std::uint32_t x, std::uint32_t y) const {
        return counts[std::size_t{y} * width + x];
    }
    // The share of the cells (kPairs: position pairs) under the pixel that are set, 0 to 1.
    [[nodiscard]] double density(std::uint32_t x, std::uint32_t y) const {
        if (unit == DensityUnit::kPairs) {
            const double covered =
                static_cast<double>(column_positions[x]) * static_cast<double>(row_positions[y]);
            return covered == 0 ? 0.0
                                : static_cast<double>(pairs[std::size_t{y} * width + x]) / covered;
        }
        const std::uint64_t covered = std::uint64_t{column_cells[x]} * row_cells[y];
        return covered == 0 ? 0.0 : static_cast<double>(at(x, y)) / static_cast<double>(covered);
    }
    // The position pairs (kPairs) or cells under the pixel.
    [[nodiscard]] double covered(std::uint32_t x, std::uint32_t y) const {
        if (unit == DensityUnit::kPairs)
            return static_cast<double>(column_positions[x]) * static_cast<double>(row_positions[y]);
        return static_cast<double>(column_cells[x]) * static_cast<double>(row_cells[y]);
    }
};

// Counts the set cells under each pixel of a view `width` x `height` pixels large. Zoomed
// out, every cell counts in the one pixel its middle falls in; zoomed in, a cell covers
// every pixel whose middle falls in it.
[[nodiscard]] CountRaster CountCells(const CellStore& cells, const ViewRegion& region,
                                     std::uint32_t width, std::uint32_t height);

// The same for a coarse plot whose pairs are counted (`counts` of the cells `cells`), as
// DensityUnit::kPairs: each pixel's set position pairs, the set cells' counts summed, so that
// the same share of set pairs gives the same grey at every scale.
[[nodiscard]] CountRaster CountPairs(const CellStore& cells, const PairCounts& counts,
                                     const ViewRegion& region, std::uint32_t width,
                                     std::uint32_t height);

// Grey levels, row-major: white (255) for no set cell; otherwise by density, the share of
// the cells (kPairs: position pairs) under the pixel that are set: black where all are, as always
// at one pixel a cell or closer, and lighter the fewer are, down to kLightestGrey for a pixel with
// a single set cell among very many. The same density gives the same grey whatever the zoom, so a
// fully set plot is black at every size. The grey falls with the square root of the density, which
// leaves more shades to the sparse densities that random matches give (a few percent) than a
// straight line.
[[nodiscard]] std::vector<std::uint8_t> ShadeCounts(const CountRaster& raster);

// The greys as pixels of a picture, each grey in red, green and blue alike.
[[nodiscard]] std::vector<Rgb> GreyPixelsOf(const std::vector<std::uint8_t>& greys);

// The colours of a plot of runs on both strands of DNA. Forward runs keep the identity plot's
// black and greys; reverse-strand runs are blue, and a pixel holding runs of both strands is
// vermillion, whatever their shares. Blue, vermillion and black are the pair and the dark of
// Okabe and Ito's palette for colour-blind readers: blue and vermillion stay apart in every
// common colour blindness (they differ in lightness as well as hue, so even a grey print
// tells them from black), and both are far from any grey.
inline constexpr Rgb kForwardStrandColour{0, 0, 0};
inline constexpr Rgb kReverseStrandColour{0, 114, 178};
inline constexpr Rgb kBothStrandsColour{213, 94, 0};

// `ink` as light as the grey `grey` is: white at 255, `ink` itself at 0, in a straight line
// between; for black ink the grey itself.
[[nodiscard]] Rgb Tinted(Rgb ink, std::uint8_t grey);

// The pixels of a view of runs on two strands: the greys (ShadeCounts of both strands'
// counts together) in the colour of the strands whose counts are set at that pixel, forward,
// reverse or both. The three rasters have the same size.
[[nodiscard]] std::vector<Rgb> ShadeStrands(const std::vector<std::uint8_t>& greys,
                                            const CountRaster& forward, const CountRaster& reverse);

}  // namespace dotplot
