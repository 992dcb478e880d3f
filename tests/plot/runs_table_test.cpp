// SPDX-License-Identifier: MIT
#include "runs_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "run_filter.h"
#include "temp_folder.h"

namespace {

using dotplot::RunRecord;

TEST(RunsTable, IdentityRunsAreMaximalDiagonalRuns) {
    // Two runs on one diagonal with a gap, one touching the plot's right edge, a single cell
    // and a run that starts in the top row.
    dotplot::CellStore cells(8, 6);
    for (const auto& [x, y] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {0, 1}, {1, 2}, {3, 4}, {4, 5}, {5, 0}, {6, 1}, {7, 2}, {2, 0}})
        cells.Insert(x, y);
    cells.Finish();
    const std::vector<RunRecord> expected = {
        {1, 2, 2, 3, 2, std::nullopt},
        {3, 3, 1, 1, 1, std::nullopt},
        {4, 5, 5, 6, 2, std::nullopt},
        {6, 8, 1, 3, 3, std::nullopt},
    };
    EXPECT_EQ(dotplot::IdentityRuns(cells), expected);
    // With a minimum run of 3 only the run at the edge is left.
    const dotplot::CellStore long_runs = dotplot::FilterRuns(cells, 3);
    EXPECT_EQ(dotplot::IdentityRuns(long_runs),
              (std::vector<RunRecord>{{6, 8, 1, 3, 3, std::nullopt}}));
}

TEST(RunsTable, RunsOnRecordsLaidEndToEndAreNamedAndCountedByTheirRecords) {
    // Axis 1: A at positions 1-5, a separator, B at 7-10; axis 2 first one sequence, then P at
    // 1-3 and Q at 5-8. A reverse run keeps its start above its end within its record.
    dotplot::RunsTable table{"all.fa", "one", {{2, 4, 1, 3, 3, std::nullopt}, {8, 10, 8, 6, 3, 7}}};
    table.records1 = {{"A", 0, 5}, {"B\tx", 6, 4}};
    const std::string header = std::string(dotplot::kRunsTableHeader) + "\n";
    EXPECT_EQ(dotplot::RunsTableText(table), header +
                                                 "A\t2\t4\tone\t1\t3\t3\t\n"
                                                 "B x\t2\t4\tone\t8\t6\t3\t7\n");
    table.records2 = {{"P", 0, 3}, {"Q", 4, 4}};
    EXPECT_EQ(dotplot::RunsTableText(table), header +
                                                 "A\t2\t4\tP\t1\t3\t3\t\n"
                                                 "B x\t2\t4\tQ\t4\t2\t3\t7\n");
}

TEST(RunsTable, TextAndFile) {
    dotplot::RunsTable table{"HBB_HUMAN", "odd\tname\r\n", {}};
    table.runs = {{1, 10, 3, 12, 10, 42}, {20, 21, 5, 4, 2, std::nullopt}, {7, 7, 9, 9, 1, -3}};
    const std::string expected =
        "name1\tstart1\tend1\tname2\tstart2\tend2\tlength\tscore\n"
        "HBB_HUMAN\t1\t10\todd name  \t3\t12\t10\t42\n"
        "HBB_HUMAN\t20\t21\todd name  \t5\t4\t2\t\n"
        "HBB_HUMAN\t7\t7\todd name  \t9\t9\t1\t-3\n";
    EXPECT_EQ(dotplot::RunsTableText(table), expected);

    dotplot::SortRuns(table.runs);
    EXPECT_EQ(table.runs[1].start1, 7U);

    for (const auto& [name, is_table] :
         std::vector<std::pair<const char*, bool>>{{"runs.tsv", true},
                                                   {"RUNS.TSV", true},
                                                   {".tsv", true},
                                                   {"runs.tsv.png", false},
                                                   {"runs.csv", false},
                                                   {"tsv", false}})
        EXPECT_EQ(dotplot::IsRunsTableFileName(name), is_table) << name;

    const test_support::TempFolder folder;
    EXPECT_EQ(dotplot::WriteRunsTable(folder / "runs.tsv", {"a", "b", {}}), "");
    EXPECT_EQ(test_support::ReadBytes(folder / "runs.tsv"),
              std::string(dotplot::kRunsTableHeader) + "\n");
    EXPECT_NE(dotplot::WriteRunsTable(folder / "missing" / "runs.tsv", {"a", "b", {}}), "");
}

TEST(RunsTable, RefusedOnACoarsePlot) {
    dotplot::DotPlot plot;
    EXPECT_EQ(dotplot::IdentityRunsRefusal(plot), "");
    plot.scale = 3;
    EXPECT_EQ(dotplot::IdentityRunsRefusal(plot),
              "the runs cannot be told exactly: the plot is kept at 3 positions a cell");
}

}  // namespace
