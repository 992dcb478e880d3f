// SPDX-License-Identifier: MIT
// A similarity plot's view as grey pixels: shaded by score along a grey ramp (darker is
// higher), or cut at a threshold, black where a cell scores at least the threshold, and
// with a minimum run only where such cells lie on a diagonal run of at least that many;
// and what the legend says of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picture_layout.h"
#include "score_engine.h"

namespace dotplot {

// The scores shown white and black; the greys in between follow the score in a straight
// line. Scores at or below `white` are white, at or above `black` black.
struct ScoreRamp {
    std::int32_t white = 0;
    std::int32_t black = 1;

    friend bool operator==(const ScoreRamp&, const ScoreRamp&) = default;
};

// The share of a view's scored pixels left white by the ramp a view starts with: the tenth
// that scores highest shows, as the field's plots show a diagonal out of the noise.
inline constexpr double kRampWhiteQuantile = 0.9;

// The view's scores from lowest to highest with how many pixels have each, for the window's
// histogram and the ramp.
struct ScoreHistogram {
    std::int32_t lowest = 0;
    std::int32_t highest = -1;          // below lowest where no pixel has a score
    std::vector<std::uint64_t> counts;  // counts[s - lowest]
    std::uint64_t scored = 0;           // pixels with a score

    [[nodiscard]] bool empty() const { return scored == 0; }
};
[[nodiscard]] ScoreHistogram HistogramOf(const ScoreRaster& raster);

// The ramp a view starts with: white at kRampWhiteQuantile of its scores, black at its
// highest score (one above white where they meet).
[[nodiscard]] ScoreRamp DefaultRamp(const ScoreHistogram& histogram);

// The grey a score shows along the ramp.
[[nodiscard]] std::uint8_t RampGrey(std::int32_t score, const ScoreRamp& ramp);

// Greys, row-major: along the ramp, white where a pixel has no score, kOutsideGrey beyond
// the plot's edges.
[[nodiscard]] std::vector<std::uint8_t> ShadeScores(const ScoreRaster& raster,
                                                    const ScoreRamp& ramp);

// Greys, row-major: black where a pixel covers a cell scoring `threshold` or more.
[[nodiscard]] std::vector<std::uint8_t> ThresholdScores(const ScoreRaster& raster,
                                                        std::int32_t threshold);

// Greys of the view `region` at `width` x `height` pixels: black where a pixel covers a
// cell scoring `threshold` or more on a diagonal run of at least `minimum_run` such cells.
// Nothing where the progress stopped it.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> RunPixels(
    const ScoreEngine& engine, const ViewRegion& region, std::uint32_t width, std::uint32_t height,
    std::int32_t threshold, std::uint32_t minimum_run, const ScoreProgress& progress = {});

// The legend's shades: the ramp's white, middle and black with their scores.
[[nodiscard]] std::vector<LegendShade> RampLegend(const ScoreRamp& ramp);
// What the legend says where no cell has a score: the sequences are shorter than a window.
[[nodiscard]] std::string NoScoreNote(std::uint32_t window);
// The legend's shade of a thresholded plot.
[[nodiscard]] std::vector<LegendShade> ThresholdLegend(std::int32_t threshold,
                                                       std::uint32_t minimum_run);
// The legend's line that names how the plot is scored: "BLOSUM62, window 10" and, where
// cut, "threshold 30" and the minimum run.
[[nodiscard]] std::string ScoringNote(const std::string& matrix_name, std::uint32_t window,
                                      std::optional<std::int32_t> threshold,
                                      std::uint32_t minimum_run);

}  // namespace dotplot
