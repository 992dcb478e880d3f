// SPDX-License-Identifier: MIT
#include "score_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "score_raster.h"

namespace {

using dotplot::kNoScore;
using dotplot::ScoreEngine;
using dotplot::ScoreKernel;
using dotplot::ScoreRaster;
using dotplot::SubstitutionMatrix;
using dotplot::ViewRegion;

// The plain model: every window summed pair by pair, a cell's score the highest of the
// windows that hold it, a pixel's the highest of its cells.
struct Model {
    std::string a;  // along x
    std::string b;  // along y
    // Model holds a reference, so the matrix must outlive it; here the matrices are locals of the
    // test that builds the Model.
    const SubstitutionMatrix& matrix;
    // The number of pairs summed in a window that starts at (sx, sy) and runs down the diagonal.
    std::size_t window;

    // The cell (x, y) lies in the windows that start 0 to window - 1 steps earlier on its
    // diagonal. Its score is the best of their sums, or kNoScore when none fits. With window 3, a
    // of length 5 and x = 4, the starts at 4 and 3 run past the end of a, so only the start at 2
    // fits.
    [[nodiscard]] std::int32_t Cell(std::int64_t cell_x, std::int64_t cell_y) const {
        const auto x = static_cast<std::size_t>(cell_x);
        const auto y = static_cast<std::size_t>(cell_y);
        std::int32_t best = kNoScore;
        for (std::size_t back = 0; back < window; ++back) {
            // This start lies before a sequence's first residue; larger steps back only go
            // further, so the loop stops.
            if (back > x || back > y) break;
            const std::size_t sx = x - back;
            const std::size_t sy = y - back;
            // This window runs past the end of a sequence; a larger step back may still fit, so
            // the loop goes on instead of stopping.
            if (sx + window > a.size() || sy + window > b.size()) continue;
            std::int32_t sum = 0;
            for (std::size_t k = 0; k < window; ++k) sum += matrix.Score(a[sx + k], b[sy + k]);
            best = std::max(best, sum);
        }
        return best;
    }

    // The cells [first, end) a pixel covers along an axis: zoomed out, those whose middle
    // falls in it; zoomed in, the one under its middle.
    static std::pair<std::int64_t, std::int64_t> Covered(double origin, double per_pixel,
                                                         std::uint32_t pixel, std::size_t cells) {
        // Zoomed in or exact, a pixel shows the one cell under its middle, or nothing beyond the
        // plot. With origin -3.25 at one cell a pixel, pixel 0's middle is at -2.75, which falls
        // in cell -3 and so shows nothing.
        if (per_pixel <= 1) {
            const auto cell =
                static_cast<std::int64_t>(std::floor(origin + (pixel + 0.5) * per_pixel));
            if (cell < 0 || cell >= static_cast<std::int64_t>(cells)) return {0, 0};
            return {cell, cell + 1};
        }
        // Cell c's middle is c + 0.5, so the cells whose middles lie in [origin + pixel *
        // per_pixel, origin + (pixel + 1) * per_pixel) run from the ceiling of each bound less
        // 0.5. With origin 0 and 2.5 cells a pixel, pixel 1 spans [2.5, 5.0) and covers cells 2 to
        // 4.
        std::int64_t first = static_cast<std::int64_t>(std::ceil(origin + pixel * per_pixel - 0.5));
        std::int64_t end =
            static_cast<std::int64_t>(std::ceil(origin + (pixel + 1) * per_pixel - 0.5));
        // Clamping to the plot and taking the larger of first and end leaves an empty range for a
        // pixel that lies wholly beyond the plot.
        first = std::clamp<std::int64_t>(first, 0, static_cast<std::int64_t>(cells));
        end = std::clamp<std::int64_t>(end, 0, static_cast<std::int64_t>(cells));
        return {first, std::max(first, end)};
    }

    // Pixels are kept row by row, each with the highest score of the cells it covers; a pixel that
    // covers no cell keeps kNoScore.
    [[nodiscard]] std::vector<std::int32_t> View(const ViewRegion& region, std::uint32_t width,
                                                 std::uint32_t height) const {
        std::vector<std::int32_t> pixels(std::size_t{width} * height, kNoScore);
        for (std::uint32_t py = 0; py < height; ++py) {
            const auto [y0, y1] = Covered(region.top, region.cells_per_pixel, py, b.size());
            for (std::uint32_t px = 0; px < width; ++px) {
                const auto [x0, x1] = Covered(region.left, region.cells_per_pixel, px, a.size());
                std::int32_t best = kNoScore;
                for (std::int64_t y = y0; y < y1; ++y)
                    for (std::int64_t x = x0; x < x1; ++x) best = std::max(best, Cell(x, y));
                pixels[std::size_t{py} * width + px] = best;
            }
        }
        return pixels;
    }
};

// Letters are drawn uniformly from kLetters, which mixes upper and lower case, ambiguity codes, a
// stop and a gap; sizeof - 2 leaves out the terminating NUL.
std::string RandomProtein(std::mt19937& random, std::size_t length) {
    static constexpr char kLetters[] = "ACDEFGHIKLMNPQRSTVWYacdefghiklmnpqrstvwyXBZ*-U";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string protein(length, 'A');
    for (char& residue : protein) residue = kLetters[pick(random)];
    return protein;
}

// Only the kernels this machine can run are listed, so the test runs anywhere and checks each
// kernel that is present.
std::vector<ScoreKernel> Kernels() {
    std::vector<ScoreKernel> kernels;
    for (const ScoreKernel kernel :
         {ScoreKernel::Portable, ScoreKernel::Sse2, ScoreKernel::Avx2, ScoreKernel::Best})
        if (dotplot::KernelAvailable(kernel)) kernels.push_back(kernel);
    return kernels;
}

// Odd shapes (shorter than the window, one residue, one row) and views that show one cell
// a pixel, several, many, and a part magnified, with the view's edges anywhere.
TEST(ScoreEngine, EveryKernelMatchesThePlainModel) {
    // A fixed seed, so every run of the test sees the same sequences.
    std::mt19937 random(20240611);
    const SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    const SubstitutionMatrix identity = *dotplot::BuiltInMatrix("identity");
    const SubstitutionMatrix pam30 = *dotplot::BuiltInMatrix("pam30");
    struct Shape {
        std::size_t length1, length2, window;
    };
    // Some shapes have a window longer than a sequence, so no window fits and every cell and pixel
    // must be kNoScore.
    const Shape shapes[] = {{1, 1, 1},   {1, 40, 1},    {40, 1, 3},    {5, 9, 10},
                            {9, 5, 9},   {10, 10, 10},  {11, 31, 10},  {57, 23, 4},
                            {64, 64, 2}, {130, 97, 10}, {300, 17, 16}, {33, 250, 7}};
    for (const Shape& shape : shapes) {
        for (const SubstitutionMatrix* matrix : {&blosum62, &identity, &pam30}) {
            const std::string a = RandomProtein(random, shape.length1);
            std::string b = RandomProtein(random, shape.length2);
            // A stretch of b copied from a, so that high scores occur.
            const std::size_t copied = std::min(a.size(), b.size()) / 2;
            std::copy_n(a.begin(), copied,
                        b.begin() + static_cast<std::int64_t>((b.size() - copied) / 3));
            const Model model{a, b, *matrix, shape.window};
            auto created =
                ScoreEngine::Create(a, b, *matrix, static_cast<std::uint32_t>(shape.window));
            // Create gives either an engine or a message that says why it could not.
            ASSERT_TRUE(created.engine) << created.message;
            const ScoreEngine& engine = *created.engine;
            const double longer = static_cast<double>(std::max(a.size(), b.size()));
            struct View {
                ViewRegion region;
                std::uint32_t width, height;
            };
            // The views are: one cell a pixel over the whole plot, shifted and negative origins,
            // 0.37 cells a pixel magnified, 2.5 and 7.3 cells a pixel zoomed out, and two views
            // wide enough to pass the plot's far edges.
            const View views[] = {
                {{0, 0, 1},
                 static_cast<std::uint32_t>(a.size()),
                 static_cast<std::uint32_t>(b.size())},
                {{-3.25, 2.5, 1}, 20, 30},
                {{0.3, -1.7, 0.37}, 41, 29},
                {{-0.5, 0, 2.5}, 60, 45},
                {{1.2, 3.9, 7.3}, 17, 13},
                {{0, 0, longer / 5}, 5, 5},
                {{-2, -2, longer / 3 + 1}, 4, 4},
            };
            for (const View& view : views) {
                const std::vector<std::int32_t> expected =
                    model.View(view.region, view.width, view.height);
                // Every kernel, with one thread and with three, must give exactly the model's
                // pixels.
                for (const ScoreKernel kernel : Kernels()) {
                    for (const unsigned threads : {1U, 3U}) {
                        SCOPED_TRACE(testing::Message()
                                     << matrix->name() << " " << a.size() << "x" << b.size()
                                     << " W=" << shape.window << " view " << view.region.left << ","
                                     << view.region.top << " x" << view.region.cells_per_pixel
                                     << " " << dotplot::KernelName(kernel) << " threads "
                                     << threads);
                        // The progress callback is left empty; the kernel and thread count come
                        // next.
                        const auto raster = engine.Compute(view.region, view.width, view.height, {},
                                                           kernel, threads);
                        ASSERT_TRUE(raster);
                        ASSERT_EQ(raster->scores, expected);
                    }
                }
            }
            // CellScore is checked against the model on a sample of cells: every other column of
            // every third row.
            for (std::size_t y = 0; y < b.size(); y += 3)
                for (std::size_t x = 0; x < a.size(); x += 2)
                    ASSERT_EQ(
                        engine.CellScore(static_cast<std::uint32_t>(x),
                                         static_cast<std::uint32_t>(y)),
                        model.Cell(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)));
        }
    }
}

// Tiles are cut at pixel edges and taken by several threads; a view of a std::int64_t pair crosses
// many strips and bands.
TEST(ScoreEngine, LargeViewsAcrossTilesMatchThePortableTwin) {
    std::mt19937 random(7);
    const SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    const std::string a = RandomProtein(random, 9000);
    std::string b = RandomProtein(random, 5000);
    // 3000 residues of a copied into b make a long, high-scoring diagonal that crosses many tiles.
    std::copy_n(a.begin() + 100, 3000, b.begin() + 1000);
    const auto engine = std::move(*ScoreEngine::Create(a, b, blosum62, 10).engine);
    // The views are: the whole plot at 9 cells a pixel, which puts 9000 columns into 1000 pixels;
    // an exact view at a fractional origin; and a view from a negative origin at 13.7 cells a
    // pixel.
    for (const ViewRegion region :
         {ViewRegion{0, 0, 9.0}, ViewRegion{4000.5, 2000.25, 1.0}, ViewRegion{-10, 100, 13.7}}) {
        // The portable kernel on one thread is the reference that every kernel on four threads
        // must equal.
        const auto portable = engine.Compute(region, 1000, 600, {}, ScoreKernel::Portable, 1);
        for (const ScoreKernel kernel : Kernels()) {
            const auto fast = engine.Compute(region, 1000, 600, {}, kernel, 4);
            ASSERT_TRUE(fast);
            EXPECT_EQ(fast->scores, portable->scores) << dotplot::KernelName(kernel);
        }
    }
    // Spot checks against single cells, magnified.
    const auto magnified = engine.Compute({5000, 3000, 0.5}, 40, 40, {}, ScoreKernel::Best, 2);
    // At 0.5 cells a pixel each cell spans 2 by 2 pixels, so pixel (p, 39 - p) shows cell (5000 +
    // p / 2, 3000 + (39 - p) / 2); for p = 0 that is cell (5000, 3019).
    for (std::uint32_t p = 0; p < 40; ++p)
        EXPECT_EQ(magnified->at(p, 39 - p), engine.CellScore(5000 + p / 2, 3000 + (39 - p) / 2));
}

TEST(ScoreEngine, ProgressAndCancel) {
    std::mt19937 random(3);
    const SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    const std::string a = RandomProtein(random, 3000);
    const auto engine = std::move(*ScoreEngine::Create(a, a, blosum62, 10).engine);
    std::uint64_t last_done = 0;
    std::uint64_t last_total = 0;
    // No kernel or thread count is given here; the callback keeps the last values it is told and
    // returns true so the work goes on.
    const auto told =
        engine.Compute({0, 0, 3}, 1000, 1000, [&](std::uint64_t done, std::uint64_t total) {
            last_done = done;
            last_total = total;
            return true;
        });
    ASSERT_TRUE(told);
    // At 3 cells a pixel the 1000 by 1000 view covers all 3000 by 3000 cells, so the last report
    // is 9,000,000 of 9,000,000.
    EXPECT_EQ(last_done, 3000U * 3000U);
    EXPECT_EQ(last_total, 3000U * 3000U);
    // A callback that returns false cancels the work, and Compute then gives no raster.
    EXPECT_FALSE(
        engine.Compute({0, 0, 3}, 1000, 1000, [](std::uint64_t, std::uint64_t) { return false; }));
}

// A window must be 1 to 1000 pairs long, and short enough that its length times the matrix's
// highest score stays within 32000.
TEST(ScoreEngine, RefusesWindowsItCannotSum) {
    const SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    EXPECT_EQ(ScoreEngine::Create("AC", "AC", blosum62, 0).message,
              "the window must be from 1 to 1000 pairs");
    EXPECT_FALSE(ScoreEngine::Create("AC", "AC", blosum62, 1001).engine);
    EXPECT_TRUE(ScoreEngine::Create("AC", "AC", blosum62, 1000).engine);
    // A one-letter matrix whose only score is 1000: 32 pairs reach exactly 32000 and are allowed,
    // while 33 would reach 33000 and are refused.
    const auto large = dotplot::ParseMatrixText("  A\nA 1000\n", "large.mat");
    EXPECT_EQ(ScoreEngine::Create("A", "A", *large.matrix, 33).message,
              "a window of 33 pairs could score beyond 32000 with large.mat; the longest window "
              "for it is 32");
    EXPECT_TRUE(ScoreEngine::Create("A", "A", *large.matrix, 32).engine);
}

// The runs of cells at or above a threshold, against the model's cells, within rectangles
// that cut runs at every edge.
TEST(ScoreEngine, RunsAreTheMaximalDiagonalRunsOfSetCells) {
    std::mt19937 random(11);
    const SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    for (const std::size_t window : {1U, 4U, 10U}) {
        const std::string a = RandomProtein(random, 80);
        std::string b = RandomProtein(random, 61);
        // A 40-residue copy makes sure long runs above the higher thresholds occur.
        std::copy_n(a.begin() + 5, 40, b.begin() + 10);
        const Model model{a, b, blosum62, window};
        const auto engine = std::move(
            *ScoreEngine::Create(a, b, blosum62, static_cast<std::uint32_t>(window)).engine);
        // A negative threshold sets most scored cells, while 30 sets only a few.
        for (const std::int32_t threshold : {-5, 0, 12, 30}) {
            struct Rect {
                std::uint32_t x0, y0, x1, y1;
            };
            // The rectangles are the whole plot, an inner rectangle, one column and one row, so
            // runs are cut at every edge.
            for (const Rect rect : {Rect{0, 0, 80, 61}, Rect{7, 3, 50, 44}, Rect{30, 0, 31, 61},
                                    Rect{0, 20, 80, 21}}) {
                const auto [x0, y0, x1, y1] = rect;
                SCOPED_TRACE(testing::Message() << "W=" << window << " T=" << threshold << " rect "
                                                << x0 << "," << y0 << "-" << x1 << "," << y1);
                std::vector<dotplot::ScoredRun> runs;
                engine.ScanRuns(threshold, x0, y0, x1, y1,
                                [&](const dotplot::ScoredRun& run) { runs.push_back(run); });
                // A cell is set when it lies in the rectangle, has a score and reaches the
                // threshold; anything outside, including an x or y of -1, is unset.
                const auto set = [&](std::int64_t x, std::int64_t y) {
                    return x >= rect.x0 && y >= rect.y0 && x < rect.x1 && y < rect.y1 &&
                           model.Cell(x, y) != kNoScore && model.Cell(x, y) >= threshold;
                };
                std::vector<dotplot::ScoredRun> expected;
                for (std::int64_t y = y0; y < y1; ++y) {
                    for (std::int64_t x = x0; x < x1; ++x) {
                        // A run starts only at a set cell whose diagonal predecessor is unset, so
                        // each maximal run is found just once.
                        if (!set(x, y) || set(x - 1, y - 1)) continue;
                        dotplot::ScoredRun run{static_cast<std::uint32_t>(x),
                                               static_cast<std::uint32_t>(y), 0, kNoScore};
                        // The run grows while the next diagonal cell is set, and its score is the
                        // highest along it.
                        while (set(x + run.length, y + run.length)) {
                            run.score =
                                std::max(run.score, model.Cell(x + run.length, y + run.length));
                            ++run.length;
                        }
                        expected.push_back(run);
                    }
                }
                // ScanRuns may report runs in any order; no two runs share a start, so sorting
                // both lists by y and then x makes them comparable.
                const auto order = [](const dotplot::ScoredRun& p, const dotplot::ScoredRun& q) {
                    return std::tie(p.y, p.x) < std::tie(q.y, q.x);
                };
                std::sort(runs.begin(), runs.end(), order);
                std::sort(expected.begin(), expected.end(), order);
                EXPECT_EQ(runs, expected);
            }
        }
    }
}

// A cut plot with a minimum run against the model's cells: a pixel is black where one of
// its cells scores at least the threshold on a run of at least the minimum, runs reaching
// beyond the view counted whole.
TEST(ScoreRaster, RunPixelsMatchTheModel) {
    std::mt19937 random(5);
    const SubstitutionMatrix blosum62 = *dotplot::BuiltInMatrix("blosum62");
    const std::string a = RandomProtein(random, 90);
    std::string b = RandomProtein(random, 70);
    std::copy_n(a.begin() + 20, 30, b.begin() + 5);
    const std::size_t window = 5;
    const Model model{a, b, blosum62, window};
    const auto engine = std::move(*ScoreEngine::Create(a, b, blosum62, 5).engine);
    // Unlike the rectangle test above, set looks at the whole 90 by 70 plot, not only the view.
    const auto set = [&](std::int64_t x, std::int64_t y, std::int32_t threshold) {
        if (x < 0 || y < 0 || x >= 90 || y >= 70) return false;
        const std::int32_t score = model.Cell(x, y);
        return score != kNoScore && score >= threshold;
    };
    // The length of the whole diagonal run through (x, y), counted backwards and forwards to the
    // first unset cell, so a run that reaches past the view's edge counts at its full length.
    const auto run_length = [&](std::int64_t x, std::int64_t y, std::int32_t threshold) {
        std::int64_t length = 1;
        for (std::int64_t k = 1; set(x - k, y - k, threshold); ++k) ++length;
        for (std::int64_t k = 1; set(x + k, y + k, threshold); ++k) ++length;
        return length;
    };
    struct View {
        ViewRegion region;
        std::uint32_t width, height;
    };
    for (const View& view : {View{{0, 0, 1}, 90, 70}, View{{30.5, 10, 0.4}, 30, 25},
                             View{{-2, 3, 3.3}, 30, 22}, View{{12, 0, 1}, 9, 9}}) {
        for (const auto& [threshold, minimum_run] :
             std::vector<std::pair<std::int32_t, std::uint32_t>>{{8, 2}, {8, 9}, {15, 4}}) {
            const auto greys = dotplot::RunPixels(engine, view.region, view.width, view.height,
                                                  threshold, minimum_run);
            ASSERT_TRUE(greys);
            // EmptyView gives the number of cells each pixel column and row covers; a count of
            // zero marks a pixel beyond the plot.
            const ScoreRaster frame = engine.EmptyView(view.region, view.width, view.height);
            for (std::uint32_t py = 0; py < view.height; ++py) {
                const auto [y0, y1] =
                    Model::Covered(view.region.top, view.region.cells_per_pixel, py, b.size());
                for (std::uint32_t px = 0; px < view.width; ++px) {
                    const auto [x0, x1] =
                        Model::Covered(view.region.left, view.region.cells_per_pixel, px, a.size());
                    bool black = false;
                    for (std::int64_t y = y0; y < y1; ++y)
                        for (std::int64_t x = x0; x < x1; ++x)
                            black =
                                black || (set(x, y, threshold) &&
                                          run_length(x, y, threshold) >= std::int64_t{minimum_run});
                    // A pixel beyond the plot takes the outside grey, whether or not it would be
                    // black.
                    const bool outside = frame.column_cells[px] == 0 || frame.row_cells[py] == 0;
                    const std::uint8_t want =
                        outside ? dotplot::kOutsideGrey : (black ? 0 : dotplot::kEmptyGrey);
                    ASSERT_EQ((*greys)[std::size_t{py} * view.width + px], want)
                        << px << "," << py << " T=" << threshold << " K=" << minimum_run;
                }
            }
        }
    }
}

TEST(ScoreRaster, RampAndLegend) {
    ScoreRaster raster;
    raster.width = 12;
    raster.height = 1;
    // Two pixels have no score, so the histogram counts 10 scored ones, lowest 1 and highest 10.
    raster.scores = {kNoScore, kNoScore, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    raster.column_cells.assign(12, 1);
    raster.row_cells.assign(1, 1);
    const dotplot::ScoreHistogram histogram = dotplot::HistogramOf(raster);
    EXPECT_EQ(histogram.scored, 10U);
    EXPECT_EQ(histogram.lowest, 1);
    EXPECT_EQ(histogram.highest, 10);
    const dotplot::ScoreRamp ramp = dotplot::DefaultRamp(histogram);
    EXPECT_EQ(ramp, (dotplot::ScoreRamp{9, 10}));
    const dotplot::ScoreRamp wide{0, 10};
    // A score at or below the ramp's low end is white (255), a score at its high end is black (0),
    // and the midpoint 5 gives 128; a pixel with no score is white too.
    EXPECT_EQ(dotplot::RampGrey(0, wide), 255);
    EXPECT_EQ(dotplot::RampGrey(-4, wide), 255);
    EXPECT_EQ(dotplot::RampGrey(5, wide), 128);
    EXPECT_EQ(dotplot::RampGrey(10, wide), 0);
    EXPECT_EQ(dotplot::RampGrey(kNoScore, wide), 255);
    const auto greys = dotplot::ShadeScores(raster, wide);
    EXPECT_EQ(greys[0], 255);
    EXPECT_EQ(greys[11], 0);
    raster.column_cells[11] = 0;  // beyond the plot
    EXPECT_EQ(dotplot::ShadeScores(raster, wide)[11], dotplot::kOutsideGrey);
    // Pixel 10 scores 9, so a threshold of 9 makes it black and a threshold of 10 leaves it white.
    EXPECT_EQ(dotplot::ThresholdScores(raster, 9)[10], 0);
    EXPECT_EQ(dotplot::ThresholdScores(raster, 10)[10], 255);

    // A ramp from 0 to 10 gets three legend shades (white, its middle and black), while a ramp
    // from 3 to 4 gets only two.
    const std::vector<dotplot::LegendShade> legend = dotplot::RampLegend(wide);
    ASSERT_EQ(legend.size(), 3U);
    EXPECT_EQ(legend[0], (dotplot::LegendShade{dotplot::Rgb::Grey(255), "white: score 0 or less"}));
    EXPECT_EQ(legend[1], (dotplot::LegendShade{dotplot::Rgb::Grey(128), "5"}));
    EXPECT_EQ(legend[2], (dotplot::LegendShade{dotplot::Rgb::Grey(0), "black: 10 or more"}));
    EXPECT_EQ(dotplot::RampLegend({3, 4}).size(), 2U);
    // An empty histogram still gives a ramp of 0 to 1.
    EXPECT_EQ(dotplot::DefaultRamp({}), (dotplot::ScoreRamp{0, 1}));
    EXPECT_EQ(dotplot::NoScoreNote(10), "no cell has a score: no window of 10 pairs fits");
    EXPECT_EQ(dotplot::ThresholdLegend(25, 4)[0].meaning,
              "black: a cell scoring 25 or more on a run of 4 or more");
    // With no threshold the note says the plot is shaded by score; with a threshold it gives the
    // threshold and the minimum run instead.
    EXPECT_EQ(dotplot::ScoringNote("BLOSUM62", 10, std::nullopt, 1),
              "BLOSUM62, window 10, shaded by score");
    EXPECT_EQ(dotplot::ScoringNote("my.mat", 7, -3, 5),
              "my.mat, window 7, threshold -3, minimum run 5");
}

}  // namespace
