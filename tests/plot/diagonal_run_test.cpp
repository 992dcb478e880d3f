// SPDX-License-Identifier: MIT
// The run under the pointer and what the status bar says of a cell.
#include "diagonal_run.h"

#include <gtest/gtest.h>

namespace {

// Builds a plot whose store is ceil(length / scale) cells a side, so Plot(30, 31, 3, ...) gives 10
// by 11. It then inserts the cells and calls Finish before returning.
dotplot::DotPlot Plot(std::uint64_t length1, std::uint64_t length2, std::uint64_t scale,
                      std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> cells) {
    dotplot::DotPlot plot;
    plot.length1 = length1;
    plot.length2 = length2;
    plot.scale = scale;
    plot.cells = dotplot::CellStore(static_cast<std::uint32_t>((length1 + scale - 1) / scale),
                                    static_cast<std::uint32_t>((length2 + scale - 1) / scale));
    for (const auto& [x, y] : cells) plot.cells.Insert(x, y);
    plot.cells.Finish();
    return plot;
}

// DiagonalRunAt gives the start cell and length of the unbroken diagonal through a set cell,
// followed both ways. An unset cell, or one outside the store such as x 300 on a 300-wide plot,
// gives none.
TEST(DiagonalRun, RunsThroughTheCellBothWaysToTheirEnds) {
    // A run of 4 from (10, 20), broken at (14, 24), and one reaching the plot's corner.
    const dotplot::DotPlot plot = Plot(
        300, 300, 1, {{10, 20}, {11, 21}, {12, 22}, {13, 23}, {15, 25}, {298, 298}, {299, 299}});
    EXPECT_EQ(dotplot::DiagonalRunAt(plot.cells, 12, 22), (dotplot::DiagonalRun{10, 20, 4}));
    EXPECT_EQ(dotplot::DiagonalRunAt(plot.cells, 10, 20), (dotplot::DiagonalRun{10, 20, 4}));
    EXPECT_EQ(dotplot::DiagonalRunAt(plot.cells, 15, 25), (dotplot::DiagonalRun{15, 25, 1}));
    EXPECT_EQ(dotplot::DiagonalRunAt(plot.cells, 299, 299), (dotplot::DiagonalRun{298, 298, 2}));
    EXPECT_EQ(dotplot::DiagonalRunAt(plot.cells, 14, 24), std::nullopt);
    EXPECT_EQ(dotplot::DiagonalRunAt(plot.cells, 300, 0), std::nullopt);
}

// Shown positions are cells plus one, so at scale 3, cell 3 covers positions 10 to 12. The shown
// store can lack a cell the plot has, such as (40, 5) under a minimum run of 3. Cell (9, 10)
// covers p2 31 only, because chain 2 ends there.
TEST(DiagonalRun, DescribesTheCellAndItsRun) {
    const dotplot::DotPlot exact = Plot(300, 300, 1, {{10, 20}, {11, 21}, {12, 22}, {40, 5}});
    const dotplot::CellStore on_runs_of_3 = Plot(300, 300, 1, {{10, 20}, {11, 21}, {12, 22}}).cells;
    const dotplot::DotPlot coarse = Plot(30, 31, 3, {{2, 5}, {3, 6}});
    const struct {
        const char* name;
        const dotplot::DotPlot& plot;
        const dotplot::CellStore& shown;
        std::uint32_t minimum_run;
        std::uint32_t x, y;
        const char* text;
    } cases[] = {
        {"on a run", exact, exact.cells, 1, 11, 21,
         "p1 = 12, p2 = 22: set; run of 3 from (11,21) to (13,23), p1 \u2212 p2 = \u221210"},
        {"alone", exact, exact.cells, 1, 40, 5,
         "p1 = 41, p2 = 6: set; run of 1 from (41,6) to (41,6), p1 \u2212 p2 = 35"},
        {"not set", exact, exact.cells, 1, 41, 5, "p1 = 42, p2 = 6: not set"},
        {"filtered out", exact, on_runs_of_3, 3, 40, 5, "p1 = 41, p2 = 6: set, on no run of 3"},
        {"coarse", coarse, coarse.cells, 1, 3, 6,
         "p1 = 10-12, p2 = 19-21: set; run of 2 cells from (7-9,16-18) to (10-12,19-21), "
         "p1 \u2212 p2 from \u221211 to \u22127"},
        {"coarse, last cell cut short", coarse, coarse.cells, 1, 9, 10,
         "p1 = 28-30, p2 = 31: not set"},
    };
    for (const auto& cell : cases) {
        SCOPED_TRACE(cell.name);
        EXPECT_EQ(dotplot::DescribeCell(cell.plot, cell.shown, cell.minimum_run, cell.x, cell.y),
                  cell.text);
    }
    // CellPositions gives the same positions or ranges, joined by a comma.
    EXPECT_EQ(dotplot::CellPositions(exact, 11, 21), "12,22");
    EXPECT_EQ(dotplot::CellPositions(coarse, 3, 6), "10-12,19-21");
}

}  // namespace
