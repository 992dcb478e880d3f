// SPDX-License-Identifier: MIT
// Coarse plots shaded by their position pairs: the pairs under each pixel against a plain
// count of the pairs read, and the same random density giving the same share and grey whether
// the plot is kept exactly or coarsely, at any scale.
#include "pair_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "axis_map.h"
#include "coordinate_reader.h"
#include "picture_layout.h"
#include "plot_model.h"
#include "raster.h"
#include "sequence_plot.h"
#include "temp_folder.h"

namespace {

using dotplot::CountRaster;
using dotplot::DotPlot;
using dotplot::ReadResult;
using dotplot::ReadStatus;
using dotplot::ViewRegion;
using Pairs = std::set<std::pair<std::uint64_t, std::uint64_t>>;

// The pairs in the order the conversion writes them: rows of ascending positions 2, the rows
// in `row_order` (each position 1 once, so that no pair can repeat).
std::string CoordinateBytes(std::uint64_t length1, std::uint64_t length2, const Pairs& pairs,
                            const std::vector<std::uint64_t>& row_order) {
    std::map<std::uint64_t, std::vector<std::uint64_t>> rows;
    for (const auto& [p1, p2] : pairs) rows[p1].push_back(p2);
    std::string bytes = std::to_string(length1) + "\r\n" + std::to_string(length2) + "\r\n";
    for (const std::uint64_t p1 : row_order)
        for (const std::uint64_t p2 : rows[p1])
            bytes += std::to_string(p1) + "," + std::to_string(p2) + "\r\n";
    return bytes;
}

// What each pixel of the view should count: every pair where its stored cell lies, and the
// positions of the stored cells under each pixel column and row.
struct ModelRaster {
    std::vector<std::uint64_t> pairs;
    std::vector<std::uint64_t> column_positions;
    std::vector<std::uint64_t> row_positions;
};

ModelRaster Model(const DotPlot& plot, const Pairs& pairs, const ViewRegion& region,
                  std::uint32_t width, std::uint32_t height) {
    const dotplot::AxisMap columns =
        dotplot::MapAxis(region.left, region.cells_per_pixel, width, plot.cells.width());
    const dotplot::AxisMap rows =
        dotplot::MapAxis(region.top, region.cells_per_pixel, height, plot.cells.height());
    const std::uint64_t scale = plot.scale;
    ModelRaster model;
    model.pairs.assign(std::size_t{width} * height, 0);
    const auto pixels = [](const dotplot::AxisMap& map, std::uint64_t cell) {
        if (cell < map.first_cell || cell >= map.end_cell)
            return std::pair<std::uint32_t, std::uint32_t>{0, 0};
        return std::pair{map.first_pixel[cell - map.first_cell],
                         map.end_pixel[cell - map.first_cell]};
    };
    for (const auto& [p1, p2] : pairs) {
        const auto [x0, x1] = pixels(columns, (p1 - 1) / scale);
        const auto [y0, y1] = pixels(rows, (p2 - 1) / scale);
        for (std::uint32_t y = y0; y < y1; ++y)
            for (std::uint32_t x = x0; x < x1; ++x) ++model.pairs[std::size_t{y} * width + x];
    }
    // Positions pixel by pixel, position by position.
    const auto positions = [scale](const dotplot::AxisMap& map, std::uint32_t count,
                                   std::uint64_t length) {
        std::vector<std::uint64_t> covered(count, 0);
        for (std::uint64_t position = 1; position <= length; ++position) {
            const std::uint64_t cell = (position - 1) / scale;
            if (cell < map.first_cell || cell >= map.end_cell) continue;
            for (std::uint32_t pixel = map.first_pixel[cell - map.first_cell];
                 pixel < map.end_pixel[cell - map.first_cell]; ++pixel)
                ++covered[pixel];
        }
        return covered;
    };
    model.column_positions = positions(columns, width, plot.length1);
    model.row_positions = positions(rows, height, plot.length2);
    return model;
}

void ExpectCountsAsModel(const DotPlot& plot, const Pairs& pairs, const std::string& name) {
    ASSERT_FALSE(plot.exact()) << name;
    ASSERT_TRUE(plot.pair_counts.counted()) << name;
    struct View {
        ViewRegion region;
        std::uint32_t width;
        std::uint32_t height;
    };
    const std::vector<View> views = {
        {dotplot::FitRegion(plot.cells.width(), plot.cells.height(), 37, 23), 37, 23},
        {{0, 0, 0.5}, 12, 10},      // each stored cell on 2 x 2 pixels
        {{1.3, 0.7, 1.7}, 19, 13},  // off the cells' grid
        {{-2, -1, 3}, 9, 6},        // beyond the plot's start
        {{plot.cells.width() - 4.0, plot.cells.height() - 3.0, 1}, 6, 5}};  // its end
    for (const View& view : views) {
        const CountRaster raster =
            dotplot::CountPairs(plot.cells, plot.pair_counts, view.region, view.width, view.height);
        const ModelRaster model = Model(plot, pairs, view.region, view.width, view.height);
        EXPECT_EQ(raster.unit, dotplot::DensityUnit::kPairs) << name;
        EXPECT_EQ(raster.pairs, model.pairs) << name << " at " << view.region.cells_per_pixel;
        EXPECT_EQ(raster.column_positions, model.column_positions) << name;
        EXPECT_EQ(raster.row_positions, model.row_positions) << name;
    }
}

struct FileCase {
    const char* name;
    std::uint64_t length1;
    std::uint64_t length2;
    std::uint64_t scale;
    Pairs pairs;
    std::vector<std::uint64_t> row_order;  // empty: ascending
};

std::vector<FileCase> FileCases() {
    std::vector<FileCase> cases;
    std::mt19937_64 random(22);
    {
        // Two positions a cell: a full cell (4 pairs, as many as its planes wrap at), the last
        // column one position wide, and pairs at random.
        FileCase test{"Wide", (std::uint64_t{1} << 20) + 1, 7, 2, {}, {}};
        test.pairs = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {test.length1, 7}, {test.length1, 1}};
        for (int pair = 0; pair < 300; ++pair)
            test.pairs.insert({1 + random() % 400, 1 + random() % 7});
        cases.push_back(std::move(test));
    }
    {
        // Four positions a cell; a full cell of 16 pairs and a cell of 15, their columns
        // left and come back to from rows far apart, each flush adding to what the cells hold.
        FileCase test{"ColumnsComeBack", std::uint64_t{4} << 20, 40, 4, {}, {}};
        for (std::uint64_t p1 = 1; p1 <= 4; ++p1)
            for (std::uint64_t p2 = 1; p2 <= 4; ++p2) {
                test.pairs.insert({p1, p2});
                if (p1 != 3 || p2 != 2) test.pairs.insert({p1, p2 + 4});
            }
        for (int pair = 0; pair < 2000; ++pair)
            test.pairs.insert({1 + random() % 64, 1 + random() % 40});
        for (const std::uint64_t p1 : {1U, 900000U, 2U, 33U, 3U, 4000000U, 4U})
            test.pairs.insert({p1, 9});
        std::set<std::uint64_t> rows;
        for (const auto& pair : test.pairs) rows.insert(pair.first);
        // Every other row first, then the rest: each cell's column comes back.
        for (int round = 0; round < 2; ++round) {
            int index = 0;
            for (const std::uint64_t p1 : rows)
                if (index++ % 2 == round) test.row_order.push_back(p1);
        }
        cases.push_back(std::move(test));
    }
    {
        // Three positions a cell along a chain 2 of over 64 tile rows, whose cells the reader
        // sets one at a time rather than by tile rows noted as bits; counts of 0 to 9.
        FileCase test{"Tall", 1000, (std::uint64_t{2} << 20) + 1, 3, {}, {}};
        for (std::uint64_t p1 = 1; p1 <= 3; ++p1)
            for (std::uint64_t p2 = test.length2 - 2; p2 <= test.length2; ++p2)
                test.pairs.insert({p1, p2});
        std::bernoulli_distribution set(0.4);
        for (std::uint64_t p1 = 1; p1 <= 30; ++p1)
            for (std::uint64_t p2 = 1; p2 <= 60; ++p2)
                if (set(random)) test.pairs.insert({p1, p2});
        for (int pair = 0; pair < 500; ++pair)
            test.pairs.insert({1 + random() % 1000, 1 + random() % test.length2});
        cases.push_back(std::move(test));
    }
    for (FileCase& test : cases) {
        if (!test.row_order.empty()) continue;
        std::set<std::uint64_t> rows;
        for (const auto& pair : test.pairs) rows.insert(pair.first);
        test.row_order.assign(rows.begin(), rows.end());
    }
    return cases;
}

TEST(PairCounts, CoordinateFilesCountEachPixelsPairsExactly) {
    const test_support::TempFolder folder;
    for (const FileCase& test : FileCases()) {
        const ReadResult read = dotplot::ReadCoordinateFile(folder.Write(
            "plot.cor", CoordinateBytes(test.length1, test.length2, test.pairs, test.row_order)));
        ASSERT_EQ(read.status, ReadStatus::Loaded) << test.name << ": " << read.message;
        EXPECT_EQ(read.plot.scale, test.scale) << test.name;
        ExpectCountsAsModel(read.plot, test.pairs, test.name);
    }
}

TEST(PairCounts, SequencesCountEachPixelsPairsExactly) {
    std::mt19937_64 random(7);
    const auto residues = [&random](std::size_t length) {
        std::string text(length, ' ');
        for (char& byte : text) byte = "acgtACGT****"[random() % 12];
        return text;
    };
    const std::string long_one = residues(dotplot::kMaxStoredSide + 11);
    const std::string short_one = residues(6);
    const ReadResult computed = dotplot::ComputeSequencePlot(long_one, short_one);
    ASSERT_EQ(computed.status, ReadStatus::Loaded) << computed.message;
    ASSERT_EQ(computed.plot.scale, 2U);
    const auto folded = [](char byte) { return byte >= 'A' && byte <= 'Z' ? byte + 32 : byte; };
    Pairs pairs;
    for (std::size_t i = 0; i < long_one.size(); ++i)
        for (std::size_t j = 0; j < short_one.size(); ++j)
            if (long_one[i] != '*' && folded(long_one[i]) == folded(short_one[j]))
                pairs.insert({i + 1, j + 1});
    ExpectCountsAsModel(computed.plot, pairs, "sequences");
}

// Random chains of 26 letters, a quarter of their residues letters and the rest no symbol at
// all, so that 1 pair in 416 is set, read exactly and at two scales: each pixel's
// share of set pairs is the plot's own, its grey that of the exact plot, and the legend tells
// the same share, as pairs where the plot is coarse.
TEST(PairCounts, TheSameDensityGivesTheSameShareAndGreyAtEveryScale) {
    struct SizeCase {
        std::uint64_t length;
        std::uint64_t scale;
        const char* unit;  // in the legend
    };
    const std::vector<SizeCase> cases = {
        {65536, 1, "cells"}, {65537, 2, "pairs"}, {100000, 4, "pairs"}};
    std::mt19937_64 random(416);
    constexpr std::uint32_t kPixels = 8;
    std::vector<dotplot::Rgb> exact_greys;
    for (const SizeCase& test : cases) {
        // Each stretch of 104 residues holds every letter once, in random places, so that
        // every pixel's positions hold the letters alike and share the plot's density.
        const auto residues = [&] {
            std::string text;
            while (text.size() < test.length) {
                std::string stretch(104, '*');
                for (char letter = 'a'; letter <= 'z'; ++letter)
                    stretch[static_cast<std::size_t>(letter - 'a')] = letter;
                std::shuffle(stretch.begin(), stretch.end(), random);
                text += stretch;
            }
            text.resize(test.length);
            return text;
        };
        const ReadResult computed = dotplot::ComputeSequencePlot(residues(), residues());
        ASSERT_EQ(computed.status, ReadStatus::Loaded) << computed.message;
        const DotPlot& plot = computed.plot;
        ASSERT_EQ(plot.scale, test.scale) << test.length;
        const double density = static_cast<double>(plot.pair_lines) /
                               static_cast<double>(test.length) / static_cast<double>(test.length);
        ASSERT_NEAR(density, 1.0 / 416, 0.01 / 416) << test.length;

        const ViewRegion fit =
            dotplot::FitRegion(plot.cells.width(), plot.cells.height(), kPixels, kPixels);
        const CountRaster raster =
            plot.exact() ? dotplot::CountCells(plot.cells, fit, kPixels, kPixels)
                         : dotplot::CountPairs(plot.cells, plot.pair_counts, fit, kPixels, kPixels);
        for (std::uint32_t y = 0; y < kPixels; ++y)
            for (std::uint32_t x = 0; x < kPixels; ++x)
                EXPECT_NEAR(raster.density(x, y), density, 0.02 * density)
                    << test.length << " at " << x << "," << y;

        const dotplot::PlotPicture picture =
            dotplot::MakePlotPicture(plot, plot.cells, fit, kPixels, kPixels);
        if (exact_greys.empty()) exact_greys = picture.pixels;
        for (std::size_t pixel = 0; pixel < picture.pixels.size(); ++pixel)
            EXPECT_NEAR(picture.pixels[pixel].red, exact_greys[pixel].red, 1) << test.length;
        for (const dotplot::LegendShade& shade : picture.content.legend_shades) {
            // "darkest: 1 in 409 pairs set"
            const std::size_t in = shade.meaning.find("1 in ");
            ASSERT_NE(in, std::string::npos) << shade.meaning;
            EXPECT_NEAR(std::stod(shade.meaning.substr(in + 5)), 1 / density, 0.02 / density)
                << shade.meaning;
            EXPECT_NE(shade.meaning.find(std::string(" ") + test.unit + " set"), std::string::npos)
                << shade.meaning;
        }
        EXPECT_TRUE(picture.content.legend_notes.empty()) << test.length;
    }
}

// Where the pairs cannot be counted exactly, the shades count kept cells and the legend says
// so, rather than showing a count that may be wrong.
TEST(PairCounts, UncountedPairsShadeByKeptCellsAndSaySo) {
    struct UncountedCase {
        const char* name;
        std::string bytes;
        const char* note;
    };
    const std::string wide = std::to_string((std::uint64_t{1} << 20) + 1) + "\r\n3\r\n";
    const std::string huge = std::to_string(std::uint64_t{1} << 40) + "\r\n" +
                             std::to_string(std::uint64_t{1} << 40) + "\r\n";
    const std::vector<UncountedCase> cases = {
        {"RepeatedPair", wide + "1,1\r\n2,2\r\n1,1\r\n",
         "shades count kept cells, not position pairs: the file may repeat a pair"},
        {"RowComingBack", wide + "1,1\r\n3,1\r\n1,2\r\n",
         "shades count kept cells, not position pairs: the file may repeat a pair"},
        {"CellsTooLarge", huge + "1,1\r\n2,2\r\n",
         "shades count kept cells, not position pairs: a cell holds too many to count"},
    };
    const test_support::TempFolder folder;
    for (const UncountedCase& test : cases) {
        const ReadResult read = dotplot::ReadCoordinateFile(folder.Write("plot.cor", test.bytes));
        ASSERT_EQ(read.status, ReadStatus::Loaded) << test.name << ": " << read.message;
        EXPECT_FALSE(read.plot.pair_counts.counted()) << test.name;
        const dotplot::PlotPicture picture =
            dotplot::MakePlotPicture(read.plot, read.plot.cells, ViewRegion{0, 0, 1}, 4, 4);
        EXPECT_EQ(picture.content.legend_notes, std::vector<std::string>{test.note}) << test.name;
        const std::vector<dotplot::LegendShade> black = {{dotplot::Rgb::Grey(0), "black: a set kept cell"}};
        EXPECT_EQ(picture.content.legend_shades, black) << test.name;
    }
}

}  // namespace
