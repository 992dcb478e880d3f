// SPDX-License-Identifier: MIT
#include "raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "plot_model.h"

namespace {

using dotplot::CountCells;
using dotplot::ShadeCounts;
using dotplot::ViewRegion;

struct RasterCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    double density;
};

class RasterTest : public testing::TestWithParam<RasterCase> {
  protected:
    void SetUp() override {
        model_ = plot_test::RandomCells(GetParam().width, GetParam().height, GetParam().density, 3);
        store_ = plot_test::StoreOf(GetParam().width, GetParam().height, model_);
    }
    plot_test::CellSet model_;
    dotplot::CellStore store_;
};

TEST_P(RasterTest, OnePixelACellShowsEveryCellBlackOnWhite) {
    const auto [name, width, height, density] = GetParam();
    const auto raster = CountCells(store_, ViewRegion{0, 0, 1}, width, height);
    const auto greys = ShadeCounts(raster);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool set = model_.count({x, y}) == 1;
            ASSERT_EQ(raster.at(x, y), set ? 1U : 0U) << x << "," << y;
            ASSERT_EQ(greys[std::size_t{y} * width + x], set ? 0 : 255) << x << "," << y;
        }
}

TEST_P(RasterTest, ShiftedAndMagnifiedViewsShowTheCellsUnderEachPixel) {
    const auto [name, width, height, density] = GetParam();
    // Three pixels a cell, starting a quarter into cell 2 of row 1: pixel p shows cell floor(origin
    // + (p + 0.5) / 3).
    const ViewRegion region{2.25, 1.0, 1.0 / 3};
    const std::uint32_t pixels_wide = 3 * width, pixels_high = 3 * height;
    const auto raster = CountCells(store_, region, pixels_wide, pixels_high);
    for (std::uint32_t py = 0; py < pixels_high; ++py)
        for (std::uint32_t px = 0; px < pixels_wide; ++px) {
            const auto x = static_cast<std::uint32_t>(2.25 + (px + 0.5) / 3);
            const auto y = static_cast<std::uint32_t>(1.0 + (py + 0.5) / 3);
            ASSERT_EQ(raster.at(px, py), model_.count({x, y})) << px << "," << py;
        }
}

TEST_P(RasterTest, ZoomedOutPixelsCountTheCellsTheyCover) {
    const auto [name, width, height, density] = GetParam();
    // Two cells a pixel from cell (-1, 0): pixel px covers cells 2 px - 1 and 2 px.
    const auto raster = CountCells(store_, ViewRegion{-1, 0, 2}, width / 2 + 1, height / 2 + 1);
    std::uint64_t total = 0;
    for (std::uint32_t py = 0; py < raster.height; ++py)
        for (std::uint32_t px = 0; px < raster.width; ++px) {
            std::uint32_t expected = 0;
            for (std::uint32_t y = 2 * py; y < 2 * py + 2; ++y)
                for (std::uint32_t x = 2 * px; x < 2 * px + 2; ++x)
                    if (x >= 1) expected += static_cast<std::uint32_t>(model_.count({x - 1, y}));
            ASSERT_EQ(raster.at(px, py), expected) << px << "," << py;
            total += raster.at(px, py);
        }
    EXPECT_EQ(total, model_.size());
}

TEST_P(RasterTest, ZoomedOutViewInsideThePlotCountsOnlyTheCellsUnderIt) {
    // Three cells a pixel from cell (37, 13), neither on a tile's nor on a word's edge, and
    // ending inside the plot where it is large enough.
    constexpr std::uint32_t kLeft = 37, kTop = 13, kPixelsWide = 40, kPixelsHigh = 30;
    const auto raster = CountCells(store_, ViewRegion{kLeft, kTop, 3}, kPixelsWide, kPixelsHigh);
    std::vector<std::uint32_t> expected(std::size_t{kPixelsWide} * kPixelsHigh, 0);
    for (const auto& [x, y] : model_) {
        if (x < kLeft || y < kTop) continue;
        const std::uint32_t px = (x - kLeft) / 3, py = (y - kTop) / 3;
        if (px < kPixelsWide && py < kPixelsHigh) ++expected[std::size_t{py} * kPixelsWide + px];
    }
    EXPECT_EQ(raster.counts, expected);
}

TEST_P(RasterTest, ZoomedOutAtAnyScaleCountsEachCellInThePixelUnderItsMiddle) {
    // Neither the origin nor the cells a pixel span whole numbers, so that pixel rows start
    // anywhere within a word of 64 rows and a tile. The columns of a pixel within a tile are
    // added up in as many bit planes as their number has bits: 1 to 8 planes, the last for
    // 128 columns and more.
    for (const double cells_per_pixel : {1.7, 7.37, 23.9, 31.3, 47.5, 77.7, 130.1, 200.0}) {
        const ViewRegion region{-2.61, 5.13, cells_per_pixel};
        constexpr std::uint32_t kPixelsWide = 41, kPixelsHigh = 37;
        const auto raster = CountCells(store_, region, kPixelsWide, kPixelsHigh);
        std::vector<std::uint32_t> expected(std::size_t{kPixelsWide} * kPixelsHigh, 0);
        for (const auto& [x, y] : model_) {
            const double px = std::floor((x + 0.5 - region.left) / cells_per_pixel);
            const double py = std::floor((y + 0.5 - region.top) / cells_per_pixel);
            if (px < 0 || py < 0 || px >= kPixelsWide || py >= kPixelsHigh) continue;
            ++expected[static_cast<std::size_t>(py) * kPixelsWide + static_cast<std::size_t>(px)];
        }
        EXPECT_EQ(raster.counts, expected) << cells_per_pixel;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RasterTest,
                         testing::Values(RasterCase{"OneCell", 1, 1, 1.0},
                                         RasterCase{"Small", 5, 3, 0.4},
                                         RasterCase{"AcrossTiles", 300, 1100, 0.1},
                                         RasterCase{"Dense", 270, 40, 0.7},
                                         // Counted by popcounts of pieces of words, in
                                         // bitmaps, their columns whole where a tile's
                                         // height is in view, and, along the bottom, lists.
                                         RasterCase{"DenseAcrossTiles", 300, 1100, 0.3}),
                         plot_test::NameOfCase);

// A chain of length 0, as the conversion writes it for an empty first line: no cell, but
// every pixel has its entries, covers nothing and is white, zoomed in or out.
TEST(ShadeCounts, PlotWithoutCellsIsWhite) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const Case plot : {Case{0, 3}, Case{3, 0}, Case{0, 0}}) {
        const dotplot::CellStore store(plot.width, plot.height);
        for (const double cells_per_pixel : {1.0 / 40, 1.0, 3.0}) {
            SCOPED_TRACE(std::to_string(plot.width) + " x " + std::to_string(plot.height) + ", " +
                         std::to_string(cells_per_pixel) + " cells a pixel");
            const auto raster = CountCells(store, ViewRegion{0, 0, cells_per_pixel}, 7, 5);
            ASSERT_EQ(raster.column_cells.size(), 7U);
            ASSERT_EQ(raster.row_cells.size(), 5U);
            EXPECT_EQ(ShadeCounts(raster), std::vector<std::uint8_t>(35, dotplot::kEmptyGrey));
        }
    }
}

TEST(ShadeCounts, GreyFollowsTheShareOfCoveredCellsThatAreSet) {
    dotplot::CountRaster raster;
    raster.width = 5;
    raster.height = 2;
    // Pixel columns covering 1, 2, 20, 20 and 1 cells, rows 1 and 20.
    raster.column_cells = {1, 2, 20, 20, 1};
    raster.row_cells = {1, 20};
    raster.counts = {1,  1,  5, 0,   1,  //
                     20, 40, 4, 400, 0};
    // sqrt of the shares: 1, 0.707, 0.5, -, 1 and 1, 1, 0.1, 1, -.
    EXPECT_EQ(ShadeCounts(raster),
              (std::vector<std::uint8_t>{0, 59, 100, 255, 0, 0, 0, 180, 0, 255}));
}

// A fully set plot is black at every size, whether a pixel covers one cell, one or two, or
// many, or shows one magnified: the density never depends on how many cells a pixel covers.
TEST(ShadeCounts, FullySetPlotIsBlackAtEverySize) {
    constexpr std::uint32_t kSide = 100;
    dotplot::CellStore store(kSide, kSide);
    for (std::uint32_t x = 0; x < kSide; ++x)
        for (std::uint32_t y = 0; y < kSide; ++y) store.Insert(x, y);
    store.Finish();
    for (const std::uint32_t pixels : {7U, 51U, 99U, 100U, 101U, 199U, 250U}) {
        const ViewRegion region = dotplot::FitRegion(kSide, kSide, pixels, pixels);
        const auto greys = ShadeCounts(CountCells(store, region, pixels, pixels));
        EXPECT_EQ(std::count(greys.begin(), greys.end(), 0), std::ptrdiff_t{pixels} * pixels)
            << pixels << " pixels";
    }
}

// Half the cells set in a checkerboard: a pixel covering two columns is as dark as one
// covering twenty, where the count alone made the wider one darker.
TEST(ShadeCounts, SameDensitySameGreyWhateverThePixelCovers) {
    constexpr std::uint32_t kSide = 120;
    dotplot::CellStore store(kSide, kSide);
    for (std::uint32_t x = 0; x < kSide; ++x)
        for (std::uint32_t y = (x & 1U); y < kSide; y += 2) store.Insert(x, y);
    store.Finish();
    for (const std::uint32_t cells_per_pixel : {2U, 4U, 20U}) {
        const std::uint32_t pixels = kSide / cells_per_pixel;
        const auto greys = ShadeCounts(
            CountCells(store, ViewRegion{0, 0, double(cells_per_pixel)}, pixels, pixels));
        EXPECT_EQ(std::count(greys.begin(), greys.end(), 59), std::ptrdiff_t{pixels} * pixels)
            << cells_per_pixel << " cells a pixel";
    }
}

// A strand's colour shaded as light as a grey: black ink gives the grey itself, so a plot
// of one strand keeps the identity plot's greys; any ink gives white at 255 and itself at 0.
TEST(Tinted, InkGoesFromWhiteToItselfAsTheGreyDarkens) {
    using dotplot::Rgb;
    struct TintCase {
        Rgb ink;
        std::uint8_t grey;
        Rgb expected;
    };
    for (const TintCase& c :
         {TintCase{Rgb::Grey(0), 37, Rgb::Grey(37)}, TintCase{Rgb::Grey(0), 200, Rgb::Grey(200)},
          TintCase{dotplot::kReverseStrandColour, 0, {0, 114, 178}},
          TintCase{dotplot::kReverseStrandColour, 255, Rgb::Grey(255)},
          TintCase{dotplot::kBothStrandsColour, 128, {234, 175, 128}}}) {
        EXPECT_EQ(dotplot::Tinted(c.ink, c.grey), c.expected) << int{c.grey};
    }
}

}  // namespace
