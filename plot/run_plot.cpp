// SPDX-License-Identifier: MIT
#include "run_plot.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "picture_layout.h"

namespace dotplot {

namespace {

// One axis of a view as the raster maps it: the cells [first, end) in view and the pixels
// they count in.
class AxisPixels {
  public:
    AxisPixels(double origin, double cells_per_pixel, std::uint32_t pixels, std::uint64_t cells)
        : origin_(origin), cells_per_pixel_(cells_per_pixel), pixels_(pixels) {
        if (pixels == 0 || cells == 0) return;
        const auto total = static_cast<double>(cells);
        // Zoomed in when a cell spans at least one pixel: each pixel then shows one cell, and a
        // cell may cover a block of pixels. Zoomed out, each cell counts in exactly one pixel.
        // Both axes of a raster are built with the same cells_per_pixel, so they are zoomed in or
        // out together.
        zoomed_in_ = cells_per_pixel <= 1;
        if (zoomed_in_) {
            // Each pixel shows the cell under its middle.
            const double first = std::floor(origin + 0.5 * cells_per_pixel);
            // first is the cell under pixel 0's middle and last the cell under the last pixel's
            // middle. For example, origin 10, 0.25 cells a pixel and 8 pixels give floor(10.125) =
            // 10 and floor(11.875) = 11, so cells 10 and 11 are in view, 4 pixels each.
            const double last = std::floor(origin + (pixels - 0.5) * cells_per_pixel);
            // The view lies wholly before the plot or past its end: first_ and end_ stay 0, so
            // empty() holds.
            if (last < 0 || first >= total) return;
            first_ = static_cast<std::uint64_t>(std::max(first, 0.0));
            end_ = static_cast<std::uint64_t>(std::min(last + 1, total));
            // Each cell starts with first = pixels and end = 0, so the min and max below narrow
            // them to the pixels whose middles fall in the cell.
            first_pixel_.assign(end_ - first_, pixels);
            end_pixel_.assign(end_ - first_, 0);
            for (std::uint32_t pixel = 0; pixel < pixels; ++pixel) {
                const double cell = std::floor(origin + (pixel + 0.5) * cells_per_pixel);
                if (cell < static_cast<double>(first_) || cell >= static_cast<double>(end_))
                    continue;
                const auto index = static_cast<std::size_t>(cell) - first_;
                first_pixel_[index] = std::min(first_pixel_[index], pixel);
                end_pixel_[index] = std::max(end_pixel_[index], pixel + 1);
            }
        } else {
            // Each cell counts in the pixel under its middle.
            const double first = std::ceil(origin - 0.5);
            const double end = std::ceil(origin + pixels * cells_per_pixel - 0.5);
            if (end <= 0 || first >= total) return;
            first_ = static_cast<std::uint64_t>(std::max(first, 0.0));
            end_ = static_cast<std::uint64_t>(std::min(end, total));
            // The first cell of each pixel: PixelOf rises with the cell, so a binary search
            // finds where it reaches each pixel.
            starts_.resize(std::size_t{pixels} + 1);
            for (std::uint32_t pixel = 0; pixel <= pixels; ++pixel) {
                std::uint64_t low = first_;
                std::uint64_t high = end_;
                while (low < high) {
                    const std::uint64_t middle = low + (high - low) / 2;
                    if (PixelOf(middle) < pixel) {
                        low = middle + 1;
                    } else {
                        high = middle;
                    }
                }
                starts_[pixel] = low;
            }
        }
    }

    // True when no cell is in view, including where the axis has no pixels or no cells.
    [[nodiscard]] bool empty() const { return end_ <= first_; }
    [[nodiscard]] std::uint64_t first() const { return first_; }
    [[nodiscard]] std::uint64_t end() const { return end_; }
    [[nodiscard]] bool zoomed_in() const { return zoomed_in_; }

    // Zoomed out: the pixel cell `cell` counts in, and the cells [PixelStart(p), PixelStart(p +
    // 1)) of pixel p.
    [[nodiscard]] std::uint32_t PixelOf(std::uint64_t cell) const {
        // The pixel holding the cell's middle, clamped to [0, pixels - 1] so that cells at the
        // edge of [first_, end_) stay on the raster.
        const double pixel =
            std::floor((static_cast<double>(cell) + 0.5 - origin_) / cells_per_pixel_);
        return static_cast<std::uint32_t>(std::clamp(pixel, 0.0, static_cast<double>(pixels_ - 1)));
    }
    // Valid for pixel in [0, pixels]; PixelStart(pixels) is end_.
    [[nodiscard]] std::uint64_t PixelStart(std::uint32_t pixel) const { return starts_[pixel]; }

    // Zoomed in: the pixels [first, end) a cell in view covers.
    [[nodiscard]] std::uint32_t FirstPixel(std::uint64_t cell) const {
        // The cell must lie in [first_, end_), since the vectors are indexed from first_.
        return first_pixel_[cell - first_];
    }
    [[nodiscard]] std::uint32_t EndPixel(std::uint64_t cell) const {
        return end_pixel_[cell - first_];
    }

    // How many cells each pixel covers, as CountRaster keeps them.
    [[nodiscard]] std::vector<std::uint32_t> CellsPerPixel() const {
        // Zoomed in, a pixel gets 1 where some cell covers it. Zoomed out, it gets the length of
        // its cell range, which is {2, 3, 2, 3} for the starts above. Counts are capped by the
        // product of these per axis.
        std::vector<std::uint32_t> cells(pixels_, 0);
        if (empty()) return cells;
        if (zoomed_in_) {
            for (std::size_t index = 0; index < first_pixel_.size(); ++index)
                for (std::uint32_t pixel = first_pixel_[index]; pixel < end_pixel_[index]; ++pixel)
                    cells[pixel] = 1;
        } else {
            for (std::uint32_t pixel = 0; pixel < pixels_; ++pixel)
                cells[pixel] = static_cast<std::uint32_t>(starts_[pixel + 1] - starts_[pixel]);
        }
        return cells;
    }

  private:
    double origin_;
    double cells_per_pixel_;
    std::uint32_t pixels_;
    bool zoomed_in_ = false;
    std::uint64_t first_ = 0;
    std::uint64_t end_ = 0;
    std::vector<std::uint64_t> starts_;  // zoomed out, pixels + 1 of them
    // Zoomed in only, indexed by cell - first_.
    std::vector<std::uint32_t> first_pixel_;
    std::vector<std::uint32_t> end_pixel_;
};

// The steps i of a run whose cells lie in view along both axes, [first, end).
struct StepRange {
    // An empty range has end <= first; the default is {0, 0}.
    std::uint64_t first = 0;
    std::uint64_t end = 0;
};

// Intersects the run's steps [0, length) with the steps that put x + i inside the columns in view
// and y + i (forward) or y - i (reverse) inside the rows in view. The bounds are signed because a
// view edge minus a start can be negative. Example: a forward run at (5, 20) of length 10, with
// columns [0, 100) and rows [22, 100), gives steps [2, 10).
StepRange StepsInView(const WordRun& run, const AxisPixels& columns, const AxisPixels& rows) {
    // Along x the run's cells are x + i; along y, y + i or y - i.
    const std::int64_t x = run.x;
    const std::int64_t y = run.y;
    std::int64_t first = std::max<std::int64_t>(0, static_cast<std::int64_t>(columns.first()) - x);
    std::int64_t end =
        std::min<std::int64_t>(run.length, static_cast<std::int64_t>(columns.end()) - x);
    if (run.strand == Strand::Forward) {
        first = std::max(first, static_cast<std::int64_t>(rows.first()) - y);
        end = std::min(end, static_cast<std::int64_t>(rows.end()) - y);
    } else {
        // Going down, y - i < rows.end needs i > y - rows.end, and y - i >= rows.first needs i <=
        // y - rows.first. So y = 20 with rows [0, 15) starts at step 6, where y - i = 14.
        first = std::max(first, y - (static_cast<std::int64_t>(rows.end()) - 1));
        end = std::min(end, y - static_cast<std::int64_t>(rows.first()) + 1);
    }
    if (end <= first) return {};
    return {static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(end)};
}

// Adds the run's in-view cells to counts, a row-major raster with `width` pixels a line. Only the
// columns' mode is tested, because the rows share it.
void CountRun(const WordRun& run, const AxisPixels& columns, const AxisPixels& rows,
              std::uint32_t width, std::uint32_t* counts) {
    const StepRange steps = StepsInView(run, columns, rows);
    if (steps.end <= steps.first) return;
    const bool forward = run.strand == Strand::Forward;
    if (columns.zoomed_in()) {
        // A few cells at most per pixel row, each covering a block of pixels.
        for (std::uint64_t step = steps.first; step < steps.end; ++step) {
            const std::uint64_t x = run.x + step;
            const std::uint64_t y = forward ? run.y + step : run.y - step;
            for (std::uint32_t py = rows.FirstPixel(y); py < rows.EndPixel(y); ++py)
                for (std::uint32_t px = columns.FirstPixel(x); px < columns.EndPixel(x); ++px)
                    ++counts[std::size_t{py} * width + px];
        }
        return;
    }
    // Zoomed out: the cells of the run that fall in one pixel at once, pixel by pixel.
    std::uint64_t step = steps.first;
    while (step < steps.end) {
        const std::uint64_t x = run.x + step;
        const std::uint64_t y = forward ? run.y + step : run.y - step;
        const std::uint32_t px = columns.PixelOf(x);
        const std::uint32_t py = rows.PixelOf(y);
        // The run steps one cell along each axis per step, so it stays in this pixel for as many
        // steps as the nearer of the pixel's column and row edges allows, and no further than the
        // end of the steps. A reverse run goes down in y, so it counts down to the pixel's first
        // row. With starts {0, 2, 5, 7, 10} on both axes, a forward run from (3, 0) adds 2 to
        // pixel (1, 0), 2 to (2, 1), 1 to (3, 1) and 2 to (3, 2).
        const std::uint64_t in_column = columns.PixelStart(px + 1) - x;
        const std::uint64_t in_row =
            forward ? rows.PixelStart(py + 1) - y : y - rows.PixelStart(py) + 1;
        const std::uint64_t cells = std::min({in_column, in_row, steps.end - step});
        counts[std::size_t{py} * width + px] += static_cast<std::uint32_t>(cells);
        step += cells;
    }
}

// A comma goes before each digit that has a multiple of three digits from it to the end. So
// 1234567 becomes "1,234,567".
std::string WithThousands(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[at]);
    }
    return grouped;
}

std::string AboutSeconds(double seconds) {
    // Below 90 s the time is whole seconds, at least 1, so 0.2 s reads "about 1 s". From 90 s on
    // it is minutes, rounded half away from zero: 150 s reads "about 3 min".
    if (seconds < 90) return "about " + std::to_string(std::lround(std::max(seconds, 1.0))) + " s";
    return "about " + std::to_string(std::lround(seconds / 60)) + " min";
}

// Forward runs cover (x + i, y + i), keeping x - y; reverse-strand runs cover (x + i, y - i),
// keeping x + y. This value groups the runs in by_diagonal.
std::int64_t DiagonalOf(const WordRun& run) {
    return run.strand == Strand::Forward ? std::int64_t{run.x} - std::int64_t{run.y}
                                         : std::int64_t{run.x} + std::int64_t{run.y};
}

// True only for two letters a to z that are the same letter, case ignored. Any other characters
// never pair.
bool PairsForward(char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return lower(a) >= 'a' && lower(a) <= 'z' && lower(a) == lower(b);
}

// The two positions from 1, as the user reads them.
std::string Positions(std::uint64_t x, std::uint64_t y) {
    return std::to_string(x + 1) + "," + std::to_string(y + 1);
}

// The position from 1, followed by its residue only where the cell lies within `residues`.
std::string PositionWithResidue(std::uint64_t cell, std::string_view residues) {
    std::string text = std::to_string(cell + 1);
    if (cell < residues.size()) {
        text += ' ';
        text += residues[cell];
    }
    return text;
}

std::string SignedNumber(std::int64_t value) {
    // A true minus sign, as the status bar's other texts have.
    if (value < 0) return "\u2212" + std::to_string(-value);
    return std::to_string(value);
}

}  // namespace

// by_diagonal holds indices into runs ordered by strand, then diagonal, then x. RunsThrough's
// binary search needs this order, so it has to be rebuilt whenever runs changes.
void IndexRuns(RunPlot& plot) {
    plot.by_diagonal.resize(plot.runs.size());
    for (std::size_t index = 0; index < plot.runs.size(); ++index)
        plot.by_diagonal[index] = static_cast<std::uint32_t>(index);
    const std::vector<WordRun>& runs = plot.runs;
    std::sort(plot.by_diagonal.begin(), plot.by_diagonal.end(),
              [&runs](std::uint32_t a, std::uint32_t b) {
                  const WordRun& first = runs[a];
                  const WordRun& second = runs[b];
                  if (first.strand != second.strand) return first.strand < second.strand;
                  if (DiagonalOf(first) != DiagonalOf(second))
                      return DiagonalOf(first) < DiagonalOf(second);
                  return first.x < second.x;
              });
}

RunPlot RunPlotOfAtLeast(const RunPlot& plot, std::uint32_t minimum_run) {
    RunPlot kept;
    kept.length1 = plot.length1;
    kept.length2 = plot.length2;
    // The minimum never drops below the plot's own: asking 2 of a plot kept at 5 keeps 5.
    kept.minimum_run = std::max(minimum_run, plot.minimum_run);
    kept.forward = plot.forward;
    kept.reverse = plot.reverse;
    kept.runs = RunsOfAtLeast(plot.runs, kept.minimum_run);
    // The runs are new, so their index is rebuilt.
    IndexRuns(kept);
    return kept;
}

// A cell lies on one forward diagonal (x - y) and one reverse diagonal (x + y), so it holds at
// most one run per strand. Example: forward runs on diagonal 3 start at x = 10 (length 5) and x =
// 20. For cell (12, 9), upper_bound lands on the run at 20, and the run before it covers up to x =
// 14, so it holds the cell. For cell (16, 13) there is none.
std::vector<WordRun> RunsThrough(const RunPlot& plot, std::uint32_t x, std::uint32_t y) {
    std::vector<WordRun> through;
    for (const Strand strand : {Strand::Forward, Strand::Reverse}) {
        const std::int64_t diagonal = strand == Strand::Forward ? std::int64_t{x} - std::int64_t{y}
                                                                : std::int64_t{x} + std::int64_t{y};
        // The last run of this strand and diagonal starting at or left of x: runs of one
        // diagonal never overlap, so only it can hold the cell.
        const auto after = std::upper_bound(
            plot.by_diagonal.begin(), plot.by_diagonal.end(), std::make_pair(strand, diagonal),
            [&plot, x](const std::pair<Strand, std::int64_t>& key, std::uint32_t index) {
                const WordRun& run = plot.runs[index];
                if (key.first != run.strand) return key.first < run.strand;
                if (key.second != DiagonalOf(run)) return key.second < DiagonalOf(run);
                return x < run.x;
            });
        if (after == plot.by_diagonal.begin()) continue;
        const WordRun& run = plot.runs[*(after - 1)];
        // upper_bound already puts run.x at or left of x when strand and diagonal match, so only
        // the run's end is left to check.
        if (run.strand == strand && DiagonalOf(run) == diagonal &&
            x < run.x + std::uint64_t{run.length})
            through.push_back(run);
    }
    return through;
}

std::string DescribeRunCell(const RunPlot& plot, std::uint32_t x, std::uint32_t y,
                            std::string_view residues1, std::string_view residues2) {
    // E.g. "p1 = 12 A, p2 = 9 a: ", with each residue shown only where the sequence reaches that
    // position.
    std::string text = "p1 = " + PositionWithResidue(x, residues1) +
                       ", p2 = " + PositionWithResidue(y, residues2) + ": ";
    const std::vector<WordRun> runs = RunsThrough(plot, x, y);
    if (runs.empty()) {
        const std::string minimum = std::to_string(plot.minimum_run);
        // "set" means the two residues pair, so the cell is marked without a minimum run yet lies
        // on no run of this minimum. Beyond either sequence, no pairing is tested.
        if (x < residues1.size() && y < residues2.size())
            return text + (PairsForward(residues1[x], residues2[y]) ? "set, on no run of " + minimum
                                                                    : "on no run of " + minimum);
        return text + "on no run of " + minimum;
    }
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const WordRun& run = runs[index];
        const std::uint64_t last_x = std::uint64_t{run.x} + run.length - 1;
        if (index > 0) text += "; ";
        if (run.strand == Strand::Forward) {
            const std::uint64_t last_y = std::uint64_t{run.y} + run.length - 1;
            text += "run of " + std::to_string(run.length) + " from (" + Positions(run.x, run.y) +
                    ") to (" + Positions(last_x, last_y) +
                    "), p1 \u2212 p2 = " + SignedNumber(std::int64_t{run.x} - std::int64_t{run.y});
        } else {
            // A reverse run goes down in y, so its last row is y - (length - 1): y = 20 with
            // length 5 ends at row 16, shown as 17.
            const std::uint64_t last_y = std::uint64_t{run.y} + 1 - run.length;
            text += "reverse-strand run of " + std::to_string(run.length) + " from (" +
                    Positions(run.x, run.y) + ") to (" + Positions(last_x, last_y) +
                    "), p1 + p2 = " + std::to_string(std::uint64_t{run.x} + run.y + 2);
        }
    }
    return text;
}

std::string DescribeRunPlot(const RunPlot& plot,
                            const std::function<std::string(std::uint64_t)>& format) {
    // Without a formatter, numbers get commas every three digits.
    const auto count = [&format](std::uint64_t value) {
        return format ? format(value) : WithThousands(value);
    };
    std::string text = count(plot.length1) + " \u00d7 " + count(plot.length2) + " positions, " +
                       count(plot.runs.size()) + (plot.runs.size() == 1 ? " run" : " runs") +
                       " of at least " + std::to_string(plot.minimum_run);
    if (plot.forward && plot.reverse)
        text += " (" + count(plot.RunCount(Strand::Forward)) + " forward, " +
                count(plot.RunCount(Strand::Reverse)) + " on the reverse strand)";
    else if (plot.reverse)
        text += " on the reverse strand";
    return text + ", " + count(plot.CellCount()) + " cells";
}

// Adds run lengths, all strands where none is given. A cell on both a forward and a reverse run
// counts once for each.
std::uint64_t RunPlot::CellCount(std::optional<Strand> strand) const {
    std::uint64_t cells = 0;
    for (const WordRun& run : runs)
        if (!strand || run.strand == *strand) cells += run.length;
    return cells;
}

std::uint64_t RunPlot::RunCount(Strand strand) const {
    return static_cast<std::uint64_t>(std::count_if(
        runs.begin(), runs.end(), [strand](const WordRun& run) { return run.strand == strand; }));
}

CountRaster CountRunCells(const RunPlot& plot, const ViewRegion& region, std::uint32_t width,
                          std::uint32_t height, std::optional<Strand> strand) {
    CountRaster raster;
    raster.width = width;
    raster.height = height;
    // All counts start at 0. Where either axis misses the plot, the raster is returned with empty
    // column_cells and row_cells.
    raster.counts.assign(std::size_t{width} * height, 0);
    const AxisPixels columns(region.left, region.cells_per_pixel, width, plot.length1);
    const AxisPixels rows(region.top, region.cells_per_pixel, height, plot.length2);
    if (columns.empty() || rows.empty()) return raster;
    raster.column_cells = columns.CellsPerPixel();
    raster.row_cells = rows.CellsPerPixel();
    std::uint32_t* const counts = raster.counts.data();
    for (const Strand each : {Strand::Forward, Strand::Reverse}) {
        if (strand && *strand != each) continue;
        // The runs are sorted by strand and then x: those starting right of the view are
        // passed by without a look.
        const auto first =
            std::lower_bound(plot.runs.begin(), plot.runs.end(), each,
                             [](const WordRun& run, Strand value) { return run.strand < value; });
        for (auto run = first; run != plot.runs.end() && run->strand == each; ++run) {
            // Runs of one strand are in x order, so once one starts right of the view, all the
            // rest do too.
            if (run->x >= columns.end()) break;
            CountRun(*run, columns, rows, width, counts);
        }
    }
    // Only where both strands are counted together: a cell on a forward run and a reverse run was
    // counted twice, so each pixel is capped at the cells it covers. For example, a pixel of 2 × 3
    // cells holds at most 6.
    if (!strand && plot.forward && plot.reverse) {
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint64_t covered =
                    std::uint64_t{raster.column_cells[x]} * raster.row_cells[y];
                std::uint32_t& count = raster.counts[std::size_t{y} * width + x];
                count = static_cast<std::uint32_t>(std::min<std::uint64_t>(count, covered));
            }
    }
    return raster;
}

std::string RunLegendNote(const RunPlot& plot) {
    const std::string runs = "runs of at least " + std::to_string(plot.minimum_run);
    if (plot.forward && plot.reverse)
        return runs +
               " on both strands: forward runs fall to the right, reverse-strand runs rise to "
               "the right";
    if (plot.reverse) return runs + " on the reverse strand, rising to the right";
    return runs;
}

std::vector<LegendShade> StrandLegend(const RunPlot& plot) {
    if (!plot.reverse) return {};
    if (!plot.forward) return {{kReverseStrandColour, "reverse strand"}};
    return {{kForwardStrandColour, "forward strand"},
            {kReverseStrandColour, "reverse strand"},
            {kBothStrandsColour, "both strands in one pixel"}};
}

PictureContent WithRunLegend(const RunPlot& plot, PictureContent base) {
    base.strand_shades = StrandLegend(plot);
    base.legend_notes.push_back(RunLegendNote(plot));
    return base;
}

PlotPicture MakeRunPlotPicture(const RunPlot& plot, const ViewRegion& region, std::uint32_t width,
                               std::uint32_t height, PictureContent base) {
    // A zero size is raised to 1 pixel a side.
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    // Each strand counted alone, so a pixel shows which it holds; their sum, capped as
    // CountRunCells caps it, gives the shade and the legend's densities.
    const CountRaster forward = CountRunCells(plot, region, width, height, Strand::Forward);
    const CountRaster reverse = CountRunCells(plot, region, width, height, Strand::Reverse);
    CountRaster counts = forward;
    for (std::size_t index = 0; index < counts.counts.size(); ++index) {
        const std::uint64_t sum = std::uint64_t{forward.counts[index]} + reverse.counts[index];
        if (sum == 0) continue;  // also where the view misses the plot and covers no cell
        const std::uint64_t covered =
            std::uint64_t{counts.column_cells[index % width]} * counts.row_cells[index / width];
        counts.counts[index] = static_cast<std::uint32_t>(std::min(sum, covered));
    }
    PlotPicture picture;
    picture.pixels = ShadeStrands(ShadeCounts(counts), forward, reverse);
    // Pixels whose middle lies beyond the plot's edges, tinted as a plot of cells tints them.
    const auto inside = [&region](std::uint32_t pixel, double origin, std::uint64_t cells) {
        const double at = origin + (pixel + 0.5) * region.cells_per_pixel;
        return at >= 0 && at < static_cast<double>(std::max<std::uint64_t>(cells, 1));
    };
    std::vector<bool> column_inside(width);
    for (std::uint32_t column = 0; column < width; ++column)
        column_inside[column] = inside(column, region.left, plot.length1);
    for (std::uint32_t row = 0; row < height; ++row) {
        Rgb* const line = picture.pixels.data() + std::size_t{row} * width;
        const bool row_inside = inside(row, region.top, plot.length2);
        for (std::uint32_t column = 0; column < width; ++column)
            if (!row_inside || !column_inside[column]) line[column] = Rgb::Grey(kOutsideGrey);
    }
    picture.content = WithRunLegend(plot, std::move(base));
    picture.content.plot_width = width;
    picture.content.plot_height = height;
    picture.content.region = region;
    picture.content.length1 = plot.length1;
    picture.content.length2 = plot.length2;
    // Runs are always of single positions, so a cell is one position.
    picture.content.scale = 1;
    picture.content.legend_shades = DensityLegend(counts, picture.pixels);
    return picture;
}

// The longer sequence gets longer_side pixels and the other side is scaled in proportion, at least
// 1. For example, 1000 × 333 at 800 gives 800 × 267, from 266.4 rounded up. The 1e-9 keeps an
// exact quotient that floating point nudged just above a whole number from gaining a pixel.
PixelSize RunExportSize(const RunPlot& plot, std::uint32_t longer_side) {
    const double width = std::max<double>(static_cast<double>(plot.length1), 1);
    const double height = std::max<double>(static_cast<double>(plot.length2), 1);
    const double longer = std::max(width, height);
    // The shorter side rounded up, as ExportPlotSize does, so the plot fills the longer side.
    const auto side = [&](double extent) {
        const double pixels = longer_side * extent / longer;
        return static_cast<std::uint32_t>(std::max(1.0, std::ceil(pixels - 1e-9)));
    };
    return {side(width), side(height)};
}

// Positions from 1, ends inclusive. A forward run at (4, 9) of length 3 gives 5-7 against 10-12. A
// reverse one gives 10 down to 9 + 2 - 3 = 8.
RunRecord RunRecordOf(const WordRun& run) {
    RunRecord row;
    row.start1 = std::uint64_t{run.x} + 1;
    row.end1 = std::uint64_t{run.x} + run.length;
    row.start2 = std::uint64_t{run.y} + 1;
    row.end2 = run.strand == Strand::Forward ? std::uint64_t{run.y} + run.length
                                             : std::uint64_t{run.y} + 2 - run.length;
    row.length = run.length;
    return row;
}

RunsTable RunsTableOf(const RunPlot& plot, std::string name1, std::string name2) {
    RunsTable table;
    table.name1 = std::move(name1);
    table.name2 = std::move(name2);
    table.runs.reserve(plot.runs.size());
    for (const WordRun& run : plot.runs) table.runs.push_back(RunRecordOf(run));
    // The rows follow SortRuns' order, not the plot's.
    SortRuns(table.runs);
    return table;
}

RunsTable RunsTableOf(const RunPlot& plot, const Sequence& sequence1, const Sequence& sequence2) {
    RunsTable table = RunsTableOf(plot, sequence1.name, sequence2.name);
    table.records1 = sequence1.records;
    // The same table, carrying each sequence's records as well.
    table.records2 = sequence2.records;
    return table;
}

// The number of identical pairs is the sum over the letters of their counts in each sequence, case
// ignored. The chance of a pair divides it by every position pair, so characters that are not
// letters count against it. With either sequence empty, only cells, which is 0, is set.
IdentityPlotForecast ForecastIdentityPlot(std::string_view residues1, std::string_view residues2,
                                          std::uint32_t picture_side) {
    // The letters as the identity plot pairs them: a to z, case ignored.
    std::array<std::uint64_t, 26> counts1{};
    std::array<std::uint64_t, 26> counts2{};
    const auto count = [](std::string_view residues, std::array<std::uint64_t, 26>& counts) {
        for (const char residue : residues) {
            const char lower =
                residue >= 'A' && residue <= 'Z' ? static_cast<char>(residue + 32) : residue;
            if (lower >= 'a' && lower <= 'z') ++counts[static_cast<std::size_t>(lower - 'a')];
        }
    };
    count(residues1, counts1);
    count(residues2, counts2);
    IdentityPlotForecast forecast;
    for (std::size_t letter = 0; letter < 26; ++letter)
        forecast.cells += counts1[letter] * counts2[letter];
    const double all =
        static_cast<double>(residues1.size()) * static_cast<double>(residues2.size());
    if (all == 0) return forecast;
    forecast.pair_chance = static_cast<double>(forecast.cells) / all;
    forecast.seconds = static_cast<double>(forecast.cells) / kCellsPerSecond;
    // A pixel of the whole plot at this size covers this many cells; it is set unless none
    // of them pairs.
    const double longer = static_cast<double>(std::max(residues1.size(), residues2.size()));
    const double cells_per_pixel = std::max(1.0, longer / std::max<std::uint32_t>(picture_side, 1));
    const double covered = cells_per_pixel * cells_per_pixel;
    // The share of pixels holding at least one pair when each of a pixel's cells pairs
    // independently with the chance p. For example, p = 0.25 with 3 cells a pixel covers 9 cells:
    // 1 - 0.75^9 ≈ 0.925.
    forecast.pixels_set =
        forecast.pair_chance >= 1 ? 1 : 1 - std::pow(1 - forecast.pair_chance, covered);
    // The run at which chance alone gives at most about a thousand runs in the whole plot.
    if (forecast.pair_chance > 0 && forecast.pair_chance < 1) {
        // The smallest k with all · p^k <= 1000, clamped to [2, 100]. For example, 10^8 position
        // pairs at p = 0.25 give ln(10^5) / ln(4) ≈ 8.3, so 9. Fewer than 1000 position pairs give
        // a negative k, which is clamped to 2.
        const double run = std::ceil(std::log(all / 1000) / -std::log(forecast.pair_chance));
        forecast.suggested_minimum_run = static_cast<std::uint32_t>(std::clamp(run, 2.0, 100.0));
    }
    return forecast;
}

std::string SlowIdentityPlotRefusal(const IdentityPlotForecast& forecast, std::string_view option) {
    // Empty while the forecast work stays within kLongestWaitSeconds. Otherwise the message names
    // the work and suggests `option` with the suggested minimum run.
    if (forecast.seconds <= kLongestWaitSeconds) return {};
    return "Every identical pair of these sequences would be " + WithThousands(forecast.cells) +
           " cells, " + AboutSeconds(forecast.seconds) + " of work" +
           (forecast.pixels_set > kDensePixelShare ? ", and the picture would be all but black"
                                                   : "") +
           ". A minimum run shows the stretches they share at once: try " + std::string(option) +
           " " + std::to_string(forecast.suggested_minimum_run) + ".";
}

std::string DenseIdentityPlotNote(const IdentityPlotForecast& forecast, std::string_view option) {
    // Empty unless the forecast share of set pixels exceeds kDensePixelShare. The share is then
    // shown as a whole percentage.
    if (forecast.pixels_set <= kDensePixelShare) return {};
    return "about " + std::to_string(std::lround(forecast.pixels_set * 100)) +
           " % of the picture's pixels hold an identical pair by chance; a minimum run shows "
           "the stretches the sequences share: try " +
           std::string(option) + " " + std::to_string(forecast.suggested_minimum_run);
}

}  // namespace dotplot
