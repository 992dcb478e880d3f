// SPDX-License-Identifier: MIT
#include "raster.h"

#if defined(__SSE2__) && !defined(VEXARON_PLOT_PORTABLE)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

#include "axis_map.h"
#include "bit_count.h"

namespace dotplot {

namespace {

// Zoomed out, cell by cell: where each row of cells counts in the raster, so that a cell
// costs one look-up.
void CountByCells(const CellStore& cells, const AxisMap& columns, const AxisMap& rows,
                  std::uint32_t width, std::uint32_t* counts) {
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
}

// The rows of each word of 64 (from a multiple of 64) cut where the pixel rows change: one
// piece of a word counts all its cells into one pixel, by a popcount of its bits. Every word
// has the same number of pieces, the most any has, the ones it does not need empty, so that
// the loop over a word's pieces always ends at the same count, foreseeably (the small driver
// drawing the bench's whole 20,000 plot, processor time, three rounds side by side: pieces
// as each word needs 0.030 s -> the same number for every word 0.027 s).
struct WordPieces {
    std::uint32_t first_word = 0;     // the word of the first row counted
    std::uint32_t per_word = 0;       // the pieces of word w: [w * per_word, (w + 1) * per_word)
    std::vector<std::uint64_t> mask;  // the rows of a piece, a bit each
    std::vector<std::size_t> offset;  // where its pixel row starts in the raster
};

WordPieces CutWords(const AxisMap& rows, std::uint32_t width) {
    WordPieces pieces;
    pieces.first_word = rows.first_cell / 64;
    const std::uint32_t end_word = (rows.end_cell + 63) / 64;
    std::vector<std::uint32_t> start;
    start.reserve(end_word - pieces.first_word + 1);
    std::vector<std::uint64_t> mask;
    std::vector<std::size_t> offset;
    for (std::uint32_t word = pieces.first_word; word < end_word; ++word) {
        start.push_back(static_cast<std::uint32_t>(mask.size()));
        const std::uint32_t first = std::max(word * 64, rows.first_cell);
        const std::uint32_t end = std::min(word * 64 + 64, rows.end_cell);
        std::uint32_t pixel = ~std::uint32_t{0};
        for (std::uint32_t row = first; row < end; ++row) {
            const std::uint32_t row_pixel = rows.first_pixel[row - rows.first_cell];
            if (row_pixel != pixel) {
                pixel = row_pixel;
                mask.push_back(0);
                offset.push_back(std::size_t{pixel} * width);
            }
            mask.back() |= std::uint64_t{1} << (row - word * 64);
        }
        pieces.per_word =
            std::max(pieces.per_word, static_cast<std::uint32_t>(mask.size()) - start.back());
    }
    start.push_back(static_cast<std::uint32_t>(mask.size()));
    const std::size_t words = end_word - pieces.first_word;
    pieces.mask.assign(words * pieces.per_word, 0);
    pieces.offset.assign(words * pieces.per_word, 0);
    for (std::size_t word = 0; word < words; ++word) {
        std::copy(mask.begin() + start[word], mask.begin() + start[word + 1],
                  pieces.mask.begin() + static_cast<std::ptrdiff_t>(word * pieces.per_word));
        std::copy(offset.begin() + start[word], offset.begin() + start[word + 1],
                  pieces.offset.begin() + static_cast<std::ptrdiff_t>(word * pieces.per_word));
    }
    return pieces;
}

// The columns of a tile that count into one pixel column, added up row by row in bit planes:
// word i of plane k holds bit k of the count of each row of word i of the columns, so that a
// piece of a word then counts in a popcount for each plane, however many columns the band has,
// where each column's word took one for each piece.
constexpr std::uint32_t kMostPlanes = 8;  // up to 255 columns, more than a tile has
using BandPlanes = std::array<std::array<std::uint64_t, CellStore::kColumnWords>, kMostPlanes>;

// Adds `carry` into the planes, a carry rippling from plane to plane, written out plane by
// plane so that the planes stay in registers.
template <typename Bits, typename And, typename Xor, std::size_t... kBit>
inline void Ripple(Bits* plane, Bits carry, And both, Xor either, std::index_sequence<kBit...>) {
    ((plane[kBit] = either(plane[kBit], carry), carry = both(carry, plane[kBit])), ...);
}

// Adds up `columns` columns of CellStore::kColumnWords words each, one after the other, into
// the first kPlanes planes, which must be enough for their number.
template <std::uint32_t kPlanes>
void AddUpBand(const std::uint64_t* words, std::uint32_t columns, BandPlanes& planes) {
    constexpr auto kBits = std::make_index_sequence<kPlanes>();
#if defined(__SSE2__) && !defined(VEXARON_PLOT_PORTABLE)
    // plane ^ carry first; the carry on is then what the plane had and carry too, carry and
    // not the new plane.
    const auto either = [](__m128i plane, __m128i carry) { return _mm_xor_si128(plane, carry); };
    const auto both = [](__m128i carry, __m128i plane) { return _mm_andnot_si128(plane, carry); };
    for (std::uint32_t word = 0; word < CellStore::kColumnWords; word += 2) {
        __m128i plane[kPlanes];
        for (__m128i& bits : plane) bits = _mm_setzero_si128();
        const std::uint64_t* column = words + word;
        for (std::uint32_t index = 0; index < columns; ++index, column += CellStore::kColumnWords)
            Ripple(plane, _mm_load_si128(reinterpret_cast<const __m128i*>(column)), both, either,
                   kBits);
        for (std::uint32_t bit = 0; bit < kPlanes; ++bit)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(planes[bit].data() + word), plane[bit]);
    }
#else
    const auto either = [](std::uint64_t plane, std::uint64_t carry) { return plane ^ carry; };
    const auto both = [](std::uint64_t carry, std::uint64_t plane) { return carry & ~plane; };
    for (std::uint32_t word = 0; word < CellStore::kColumnWords; ++word) {
        std::uint64_t plane[kPlanes] = {};
        const std::uint64_t* column = words + word;
        for (std::uint32_t index = 0; index < columns; ++index, column += CellStore::kColumnWords)
            Ripple(plane, *column, both, either, kBits);
        for (std::uint32_t bit = 0; bit < kPlanes; ++bit) planes[bit][word] = plane[bit];
    }
#endif
}

using BandAdder = void (*)(const std::uint64_t*, std::uint32_t, BandPlanes&);

// The planes for the widest band of columns that count into one pixel column within a tile,
// and the adder for them.
std::uint32_t PlanesForBands(const AxisMap& columns) {
    std::uint32_t widest = 1;
    std::uint32_t run = 0;
    for (std::size_t index = 0; index < columns.first_pixel.size(); ++index) {
        run =
            index > 0 && columns.first_pixel[index] == columns.first_pixel[index - 1] ? run + 1 : 1;
        widest = std::max(widest, run);
    }
    return static_cast<std::uint32_t>(std::bit_width(std::min(widest, CellStore::kTileWidth)));
}

BandAdder AdderFor(std::uint32_t planes) {
    static constexpr std::array<BandAdder, kMostPlanes> kAdders = {
        &AddUpBand<1>, &AddUpBand<2>, &AddUpBand<3>, &AddUpBand<4>,
        &AddUpBand<5>, &AddUpBand<6>, &AddUpBand<7>, &AddUpBand<8>};
    return kAdders[planes - 1];
}

// Zoomed out, 64 rows of a column at a time: each piece of a word of cells adds the popcount
// of its bits to its pixel. Counts the same cells into the same pixels as CountByCells, the
// rows outside the view being in no piece. Words that do not start at a multiple of 64 (the
// cells of a tile kept as a list come one at a time) go cell by cell. (Counting into a raster
// of pixel columns first, turned afterwards, so that a tile's pieces add into neighbouring
// counts, drew the whole 20,000 plot in 0.057 s against 0.038-0.051 s and was taken out.)
// Where a tile's columns are wholly in view, those of one pixel column are added up in bit
// planes first, whose pieces then count for all of them (the small driver drawing the bench's
// whole plots, processor time, rounds side by side, best of each: at 20,000, 20 columns a
// pixel, word by word 0.027 s -> a column's words at once, without the walk's steps for each
// word, 0.022-0.023 s -> bit planes 0.016 s; at 10,000 0.010 s -> 0.007 s, at 60,000
// 0.099-0.102 s -> 0.086-0.088 s).
template <typename PopCount>
inline void CountByWordsWith(const CellStore& cells, const AxisMap& columns, const AxisMap& rows,
                             std::uint32_t width, std::uint32_t* counts, PopCount pop_count) {
    const WordPieces pieces = CutWords(rows, width);
    const std::uint32_t per_word = pieces.per_word;
    const std::uint64_t* const mask = pieces.mask.data();
    const std::size_t* const offset = pieces.offset.data();
    const std::uint32_t top = pieces.first_word * 64;
    const std::uint32_t bottom = std::min((rows.end_cell + 63) / 64 * 64, cells.height());
    const std::uint32_t planes = PlanesForBands(columns);
    const BandAdder add_up = AdderFor(planes);
    BandPlanes band{};
    cells.ForEachColumnInRect(
        columns.first_cell, top, columns.end_cell, bottom,
        [&](std::uint32_t x, std::uint32_t end, std::uint32_t y, const std::uint64_t* words) {
            const std::size_t first = std::size_t{y / 64 - pieces.first_word} * per_word;
            while (x < end) {
                const std::uint32_t pixel = columns.first_pixel[x - columns.first_cell];
                std::uint32_t band_end = x + 1;
                while (band_end < end &&
                       columns.first_pixel[band_end - columns.first_cell] == pixel)
                    ++band_end;
                add_up(words, band_end - x, band);
                std::uint32_t* const column = counts + pixel;
                for (std::uint32_t word = 0; word < CellStore::kColumnWords; ++word) {
                    const std::size_t word_first = first + std::size_t{word} * per_word;
                    for (std::uint32_t piece = 0; piece < per_word; ++piece) {
                        const std::uint64_t rows_mask = mask[word_first + piece];
                        std::uint32_t count = 0;
                        for (std::uint32_t bit = 0; bit < planes; ++bit)
                            count += pop_count(band[bit][word] & rows_mask) << bit;
                        column[offset[word_first + piece]] += count;
                    }
                }
                words += std::size_t{band_end - x} * CellStore::kColumnWords;
                x = band_end;
            }
        },
        [&](std::uint32_t x, std::uint32_t y, std::uint64_t bits) {
            std::uint32_t* const column = counts + columns.first_pixel[x - columns.first_cell];
            if (y % 64 == 0) {
                const std::size_t first = std::size_t{y / 64 - pieces.first_word} * per_word;
                for (std::size_t piece = first; piece < first + per_word; ++piece)
                    column[offset[piece]] += pop_count(bits & mask[piece]);
                return;
            }
            for (; bits != 0; bits &= bits - 1) {
                const std::uint32_t row = y + static_cast<std::uint32_t>(std::countr_zero(bits));
                if (row >= rows.first_cell && row < rows.end_cell)
                    ++column[std::size_t{rows.first_pixel[row - rows.first_cell]} * width];
            }
        });
}

#if defined(VEXARON_PLOT_POPCNT_CHOICE)
// Everything inlined into it, so that its popcounts are the instruction.
__attribute__((target("popcnt"), flatten)) void CountByWordsWithInstruction(const CellStore& cells,
                                                                            const AxisMap& columns,
                                                                            const AxisMap& rows,
                                                                            std::uint32_t width,
                                                                            std::uint32_t* counts) {
    CountByWordsWith(cells, columns, rows, width, counts, [](std::uint64_t bits) {
        return static_cast<std::uint32_t>(__builtin_popcountll(bits));
    });
}
#endif

void CountByWords(const CellStore& cells, const AxisMap& columns, const AxisMap& rows,
                  std::uint32_t width, std::uint32_t* counts) {
#if defined(VEXARON_PLOT_POPCNT_CHOICE)
    if (HasPopcountInstruction()) {
        CountByWordsWithInstruction(cells, columns, rows, width, counts);
        return;
    }
#endif
    CountByWordsWith(cells, columns, rows, width, counts, [](std::uint64_t bits) {
        return static_cast<std::uint32_t>(std::popcount(bits));
    });
}

// Whether counting by pieces of words beats counting cell by cell: a word has about
// 64 / cells_per_pixel + 1 pieces and 64 * density set cells, and a piece costs about half
// as much as a cell, where the popcount is one instruction (a cell's loop ends unforeseeably).
// Drawing the whole plot, processor time (a small driver reading the bench's files, best of
// 3 or 5, two rounds side by side on this 2-core VM shared with other builds), cell by cell
// -> by pieces: at 20,000 x 20,000 (20 cells a pixel, 3.8 set in a word) 0.057-0.068 s ->
// 0.038-0.051 s, at 60,000 0.40-0.42 s -> 0.22 s; at 5,000 (5 cells a pixel) 0.014-0.015 s
// -> 0.019-0.020 s, where cells stay the way. build-test/bench/plot_bench /dev/shm 20000,
// three rounds side by side: reading and drawing, processor time, 0.251-0.279 s -> 0.246-0.262
// s; drawing, wall clock, 0.075-0.085 s -> 0.052-0.076 s.
bool ByWordsPays(const CellStore& cells, double cells_per_pixel) {
#if defined(VEXARON_PLOT_POPCNT_CHOICE)
    if (!HasPopcountInstruction()) return false;
#endif
    const double area = static_cast<double>(cells.width()) * static_cast<double>(cells.height());
    if (area == 0) return false;
    const double cells_a_word = 64 * static_cast<double>(cells.CellCount()) / area;
    return 64 / cells_per_pixel + 1 < 2 * cells_a_word;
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
    // Filled even where the view holds no cell (a chain of length 0, say), so that every
    // pixel has its entry: one that covers nothing.
    raster.column_cells = CellsPerPixel(columns, width);
    raster.row_cells = CellsPerPixel(rows, height);
    if (columns.end_cell <= columns.first_cell || rows.end_cell <= rows.first_cell) return raster;
    std::uint32_t* const counts = raster.counts.data();
    if (region.cells_per_pixel > 1) {
        if (ByWordsPays(cells, region.cells_per_pixel)) {
            CountByWords(cells, columns, rows, width, counts);
        } else {
            CountByCells(cells, columns, rows, width, counts);
        }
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

CountRaster CountPairs(const CellStore& cells, const PairCounts& counts, const ViewRegion& region,
                       std::uint32_t width, std::uint32_t height) {
    CountRaster raster = CountCells(cells, region, width, height);
    raster.unit = DensityUnit::kPairs;
    // A set cell's pairs are 1 + the sum of 2^k over the planes k it is set in.
    raster.pairs.assign(raster.counts.begin(), raster.counts.end());
    for (std::size_t plane = 0; plane < counts.planes().size(); ++plane) {
        const CellStore& bits = counts.planes()[plane];
        if (bits.CellCount() == 0) continue;
        const CountRaster plane_counts = CountCells(bits, region, width, height);
        for (std::size_t pixel = 0; pixel < raster.pairs.size(); ++pixel)
            raster.pairs[pixel] += std::uint64_t{plane_counts.counts[pixel]} << plane;
    }
    // The positions under each pixel: the cells it covers, each of scale positions but the
    // last of an axis, which holds what is left of its chain.
    const auto positions = [&counts](const AxisMap& map, std::uint32_t pixels,
                                     std::uint64_t length) {
        std::vector<std::uint64_t> covered(pixels, 0);
        const std::uint64_t scale = counts.scale();
        for (std::size_t index = 0; index < map.first_pixel.size(); ++index) {
            const std::uint64_t first = (map.first_cell + index) * scale;
            const std::uint64_t held = first < length ? std::min(scale, length - first) : 0;
            if (map.end_pixel[index] == map.first_pixel[index] + 1) {
                covered[map.first_pixel[index]] += held;
            } else {
                for (std::uint32_t pixel = map.first_pixel[index]; pixel < map.end_pixel[index];
                     ++pixel)
                    covered[pixel] = held;
            }
        }
        return covered;
    };
    raster.column_positions =
        positions(MapAxis(region.left, region.cells_per_pixel, width, cells.width()), width,
                  counts.length1());
    raster.row_positions =
        positions(MapAxis(region.top, region.cells_per_pixel, height, cells.height()), height,
                  counts.length2());
    return raster;
}

std::vector<std::uint8_t> ShadeCounts(const CountRaster& raster) {
    std::vector<std::uint8_t> greys(raster.counts.size(), kEmptyGrey);
    const bool by_pairs = raster.unit == DensityUnit::kPairs;
    // The share as count / columns / rows, from the axes' inverses: two multiplications a
    // pixel instead of a division, and a rounding without a library call (plot_bench FOLDER
    // 5000, a million pixels over 1.5 million cells: reading and drawing 0.033 s of processor
    // time with a division, std::lround a pixel -> 0.022-0.023 s).
    std::vector<double> column_inverse(raster.width, 0.0);
    for (std::uint32_t x = 0; x < raster.width; ++x) {
        const double covered = by_pairs ? static_cast<double>(raster.column_positions[x])
                                        : static_cast<double>(raster.column_cells[x]);
        if (covered > 0) column_inverse[x] = 1.0 / covered;
    }
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        const double covered = by_pairs ? static_cast<double>(raster.row_positions[y])
                                        : static_cast<double>(raster.row_cells[y]);
        if (covered == 0) continue;
        const double row_inverse = 1.0 / covered;
        const std::size_t row = std::size_t{y} * raster.width;
        for (std::uint32_t x = 0; x < raster.width; ++x) {
            const std::uint32_t count = raster.counts[row + x];
            if (count == 0) continue;
            const double set =
                by_pairs ? static_cast<double>(raster.pairs[row + x]) : static_cast<double>(count);
            const double density = std::min(1.0, set * column_inverse[x] * row_inverse);
            greys[row + x] =
                static_cast<std::uint8_t>(kLightestGrey * (1 - std::sqrt(density)) + 0.5);
        }
    }
    return greys;
}

std::vector<Rgb> GreyPixelsOf(const std::vector<std::uint8_t>& greys) {
    std::vector<Rgb> pixels(greys.size());
    std::transform(greys.begin(), greys.end(), pixels.begin(), Rgb::Grey);
    return pixels;
}

Rgb Tinted(Rgb ink, std::uint8_t grey) {
    const auto channel = [grey](std::uint8_t full) {
        // 255 - (255 - full) * (255 - grey) / 255, rounded.
        const unsigned darkening = (255U - full) * (255U - grey);
        return static_cast<std::uint8_t>(255U - (darkening + 127U) / 255U);
    };
    return {channel(ink.red), channel(ink.green), channel(ink.blue)};
}

std::vector<Rgb> ShadeStrands(const std::vector<std::uint8_t>& greys, const CountRaster& forward,
                              const CountRaster& reverse) {
    std::vector<Rgb> pixels(greys.size());
    for (std::size_t index = 0; index < greys.size(); ++index) {
        const bool on_forward = index < forward.counts.size() && forward.counts[index] > 0;
        const bool on_reverse = index < reverse.counts.size() && reverse.counts[index] > 0;
        const Rgb ink = on_forward && on_reverse ? kBothStrandsColour
                        : on_reverse             ? kReverseStrandColour
                                                 : kForwardStrandColour;
        pixels[index] = Tinted(ink, greys[index]);
    }
    return pixels;
}

}  // namespace dotplot
