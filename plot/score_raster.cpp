// SPDX-License-Identifier: MIT
#include "score_raster.h"

#include <algorithm>
#include <cmath>

#include "raster.h"

namespace dotplot {

namespace {

// A pixel lies beyond the plot when its column or its row covers no cells, which is what the zero
// counts in column_cells and row_cells mark.
bool Outside(const ScoreRaster& raster, std::uint32_t x, std::uint32_t y) {
    return raster.column_cells[x] == 0 || raster.row_cells[y] == 0;
}

}  // namespace

// Two passes. The first finds the lowest and highest scores and counts the scored pixels. The
// second tallies each score into a vector sized to that span. For example, scores 3, 5, kNoScore
// and 5 give lowest 3, highest 5, scored 3 and counts {1, 0, 2}.
ScoreHistogram HistogramOf(const ScoreRaster& raster) {
    ScoreHistogram histogram;
    std::int32_t lowest = std::numeric_limits<std::int32_t>::max();
    std::int32_t highest = std::numeric_limits<std::int32_t>::min();
    for (const std::int32_t score : raster.scores) {
        if (score == kNoScore) continue;
        lowest = std::min(lowest, score);
        highest = std::max(highest, score);
        ++histogram.scored;
    }
    // With no scored pixel the defaults stay: highest -1 below lowest 0 and no counts, so empty()
    // holds.
    if (histogram.scored == 0) return histogram;
    histogram.lowest = lowest;
    histogram.highest = highest;
    histogram.counts.assign(static_cast<std::size_t>(highest - lowest) + 1, 0);
    for (const std::int32_t score : raster.scores)
        if (score != kNoScore) ++histogram.counts[static_cast<std::size_t>(score - lowest)];
    return histogram;
}

// An empty histogram still gets a usable ramp, with black above white.
ScoreRamp DefaultRamp(const ScoreHistogram& histogram) {
    if (histogram.empty()) return {0, 1};
    // The number of scored pixels that must be at or below white. For 25 scored pixels this is
    // ceil(22.5) = 23, and white becomes the first score whose running count reaches 23.
    const auto wanted = static_cast<std::uint64_t>(
        std::ceil(kRampWhiteQuantile * static_cast<double>(histogram.scored)));
    std::uint64_t seen = 0;
    std::int32_t white = histogram.highest;
    for (std::size_t index = 0; index < histogram.counts.size(); ++index) {
        seen += histogram.counts[index];
        if (seen >= wanted) {
            white = histogram.lowest + static_cast<std::int32_t>(index);
            break;
        }
    }
    // Black stays above white even when the quantile lands on the highest score. If every pixel
    // scores 7, white is 7 and black 8, so RampGrey never divides by zero.
    const std::int32_t black = std::max(histogram.highest, white + 1);
    return {white, black};
}

std::uint8_t RampGrey(std::int32_t score, const ScoreRamp& ramp) {
    // Pixels without a score fall in with the lowest scores and show the empty grey.
    if (score == kNoScore || score <= ramp.white) return kEmptyGrey;
    if (score >= ramp.black) return 0;
    // A straight line between the ends: with white 0 and black 10, a score of 5 has share 0.5 and
    // shows lround(127.5) = 128.
    const double share = static_cast<double>(score - ramp.white) / (ramp.black - ramp.white);
    return static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - share)));
}

// Outside is tested first, so a pixel beyond the plot gets kOutsideGrey whatever score it holds.
std::vector<std::uint8_t> ShadeScores(const ScoreRaster& raster, const ScoreRamp& ramp) {
    std::vector<std::uint8_t> greys(raster.scores.size(), kEmptyGrey);
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        for (std::uint32_t x = 0; x < raster.width; ++x) {
            const std::size_t index = std::size_t{y} * raster.width + x;
            greys[index] =
                Outside(raster, x, y) ? kOutsideGrey : RampGrey(raster.scores[index], ramp);
        }
    }
    return greys;
}

std::vector<std::uint8_t> ThresholdScores(const ScoreRaster& raster, std::int32_t threshold) {
    std::vector<std::uint8_t> greys(raster.scores.size(), kEmptyGrey);
    for (std::uint32_t y = 0; y < raster.height; ++y) {
        for (std::uint32_t x = 0; x < raster.width; ++x) {
            const std::size_t index = std::size_t{y} * raster.width + x;
            const std::int32_t score = raster.scores[index];
            // kNoScore is excluded by itself, so no threshold can blacken a pixel without a score.
            if (Outside(raster, x, y))
                greys[index] = kOutsideGrey;
            else if (score != kNoScore && score >= threshold)
                greys[index] = 0;
        }
    }
    return greys;
}

std::optional<std::vector<std::uint8_t>> RunPixels(const ScoreEngine& engine,
                                                   const ViewRegion& region, std::uint32_t width,
                                                   std::uint32_t height, std::int32_t threshold,
                                                   std::uint32_t minimum_run,
                                                   const ScoreProgress& progress) {
    // White inside the plot, tinted beyond it, as the other views of the same region.
    std::vector<std::uint8_t> greys =
        ThresholdScores(engine.EmptyView(region, width, height), threshold);
    // The cells of the view, and K - 1 more each way: a cell on a run of K lies on K set
    // cells in a row within K - 1 cells of it, so runs cut at this rectangle's edges are long
    // enough exactly where the whole run is.
    const AxisMap columns = MapAxis(region.left, region.cells_per_pixel, width, engine.width());
    const AxisMap rows = MapAxis(region.top, region.cells_per_pixel, height, engine.height());
    // When the view covers no cell on either axis, the tinted blank view is the answer and no scan
    // runs.
    if (columns.end_cell <= columns.first_cell || rows.end_cell <= rows.first_cell) return greys;
    // The range is widened by minimum_run on each side and clamped to [0, cells). For example,
    // first_cell 3 with minimum_run 5 gives 0, and end_cell 98 with minimum_run 5 and 100 cells
    // gives 100.
    const auto widen = [&](const AxisMap& map, std::uint32_t cells) {
        return std::pair<std::uint32_t, std::uint32_t>{
            map.first_cell - std::min(map.first_cell, minimum_run),
            static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{map.end_cell} + minimum_run, cells))};
    };
    const auto [x0, x1] = widen(columns, engine.width());
    const auto [y0, y1] = widen(rows, engine.height());
    const bool completed = engine.ScanRuns(
        threshold, x0, y0, x1, y1,
        [&](const ScoredRun& run) {
            // Runs shorter than minimum_run are dropped. With minimum_run 0 or 1, every run
            // paints.
            if (run.length < minimum_run) return;
            for (std::uint32_t step = 0; step < run.length; ++step) {
                const std::uint32_t x = run.x + step;
                const std::uint32_t y = run.y + step;
                // Cells of a run that lie in the widened margin only lengthen the run. They are
                // not in the view and paint nothing.
                if (x < columns.first_cell || x >= columns.end_cell || y < rows.first_cell ||
                    y >= rows.end_cell)
                    continue;
                // AxisMap's pixel ranges are indexed from the view's first cell. Each cell
                // blackens its block [first_pixel, end_pixel) on both axes, and several cells may
                // blacken the same pixel.
                const std::size_t column = x - columns.first_cell;
                const std::size_t row = y - rows.first_cell;
                for (std::uint32_t py = rows.first_pixel[row]; py < rows.end_pixel[row]; ++py)
                    for (std::uint32_t px = columns.first_pixel[column];
                         px < columns.end_pixel[column]; ++px)
                        greys[std::size_t{py} * width + px] = 0;
            }
        },
        progress);
    // A stopped scan throws away the partly painted pixels instead of returning them.
    if (!completed) return std::nullopt;
    return greys;
}

std::vector<LegendShade> RampLegend(const ScoreRamp& ramp) {
    std::vector<LegendShade> shades;
    shades.push_back(
        {Rgb::Grey(kEmptyGrey), "white: score " + std::to_string(ramp.white) + " or less"});
    // The middle shade appears only when at least one whole score lies strictly between white and
    // black. White 2 and black 9 give a middle of 2 + 7 / 2 = 5.
    if (ramp.black - ramp.white >= 2) {
        const std::int32_t middle = ramp.white + (ramp.black - ramp.white) / 2;
        shades.push_back({Rgb::Grey(RampGrey(middle, ramp)), std::to_string(middle)});
    }
    shades.push_back({Rgb::Grey(0), "black: " + std::to_string(ramp.black) + " or more"});
    return shades;
}

std::string NoScoreNote(std::uint32_t window) {
    return "no cell has a score: no window of " + std::to_string(window) + " pairs fits";
}

std::vector<LegendShade> ThresholdLegend(std::int32_t threshold, std::uint32_t minimum_run) {
    std::string meaning = "black: a cell scoring " + std::to_string(threshold) + " or more";
    // A run of one cell is any cell at the threshold, so the run clause is said only above 1.
    if (minimum_run > 1) meaning += " on a run of " + std::to_string(minimum_run) + " or more";
    return {{Rgb::Grey(0), meaning}};
}

std::string ScoringNote(const std::string& matrix_name, std::uint32_t window,
                        std::optional<std::int32_t> threshold, std::uint32_t minimum_run) {
    // With threshold 25 and minimum run 3, matrix M and window 12, the note reads "M, window 12,
    // threshold 25, minimum run 3". Without a threshold it ends ", shaded by score".
    std::string note = matrix_name + ", window " + std::to_string(window);
    if (threshold) {
        note += ", threshold " + std::to_string(*threshold);
        if (minimum_run > 1) note += ", minimum run " + std::to_string(minimum_run);
    } else {
        note += ", shaded by score";
    }
    return note;
}

}  // namespace dotplot
