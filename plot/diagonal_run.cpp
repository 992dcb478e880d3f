// SPDX-License-Identifier: MIT
#include "diagonal_run.h"

#include <algorithm>

#include "record_axis.h"

namespace dotplot {

// Returns nothing when (x, y) lies outside `cells` or is not set, and otherwise walks the diagonal
// both ways from it. For example, with set cells (11,21) to (15,25) and a query at (13,23), the
// backward loop stops at (11,21) with length 3, and the forward loop adds (14,24) and (15,25),
// giving {11, 21, 5}.
std::optional<DiagonalRun> DiagonalRunAt(const CellStore& cells, std::uint32_t x, std::uint32_t y) {
    if (x >= cells.width() || y >= cells.height() || !cells.Contains(x, y)) return std::nullopt;
    DiagonalRun run{x, y, 1};
    // The x > 0 and y > 0 tests come first so that x - 1 and y - 1 never wrap around on unsigned
    // coordinates.
    while (run.x > 0 && run.y > 0 && cells.Contains(run.x - 1, run.y - 1)) {
        --run.x;
        --run.y;
        ++run.length;
    }
    // Counts forward from the queried (x, y), not from run.x, because run.x and run.y have already
    // moved back to the run's first cell.
    for (std::uint32_t step = 1; x + step < cells.width() && y + step < cells.height() &&
                                 cells.Contains(x + step, y + step);
         ++step)
        ++run.length;
    return run;
}

namespace {

// The positions a stored cell stands for along one axis: "13", or "31-33" on a coarse plot.
std::string Positions(std::uint64_t stored, std::uint64_t scale, std::uint64_t length) {
    // Stored cells count from zero and positions from one, so with scale 3, stored cell 10 stands
    // for positions 31-33.
    const std::uint64_t first = stored * scale + 1;
    // An axis's last cell may cover fewer positions, so its end is clamped to the axis length:
    // scale 3, length 32 and stored 10 give 31-32.
    const std::uint64_t last = std::min(first + scale - 1, length);
    // A single number is printed where the cell holds one position, as on an exact plot where last
    // equals first.
    if (last <= first) return std::to_string(first);
    return std::to_string(first) + "-" + std::to_string(last);
}

// A position of an exact plot with its residue, where known: "13 K".
std::string PositionWithResidue(std::uint64_t stored, std::uint64_t scale, std::uint64_t length,
                                std::string_view residues) {
    std::string text = Positions(stored, scale, length);
    // A residue is added only on an exact plot, where the stored index is the position minus one,
    // and only where the residue string reaches that index.
    if (scale == 1 && stored < residues.size()) (text += ' ') += residues[stored];
    return text;
}

std::string Signed(std::int64_t value) {
    // A true minus sign, as the text around it has.
    if (value < 0) return "\u2212" + std::to_string(-value);
    return std::to_string(value);
}

}  // namespace

std::string CellPositions(const DotPlot& plot, std::uint32_t x, std::uint32_t y) {
    // The two axes are joined by a comma with no space, as in "31-33,61-63".
    return Positions(x, plot.scale, plot.length1) + "," + Positions(y, plot.scale, plot.length2);
}

std::string DescribeCell(const DotPlot& plot, const CellStore& shown, std::uint32_t minimum_run,
                         std::uint32_t x, std::uint32_t y, std::string_view residues1,
                         std::string_view residues2, const std::vector<RecordSpan>& records1,
                         const std::vector<RecordSpan>& records2) {
    // Positions by record and position within it, on an exact plot whose axes hold several.
    const bool by_record = plot.scale == 1 && (!records1.empty() || !records2.empty());
    const auto named = [&](std::uint64_t stored, const std::vector<RecordSpan>& records,
                           std::string_view residues) {
        std::string name = PositionName(records, stored);
        // A residue is added only where PlaceOf gives a result for the position and the residue
        // string reaches its index.
        if (stored < residues.size() && PlaceOf(records, stored)) (name += ' ') += residues[stored];
        return name;
    };
    std::string text =
        by_record
            ? "p1 = " + named(x, records1, residues1) + ", p2 = " + named(y, records2, residues2) +
                  ": "
            : "p1 = " + PositionWithResidue(x, plot.scale, plot.length1, residues1) +
                  ", p2 = " + PositionWithResidue(y, plot.scale, plot.length2, residues2) + ": ";
    // Tests the whole plot rather than `shown`, so a set cell hidden by the minimum-run filter
    // still reads as set.
    if (!plot.cells.Contains(x, y)) return text + "not set";
    const std::optional<DiagonalRun> run = DiagonalRunAt(shown, x, y);
    // A cell that is set in the plot but missing from `shown` lies on no run long enough to pass
    // the filter.
    if (!run) return text + "set, on no run of " + std::to_string(minimum_run);
    text += "set; run of " + std::to_string(run->length);
    // The end is inclusive: a run from (11,21) with length 5 ends at (15,25).
    const std::uint32_t last_x = run->x + run->length - 1;
    const std::uint32_t last_y = run->y + run->length - 1;
    // Uses signed 64 bits because x - y can be negative; a run from (11,21) gives -10.
    const auto offset = static_cast<std::int64_t>(run->x) - static_cast<std::int64_t>(run->y);
    if (by_record)
        return text + " from (" + PositionName(records1, run->x) + ", " +
               PositionName(records2, run->y) + ") to (" + PositionName(records1, last_x) + ", " +
               PositionName(records2, last_y) + ")";
    // On an exact plot the stored offset equals p1 − p2 exactly.
    if (plot.scale == 1)
        return text + " from (" + CellPositions(plot, run->x, run->y) + ") to (" +
               CellPositions(plot, last_x, last_y) + "), p1 \u2212 p2 = " + Signed(offset);
    // A coarse cell's positions differ by up to scale - 1 either way.
    const auto scale = static_cast<std::int64_t>(plot.scale);
    // Stored offset d puts p1 − p2 within d·scale ± (scale − 1): with scale 3, cell x covers
    // 3x+1..3x+3, so offset -10 gives −32 to −28.
    return text + (run->length == 1 ? " cell from (" : " cells from (") +
           CellPositions(plot, run->x, run->y) + ") to (" + CellPositions(plot, last_x, last_y) +
           "), p1 \u2212 p2 from " + Signed(offset * scale - (scale - 1)) + " to " +
           Signed(offset * scale + (scale - 1));
}

}  // namespace dotplot
