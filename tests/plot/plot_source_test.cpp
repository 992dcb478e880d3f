// SPDX-License-Identifier: MIT
#include "plot_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_model.h"
#include "system_files.h"
#include "temp_folder.h"

namespace {

using dotplot::LoadedPlot;
using dotplot::LoadPlot;
using dotplot::PlotSource;
using dotplot::ReadStatus;

// Each test gets its own temporary folder, and the paths below are written into it as the fixture
// is built, so `folder_` must stay declared before them.
class PlotSourceTest : public testing::Test {
  protected:
    test_support::TempFolder folder_;
    // Two records: the first, HBB_HUMAN, has its residues split over two lines, which join to
    // "VhLT"; the second, NEXT, holds "AA".
    std::filesystem::path fasta_ = folder_.Write("two.fa", ">HBB_HUMAN beta\nVhL\nT\n>NEXT\nAA\n");
    std::filesystem::path chain_ = folder_.Write("one.ptn", "lTv\n");
    // The conversion's file for "ltv" against "vhlt" with every letter listed.
    std::filesystem::path coordinates_ =
        folder_.Write("plot.cor", "3\r\n4\r\n1,3\r\n2,4\r\n3,1\r\n");
};

// No coordinate file: the plot is computed from the two chains, letters matched regardless of
// case. Traced for "lTv" against "VhLT": l meets L at 2 giving (0, 2), T meets T at 3 giving (1,
// 3), v meets V at 0 giving (2, 0), and h matches nothing.
TEST_F(PlotSourceTest, ComparesTwoSequenceFiles) {
    const LoadedPlot loaded = LoadPlot({{}, chain_, fasta_});
    ASSERT_EQ(loaded.read.status, ReadStatus::Loaded) << loaded.read.message;
    EXPECT_EQ(plot_test::CellsOf(loaded.read.plot.cells),
              (plot_test::CellSet{{0, 2}, {1, 3}, {2, 0}}));
    // An axis title is the chain's name and its length in parentheses. A plain chain file is named
    // after the file, and a FASTA record after the first word of its header, so "beta" is dropped.
    EXPECT_EQ(dotplot::AxisTitle(loaded.sequence1, 1), "one.ptn (3)");
    EXPECT_EQ(dotplot::AxisTitle(loaded.sequence2, 2), "HBB_HUMAN (4)");
    EXPECT_EQ(loaded.sequence2->residues, "VhLT");
    EXPECT_EQ(loaded.note, "two.fa holds several records; the first, HBB_HUMAN, is shown");
}

// A coordinate file alone carries no residues, so both sequences are empty and the titles fall
// back to "chain 1" and "chain 2".
TEST_F(PlotSourceTest, AttachesChainsOfTheirLengths) {
    const LoadedPlot plain = LoadPlot({coordinates_, {}, {}});
    ASSERT_EQ(plain.read.status, ReadStatus::Loaded);
    EXPECT_FALSE(plain.sequence1 || plain.sequence2);
    EXPECT_EQ(dotplot::AxisTitle(plain.sequence1, 1), "chain 1");
    EXPECT_EQ(dotplot::AxisTitle(plain.sequence2, 2), "chain 2");

    // Attached to the plot already shown, as the window does, by the same rule.
    const LoadedPlot later =
        dotplot::AttachSequences({coordinates_, chain_, fasta_}, plain.read.plot);
    EXPECT_EQ(later.read.status, ReadStatus::Loaded) << later.read.message;
    EXPECT_EQ(later.sequence2->residues, "VhLT");
    EXPECT_EQ(later.note, "two.fa holds several records; the first, HBB_HUMAN, is shown");
    // With the files swapped, the four-residue FASTA record meets chain 1's three positions, so
    // AttachSequences refuses and attaches neither sequence.
    const LoadedPlot swapped =
        dotplot::AttachSequences({coordinates_, fasta_, chain_}, plain.read.plot);
    EXPECT_EQ(swapped.read.status, ReadStatus::Refused);
    EXPECT_FALSE(swapped.sequence1 || swapped.sequence2);

    // Given all three files, the cells come from the coordinate file, and they are the same cells
    // as the comparison above.
    const LoadedPlot attached = LoadPlot({coordinates_, chain_, fasta_});
    ASSERT_EQ(attached.read.status, ReadStatus::Loaded) << attached.read.message;
    EXPECT_EQ(attached.sequence1->residues, "lTv");
    EXPECT_EQ(attached.sequence2->name, "HBB_HUMAN");
    EXPECT_EQ(plot_test::CellsOf(attached.read.plot.cells),
              (plot_test::CellSet{{0, 2}, {1, 3}, {2, 0}}));
}

TEST_F(PlotSourceTest, RefusesWhatDoesNotBelongTogether) {
    // The system's number for a missing file: ENOENT and ERROR_FILE_NOT_FOUND are both 2.
    constexpr int kFileNotFound = 2;
    const auto short_chain = folder_.Write("short.ptn", "LT\n");
    struct Case {
        PlotSource source;
        std::string message;
    };
    for (const Case& test : std::vector<Case>{
             {{coordinates_, fasta_, chain_},
              fasta_.string() + " holds 4 residues, but chain 1 of " + coordinates_.string() +
                  " has 3 positions; the files do not belong together."},
             {{coordinates_, chain_, short_chain},
              short_chain.string() + " holds 2 residues, but chain 2 of " + coordinates_.string() +
                  " has 4 positions; the files do not belong together."},
             {{coordinates_, chain_, folder_ / "gone.fa"},
              (folder_ / "gone.fa").string() +
                  ": cannot be opened: " + platform::ErrorText(kFileNotFound) + "."},
             {{{}, folder_.Write("empty.ptn", ""), chain_},
              (folder_ / "empty.ptn").string() + ": the file is empty."},
             {{folder_.Write("cut.gb", "LOCUS       X1  3 bp\nORIGIN\n"), {}, {}},
              (folder_ / "cut.gb").string() +
                  ": the entry X1 is cut short: it ends without \"//\"."},
             {{folder_.Write("bad.cor", "3\n"), chain_, fasta_},
              (folder_ / "bad.cor").string() +
                  ", line 1: the line ends in a bare LF instead of CR LF."},
         }) {
        const LoadedPlot loaded = LoadPlot(test.source);
        EXPECT_EQ(loaded.read.status, ReadStatus::Refused);
        EXPECT_EQ(loaded.read.message, test.message);
        EXPECT_FALSE(loaded.sequence1 || loaded.sequence2);
        EXPECT_EQ(loaded.note, "");
    }
}

// A record is chosen by name or by its 1-based number: "2" picks B, the second row of the
// Stockholm file, whose residues "L.T" lose their gap. "NEXT" picks the FASTA record holding "AA".
TEST_F(PlotSourceTest, UsesTheRecordsChosen) {
    const auto aligned = folder_.Write("rows.sto", "# STOCKHOLM 1.0\nA/2-4  v-hl\nB  L.T\n//\n");
    PlotSource source{{}, aligned, fasta_};
    source.record1 = "2";
    source.record2 = "NEXT";
    const LoadedPlot loaded = LoadPlot(source);
    ASSERT_EQ(loaded.read.status, ReadStatus::Loaded) << loaded.read.message;
    EXPECT_EQ(loaded.sequence1->name, "B");
    EXPECT_EQ(loaded.sequence2->residues, "AA");
    EXPECT_EQ(loaded.note, "gaps dropped from B");

    // An empty choice takes the first record. The notes of both files are joined with "; ", the
    // gap note first.
    source.record1 = "A/2-4";
    source.record2 = "";
    const LoadedPlot first = LoadPlot(source);
    ASSERT_EQ(first.read.status, ReadStatus::Loaded) << first.read.message;
    EXPECT_EQ(first.sequence1->residues, "vhl");
    EXPECT_EQ(first.note,
              "gaps dropped from A/2-4; two.fa holds several records; the first, HBB_HUMAN, is "
              "shown");

    // Record 3 of a two-record file is refused, and the message lists the names of the records
    // that do exist.
    source.record2 = "3";
    const LoadedPlot missing = LoadPlot(source);
    EXPECT_EQ(missing.read.status, ReadStatus::Refused);
    EXPECT_EQ(missing.read.message,
              fasta_.string() + " holds no record 3: its 2 records are HBB_HUMAN, NEXT.");
}

// A name is matched first and case counts, so "r3" fails and "2" finds the fifth record named "2",
// not the second. Otherwise a number from 1 up is taken. "0", a leading zero, a number past the
// count and one too large to hold are all refused.
TEST(ChooseRecord, ByNameThenByNumber) {
    std::vector<dotplot::Sequence> records(14);
    for (std::size_t index = 0; index < records.size(); ++index)
        records[index].name = std::string(1, 'R') += std::to_string(index + 1);
    records[4].name = "2";  // a name that reads as a number is taken as the name
    struct Case {
        std::string wanted;
        bool ok;
        std::size_t index;
    };
    for (const Case& test : std::vector<Case>{{"", true, 0},
                                              {"R3", true, 2},
                                              {"2", true, 4},
                                              {"14", true, 13},
                                              {"1", true, 0},
                                              {"r3", false, 0},
                                              {"15", false, 0},
                                              {"0", false, 0},
                                              {"03", false, 0},
                                              {"99999999999999999999999", false, 0}}) {
        const dotplot::RecordChoice choice = dotplot::ChooseRecord(records, test.wanted, "f.fa");
        EXPECT_EQ(choice.ok, test.ok) << test.wanted;
        if (test.ok) {
            EXPECT_EQ(choice.index, test.index) << test.wanted;
        }
    }
    // The list stops after twelve names and counts the rest: 14 minus 12 gives "and 2 more
    // records". A single record is named as "its record is".
    EXPECT_EQ(dotplot::ChooseRecord(records, "X", "f.fa").message,
              "f.fa holds no record X: its 14 records are R1, R2, R3, R4, 2, R6, R7, R8, R9, R10, "
              "R11, R12 and 2 more records.");
    EXPECT_EQ(dotplot::ChooseRecord({records.front()}, "X", "f.fa").message,
              "f.fa holds no record X: its record is R1.");
}

// Chains of the right lengths are still refused where a set cell of the coordinate file
// pairs residues that differ: exactly for two chain files, whose bytes the conversion
// compared, in either case where a FASTA file is one of them. The first such cell, by p1
// and then p2, is named; a coarse cell needs some equal residue among its positions.
TEST_F(PlotSourceTest, AttachedChainsPairEqualResiduesInEverySetCell) {
    // "acd" against "dca": the conversion's cells (1,3), (2,2) and (3,1).
    const auto acd_plot = folder_.Write("acd.cor", "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
    // 65,537 positions a side, two a cell: the pair (65537, 1) alone.
    const std::string long_a = std::string(65536, 'x') + "a";
    // Two positions per stored cell, so cell p2 = 1-2 covers positions 1 and 2. In the first
    // coarse case chain 2 holds 'a' at position 2, which equals chain 1's 'a' at 65537, and the
    // cell is accepted. In the second case every residue of chain 2 is 'y', so no pair in the cell
    // matches.
    const auto coarse_plot = folder_.Write("coarse.cor", "65537\r\n65537\r\n65537,1\r\n");
    struct Case {
        const char* name;
        std::filesystem::path plot;
        std::string chain1;  // file name, then its contents
        std::string bytes1;
        std::string chain2;
        std::string bytes2;
        std::string refusal;  // what follows "A and B are not the chains of C: "; empty: taken
    };
    // Two chain files are compared byte for byte, so "aCd" breaks cell (2, 2). A FASTA file on
    // either side makes case not count, so "ACD" is accepted. The first broken cell in p1 order is
    // named: "dcs" puts s at p2 3, against a at p1 1. A byte that is not a letter is shown in hex.
    const Case cases[] = {
        {"the converted chains", acd_plot, "one.ptn", "acd\n", "two.ptn", "dca\n", ""},
        {"FASTA in capitals", acd_plot, "one.fa", ">ONE\nACD\n", "two.ptn", "dca\n", ""},
        {"chain files in another case", acd_plot, "one.ptn", "aCd\n", "two.ptn", "dca\n",
         "its cell p1 = 2, p2 = 2 is set, but pairs C with c."},
        {"a residue off", acd_plot, "one.ptn", "acd\n", "two.fa", ">TWO\ndcs\n",
         "its cell p1 = 1, p2 = 3 is set, but pairs a with s."},
        {"a byte without a letter", acd_plot, "one.ptn",
         "\xe9"
         "cd\n",
         "two.ptn", "dca\n", "its cell p1 = 1, p2 = 3 is set, but pairs byte 0xE9 with a."},
        {"coarse, a pair in the cell", coarse_plot, "one.ptn", long_a + "\n", "two.ptn",
         "ya" + std::string(65535, 'y') + "\n", ""},
        {"coarse, none", coarse_plot, "one.ptn", long_a + "\n", "two.ptn",
         std::string(65537, 'y') + "\n",
         "its cell p1 = 65537, p2 = 1-2 is set, but no residue at p1 65537 equals one at p2 1-2."},
    };
    // Each case is checked both ways, loaded with its chains and attached to a plain load, and
    // both must give the same message. An accepted attach has sequence 1 set.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const PlotSource source{test.plot, folder_.Write(test.chain1, test.bytes1),
                                folder_.Write(test.chain2, test.bytes2)};
        // An empty refusal means the files are accepted. Otherwise the message names both chain
        // files and the plot, followed by the case's own text.
        const std::string refusal =
            test.refusal.empty()
                ? std::string()
                : source.sequence_file1.string() + " and " + source.sequence_file2.string() +
                      " are not the chains of " + test.plot.string() + ": " + test.refusal;
        // Attached while loading, as --chains does, and to the plot shown, as the window does.
        const LoadedPlot loaded = LoadPlot(source);
        EXPECT_EQ(loaded.read.message, refusal);
        EXPECT_EQ(loaded.read.status, refusal.empty() ? ReadStatus::Loaded : ReadStatus::Refused);
        const LoadedPlot plain = LoadPlot({test.plot, {}, {}});
        ASSERT_EQ(plain.read.status, ReadStatus::Loaded);
        const LoadedPlot attached = dotplot::AttachSequences(source, plain.read.plot);
        EXPECT_EQ(attached.read.message, refusal);
        EXPECT_EQ(attached.sequence1.has_value(), refusal.empty());
    }
}

}  // namespace
