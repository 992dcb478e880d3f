// SPDX-License-Identifier: MIT
// A plot whose exact content is the diagonal runs of two sequences (word_runs.h) rather than
// their cells: each view is drawn from the runs at its own resolution, so it is exact at every
// zoom and for any length, and costs memory for the runs alone.
#pragma once

#include <cstdint>
#include <functional>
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
    // The runs' indexes ordered by strand, then diagonal (x - y forward, x + y reverse),
    // then x: where the run through a cell is found. Filled by IndexRuns.
    std::vector<std::uint32_t> by_diagonal;

    // The cells on the runs of one strand, or of both where `strand` is empty; a cell on a
    // run of either strand counts once for each.
    [[nodiscard]] std::uint64_t CellCount(std::optional<Strand> strand = std::nullopt) const;
    [[nodiscard]] std::uint64_t RunCount(Strand strand) const;
};

// Builds `plot.by_diagonal` for the runs it holds.
void IndexRuns(RunPlot& plot);

// The plot's runs of at least `minimum_run` (not below the plot's own), indexed: a larger
// minimum run filters the runs found without a new search.
[[nodiscard]] RunPlot RunPlotOfAtLeast(const RunPlot& plot, std::uint32_t minimum_run);

// The runs through cell (x, y): at most one a strand, forward first. Needs the index.
[[nodiscard]] std::vector<WordRun> RunsThrough(const RunPlot& plot, std::uint32_t x,
                                               std::uint32_t y);

// What the status bar says of cell (x, y): its positions (with their residues where known,
// one character a position) and the runs through it — "p1 = 13 A, p2 = 23 A: run of 25 from
// (11,21) to (35,45), p1 − p2 = −10", a reverse-strand one "reverse-strand run of 25 from
// (11,45) to (35,21), p1 + p2 = 56" — or, where none passes, whether the residues pair.
[[nodiscard]] std::string DescribeRunCell(const RunPlot& plot, std::uint32_t x, std::uint32_t y,
                                          std::string_view residues1 = {},
                                          std::string_view residues2 = {});

// The plot's summary for the status bar: "330,000 × 330,000 positions, 43 runs of at least
// 20 (21 forward, 22 on the reverse strand), 61,225 cells", numbers through `format`.
[[nodiscard]] std::string DescribeRunPlot(const RunPlot& plot,
                                          const std::function<std::string(std::uint64_t)>& format);

// Counts the runs' cells under each pixel, with the raster's own rules (CountCells): zoomed
// out every cell counts in the pixel its middle falls in, zoomed in a cell covers every pixel
// whose middle falls in it. Only the runs of `strand`, where given. A cell on runs of both
// strands counts twice; the counts are capped at the cells a pixel covers.
[[nodiscard]] CountRaster CountRunCells(const RunPlot& plot, const ViewRegion& region,
                                        std::uint32_t width, std::uint32_t height,
                                        std::optional<Strand> strand = std::nullopt);

// The legend's line on what the runs are and, where both strands are drawn, which is which
// ("runs of at least 20 on both strands: forward runs fall to the right, reverse-strand
// runs rise to the right").
[[nodiscard]] std::string RunLegendNote(const RunPlot& plot);

// What the colours of a plot of runs stand for, the legend's row of strands: forward black,
// reverse-strand blue and a pixel holding both vermillion (raster.h) where both strands are
// compared; the reverse strand's blue alone where only it is; nothing for the forward strand
// alone, drawn in the greys of any identity plot.
[[nodiscard]] std::vector<LegendShade> StrandLegend(const RunPlot& plot);

// `base` with what a picture of the runs adds to the legend: StrandLegend's row and
// RunLegendNote. A window lays its plot area out for it, so that every row fits.
[[nodiscard]] PictureContent WithRunLegend(const RunPlot& plot, PictureContent base);

// A view of the runs as a picture, as MakePlotPicture makes one of cells, in the strands'
// colours, its legend as WithRunLegend has it.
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
// The runs of two sequences, each run named by the records it lies on.
[[nodiscard]] RunsTable RunsTableOf(const RunPlot& plot, const Sequence& sequence1,
                                    const Sequence& sequence2);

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
// seconds: ComputeSequencePlot sets about 7e7 cells a second on a busy machine (two random
// 20,000-letter DNA sequences, 1e8 cells, 1.45 s as a whole vexaron-plot export under a load
// of 40 on 8 cores; sequence_bench gives 2.8e8 a second on an idle one), so the estimate errs
// towards telling too early rather than leaving the user waiting.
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
