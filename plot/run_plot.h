// SPDX-License-Identifier: MIT
// A plot whose exact content is the diagonal runs of two sequences (word_runs.h) rather than
// their cells: each view is drawn from the runs at its own resolution, so it is exact at every
// zoom and for any length, and costs memory for the runs alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_export.h"
#include "raster.h"
#include "runs_table.h"
#include "view_region.h"
#include "word_runs.h"

namespace dotplot {

struct RunPlot {
    std::uint64_t length1 = 0;  // residues along the horizontal axis, one cell each
    std::uint64_t length2 = 0;
    std::uint32_t minimum_run = 2;  // the runs are those of at least this many pairs
    bool forward = true;            // the strands compared
    bool reverse = false;
    std::vector<WordRun> runs;  // sorted by RunBefore

    // The cells on the runs of one strand, or of both where `strand` is empty; a cell on a
    // run of either strand counts once for each.
    [[nodiscard]] std::uint64_t CellCount(std::optional<Strand> strand = std::nullopt) const;
    [[nodiscard]] std::uint64_t RunCount(Strand strand) const;
};

// Counts the runs' cells under each pixel, with the raster's own rules (CountCells): zoomed
// out every cell counts in the pixel its middle falls in, zoomed in a cell covers every pixel
// whose middle falls in it. Only the runs of `strand`, where given. A cell on runs of both
// strands counts twice; the counts are capped at the cells a pixel covers.
[[nodiscard]] CountRaster CountRunCells(const RunPlot& plot, const ViewRegion& region,
                                        std::uint32_t width, std::uint32_t height,
                                        std::optional<Strand> strand = std::nullopt);

// A view of the runs as a picture, as MakePlotPicture makes one of cells.
[[nodiscard]] PlotPicture MakeRunPlotPicture(const RunPlot& plot, const ViewRegion& region,
                                             std::uint32_t width, std::uint32_t height,
                                             PictureContent base = {});

// The plot area of an export of the whole plot whose longer side is `longer_side` pixels.
[[nodiscard]] PixelSize RunExportSize(const RunPlot& plot, std::uint32_t longer_side);

// A run as a line of the runs table: positions from 1, both ends included; a run on the
// reverse strand runs backwards along sequence 2, start2 > end2.
[[nodiscard]] RunRecord RunRecordOf(const WordRun& run);
// The plot's runs as the runs table, in the table's order.
[[nodiscard]] RunsTable RunsTableOf(const RunPlot& plot, std::string name1, std::string name2);

// What the identity plot of two sequences would be like, told from their letters' counts
// before any cell is set.
struct IdentityPlotForecast {
    std::uint64_t cells = 0;  // the cells that would be set, exactly
    double pair_chance = 0;   // the share of all cells
    double pixels_set = 0;    // the expected share of the picture's pixels set
    double seconds = 0;       // about how long the plot would take
    std::uint32_t suggested_minimum_run = 2;
};
[[nodiscard]] IdentityPlotForecast ForecastIdentityPlot(std::string_view residues1,
                                                        std::string_view residues2,
                                                        std::uint32_t picture_side);

// Plots above this many cells take longer than a user waits for without a word, a few
// seconds on this machine's figures (ComputeSequencePlot sets about 5.5e7 cells a second:
// 1.75 s for two 40,000-residue proteins, sequence_bench).
inline constexpr double kCellsPerSecond = 5.5e7;
inline constexpr double kLongestWaitSeconds = 4;
// A picture with more of its pixels set than this shows little but its own grey.
inline constexpr double kDensePixelShare = 0.5;

// The refusal of an identity plot that would take too long, naming `option` as the way to a
// minimum run ("--min-run" on the command line, the box in the window); empty where it is
// quick enough.
[[nodiscard]] std::string SlowIdentityPlotRefusal(const IdentityPlotForecast& forecast,
                                                  std::string_view option);
// The note for an identity plot that is quick but dense at its size; empty otherwise.
[[nodiscard]] std::string DenseIdentityPlotNote(const IdentityPlotForecast& forecast,
                                                std::string_view option);

}  // namespace dotplot
