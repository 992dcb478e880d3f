// SPDX-License-Identifier: MIT
#include "record_axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "diagonal_run.h"
#include "picture_layout.h"
#include "plot_model.h"
#include "plot_source.h"
#include "temp_folder.h"

namespace {

using dotplot::RecordSpan;
using dotplot::Sequence;

const std::vector<Sequence> kRecords = {{"HBB", "VHLT"}, {"HBA", "VL"}, {"MYG", "GLS"}};

TEST(RecordAxis, LaysRecordsEndToEnd) {
    const Sequence axis = dotplot::JoinRecords(kRecords, "globins.fa");
    EXPECT_EQ(axis.name, "globins.fa");
    EXPECT_EQ(axis.residues, "VHLT VL GLS");
    EXPECT_EQ(axis.records, (std::vector<RecordSpan>{{"HBB", 0, 4}, {"HBA", 5, 2}, {"MYG", 8, 3}}));
    EXPECT_EQ(dotplot::AxisTitle(axis, 1), "globins.fa (3 records)");
    // One record stands as it is.
    const Sequence single = dotplot::JoinRecords({kRecords[1]}, "one.fa");
    EXPECT_EQ(single.name, "HBA");
    EXPECT_TRUE(single.records.empty());

    struct Case {
        std::uint64_t position;
        std::string name;
    };
    for (const Case& test : std::vector<Case>{{0, "HBB 1"},
                                              {3, "HBB 4"},
                                              {4, "between HBB and HBA"},
                                              {5, "HBA 1"},
                                              {10, "MYG 3"},
                                              {11, "12"}})
        EXPECT_EQ(dotplot::PositionName(axis.records, test.position), test.name) << test.position;
    EXPECT_EQ(dotplot::PositionName({}, 6), "7");
}

TEST(RecordAxis, GoToTakesNameAndPosition) {
    const Sequence axis = dotplot::JoinRecords(kRecords, "globins.fa");
    struct Case {
        const char* typed;
        std::optional<std::uint64_t> position;  // on the axis, from 1
    };
    for (const Case& test : std::vector<Case>{{"HBA:1", 6},
                                              {" MYG : 3 ", 11},
                                              {"HBB:4", 4},
                                              {"7", 7},
                                              {"HBA:3", std::nullopt},  // beyond the record
                                              {"HBA:0", std::nullopt},
                                              {"XYZ:1", std::nullopt},
                                              {"HBA:", std::nullopt},
                                              {"12", std::nullopt}})
        EXPECT_EQ(dotplot::ParseRecordPosition(axis.records, test.typed, axis.residues.size()),
                  test.position)
            << test.typed;
}

// A file alone is compared with itself, all its records against all, each pair on its own:
// no run goes on from the end of one record into the next.
TEST(RecordAxis, OneFileAllAgainstAll) {
    const test_support::TempFolder folder;
    // Without the separator "KLM" + "KLM" would run on through the corner of two records.
    const auto file = folder.Write("pair.fa", ">A first\nMKL\n>B\nMKLW\n");
    const dotplot::LoadedPlot loaded = dotplot::LoadPlot({file, {}, {}});
    ASSERT_EQ(loaded.read.status, dotplot::ReadStatus::Loaded) << loaded.read.message;
    ASSERT_TRUE(loaded.sequence1 && loaded.sequence2);
    EXPECT_EQ(loaded.sequence1->residues, "MKL MKLW");
    EXPECT_EQ(loaded.sequence2->records, loaded.sequence1->records);
    EXPECT_EQ(loaded.note, "");
    const dotplot::DotPlot& plot = loaded.read.plot;
    EXPECT_EQ(plot.length1, 8U);
    for (std::uint32_t other = 0; other < 8; ++other) {
        EXPECT_FALSE(plot.cells.Contains(3, other));
        EXPECT_FALSE(plot.cells.Contains(other, 3));
    }
    EXPECT_TRUE(plot.cells.Contains(2, 6));  // A's L against B's L
    const std::optional<dotplot::DiagonalRun> run = dotplot::DiagonalRunAt(plot.cells, 0, 4);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->length, 3U);  // MKL of A against MKL of B, and no further
    EXPECT_EQ(dotplot::DescribeCell(plot, plot.cells, 1, 1, 5, loaded.sequence1->residues,
                                    loaded.sequence2->residues, loaded.sequence1->records,
                                    loaded.sequence2->records),
              "p1 = A 2 K, p2 = B 2 K: set; run of 3 from (A 1, B 1) to (A 3, B 3)");
    EXPECT_EQ(dotplot::DescribeCell(plot, plot.cells, 1, 3, 5, loaded.sequence1->residues,
                                    loaded.sequence2->residues, loaded.sequence1->records,
                                    loaded.sequence2->records),
              "p1 = between A and B, p2 = B 2 K: not set");

    // One record against itself; a coordinate file and a sequence file that cannot be read
    // are not compared with themselves.
    const auto single = folder.Write("one.sto", "# STOCKHOLM 1.0\nX  MK-V\n//\n");
    const dotplot::LoadedPlot self = dotplot::LoadPlot({single, {}, {}});
    ASSERT_EQ(self.read.status, dotplot::ReadStatus::Loaded) << self.read.message;
    EXPECT_EQ(self.sequence1->name, "X");
    EXPECT_EQ(self.read.plot.cells.CellCount(), 3U);
    EXPECT_EQ(self.note, "gaps dropped from X");
    EXPECT_FALSE(dotplot::SelfComparison({folder.Write("plot.txt", "3\r\n4\r\n1,3\r\n"), {}, {}}));
    EXPECT_FALSE(dotplot::SelfComparison({folder.Write("a.cor", ">A\nMK\n"), {}, {}}));
    EXPECT_FALSE(dotplot::SelfComparison({"-", {}, {}}));
}

TEST(RecordAxis, TwoFilesWithAllTheirRecords) {
    const test_support::TempFolder folder;
    dotplot::PlotSource source{
        {}, folder.Write("a.fa", ">A\nMK\n>B\nW-\n"), folder.Write("c.fa", ">C\nKW\n")};
    source.all_records = true;
    const dotplot::LoadedPlot loaded = dotplot::LoadPlot(source);
    ASSERT_EQ(loaded.read.status, dotplot::ReadStatus::Loaded) << loaded.read.message;
    EXPECT_EQ(loaded.sequence1->residues, "MK W");
    EXPECT_EQ(loaded.sequence2->name, "C");  // a single record stands as it is
    EXPECT_EQ(loaded.note, "gaps dropped from B");
    EXPECT_EQ(plot_test::CellsOf(loaded.read.plot.cells), (plot_test::CellSet{{1, 0}, {3, 1}}));
}

// The picture draws a line between two records and names each where it has room.
TEST(RecordAxis, PictureMarksTheBoundaries) {
    dotplot::PictureContent content;
    content.plot_width = 110;
    content.plot_height = 110;
    content.length1 = content.length2 = 11;
    content.region = {0, 0, 0.1};  // ten pixels a position
    content.horizontal_records = dotplot::JoinRecords(kRecords, "g").records;
    content.vertical_records = content.horizontal_records;
    const dotplot::ExportFontMeasure measure;
    const dotplot::PictureLayout layout = dotplot::LayOutPicture(content, measure);
    const dotplot::PictureRect& plot = layout.plot;
    int across = 0;
    for (const dotplot::PictureLine& line : layout.lines) {
        if (line.y1 == plot.y && line.y2 == plot.bottom()) {
            ++across;
            EXPECT_TRUE(line.x1 == plot.x + 45.5 || line.x1 == plot.x + 75.5) << line.x1 - plot.x;
        }
        if (line.x1 == plot.x && line.x2 == plot.right()) ++across;
    }
    EXPECT_EQ(across, 4);
    int hbb = 0;
    int hba = 0;
    for (const dotplot::PictureText& text : layout.texts) {
        hbb += text.text == "HBB" ? 1 : 0;
        hba += text.text == "HBA" ? 1 : 0;
    }
    EXPECT_EQ(hbb, 2);  // along both axes
    EXPECT_EQ(hba, 1);  // its 20 pixels too narrow for its name, high enough for it
}

// Along records laid end to end the ticks count each record's positions from its own 1.
TEST(RecordAxis, TicksCountWithinEachRecord) {
    const std::vector<dotplot::Sequence> records = {
        {"A", std::string(100, 'M')}, {"B", std::string(120, 'K')}, {"C", std::string(30, 'W')}};
    dotplot::PictureContent content;
    content.horizontal_records = dotplot::JoinRecords(records, "g").records;
    content.length1 = content.length2 = 252;  // with the two separators
    content.plot_width = content.plot_height = 600;
    const struct {
        const char* name;
        dotplot::ViewRegion region;
        std::vector<std::uint64_t> axis_positions;  // from 1, where the ticks are
        std::vector<std::string> labels;
    } cases[] = {
        {"whole axis", {0, 0, 0.42}, {50, 100, 151, 201}, {"50", "100", "50", "100"}},
        // From within B on, at five pixels a position: B's 110 and 120, then C's 10 to 30.
        {"zoomed into B",
         {205.5, 0, 0.2},
         {211, 221, 232, 242, 252},
         {"110", "120", "10", "20", "30"}},
    };
    const dotplot::ExportFontMeasure measure;
    for (const auto& [name, region, axis_positions, labels] : cases) {
        SCOPED_TRACE(name);
        content.region = region;
        const dotplot::PictureLayout layout = dotplot::LayOutPicture(content, measure);
        std::vector<std::string> top;
        std::vector<double> ticks;
        for (const dotplot::PictureText& text : layout.texts)
            if (text.bounds.bottom() <= layout.frame.y && text.upright &&
                text.text.find_first_not_of("0123456789") == std::string::npos)
                top.push_back(text.text);
        for (const dotplot::PictureLine& line : layout.lines)
            if (line.x1 == line.x2 && line.y2 < layout.frame.y) ticks.push_back(line.x1);
        EXPECT_EQ(top, labels);
        ASSERT_EQ(ticks.size(), axis_positions.size());
        for (std::size_t index = 0; index < ticks.size(); ++index)
            EXPECT_EQ(ticks[index], layout.plot.x +
                                        std::floor((static_cast<double>(axis_positions[index]) -
                                                    0.5 - region.left) /
                                                   region.cells_per_pixel) +
                                        0.5);
        // The other axis, one sequence, counts as it always did.
        std::vector<std::string> left;
        for (const dotplot::PictureText& text : layout.texts)
            if (text.bounds.right() <= layout.frame.x &&
                text.text.find_first_not_of("0123456789") == std::string::npos)
                left.push_back(text.text);
        EXPECT_FALSE(left.empty());
        EXPECT_NE(left, top);
    }
}

}  // namespace
