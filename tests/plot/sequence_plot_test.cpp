// SPDX-License-Identifier: MIT
#include "sequence_plot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "conversion.h"
#include "coordinate_reader.h"
#include "plot_model.h"
#include "sequence_file.h"
#include "temp_folder.h"

namespace {

using dotplot::ComputeSequencePlot;
using dotplot::DotPlot;
using dotplot::ReadResult;
using dotplot::ReadStatus;

// The real-protein test skips itself when this folder has no globins45.fa, so the other tests run
// without the tutorial files.
const std::filesystem::path kTutorialFolder = "/usr/share/doc/hmmer/examples/tutorial";

// Only ASCII A to Z are shifted down by 32 to lower case. Other bytes, including those above 0x7F,
// pass through unchanged, so the conversion sees the same non-letters as the direct plot.
std::string LowerCased(std::string text) {
    for (char& byte : text)
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<char>(byte + 32);
    return text;
}

// Builds the 26 single-character strings "a" to "z", used as the letter list that tells the
// conversion which residues may match.
std::vector<std::string> AllLetters() {
    std::vector<std::string> letters;
    for (char letter = 'a'; letter <= 'z'; ++letter) letters.emplace_back(1, letter);
    return letters;
}

// The plot Vexaron's own road gives: the lower-cased chains written as chain files,
// converted with all 26 letters listed, and the coordinate file read back.
DotPlot PlotByConversion(const std::string& residues1, const std::string& residues2) {
    const test_support::TempFolder folder;
    const auto chain1 = folder.Write("1.ptn", LowerCased(residues1));
    const auto chain2 = folder.Write("2.ptn", LowerCased(residues2));
    const auto target = folder / "plot.cor";
    // EXPECT is used instead of ASSERT because gtest's ASSERT macros return void and cannot appear
    // in a function returning a DotPlot. A failed conversion still yields a plot to compare.
    const conversion::ConversionOutcome outcome =
        conversion::RunConversion(chain1, chain2, target, AllLetters());
    EXPECT_EQ(outcome.kind, conversion::OutcomeKind::Success) << outcome.message;
    ReadResult read = dotplot::ReadCoordinateFile(target);
    EXPECT_EQ(read.status, ReadStatus::Loaded) << read.message;
    return std::move(read.plot);
}

// The direct plot must load or the comparison stops. The fields are then compared one by one, so a
// failure names the first one that differs.
void ExpectSamePlot(const std::string& residues1, const std::string& residues2) {
    const ReadResult direct = ComputeSequencePlot(residues1, residues2);
    ASSERT_EQ(direct.status, ReadStatus::Loaded) << direct.message;
    const DotPlot converted = PlotByConversion(residues1, residues2);
    EXPECT_EQ(direct.plot.length1, converted.length1);
    EXPECT_EQ(direct.plot.length2, converted.length2);
    EXPECT_EQ(direct.plot.scale, converted.scale);
    EXPECT_EQ(direct.plot.cells.width(), converted.cells.width());
    EXPECT_EQ(direct.plot.cells.height(), converted.cells.height());
    EXPECT_EQ(direct.plot.cells.CellCount(), converted.cells.CellCount());
    EXPECT_EQ(direct.plot.pair_lines, converted.pair_lines);
    EXPECT_EQ(direct.plot.Tally().count, converted.Tally().count);
    EXPECT_EQ(direct.plot.Tally().distinct, converted.Tally().distinct);
    // The set comparison checks each cell position, which matters because two plots can agree on
    // every count above and still place cells differently.
    EXPECT_EQ(plot_test::CellsOf(direct.plot.cells), plot_test::CellsOf(converted.cells));
}

// Letters of both cases and bytes that must never match: stop, gap, digits, Latin-1.
std::string RandomResidues(std::mt19937_64& random, std::size_t length) {
    // The 55 bytes mix standard and ambiguity letters in both cases, the rarer letters O, U and J,
    // a stop, a gap, two digits and two bytes above 0x7F. This means a random pair exercises both
    // matching and non-matching bytes.
    static const std::string kAlphabet =
        "ACDEFGHIKLMNPQRSTVWYacdefghiklmnpqrstvwyBXZbxzOUJ*-09\xE9\xC9";
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    // The string is sized first and every byte is then overwritten by a uniformly picked alphabet
    // entry.
    std::string residues(length, ' ');
    for (char& residue : residues) residue = kAlphabet[pick(random)];
    return residues;
}

// If bytes were compared literally, (2,2) star, (3,3) digit and (4,6) high byte would also be
// cells. Only a/A at (0,0) and K/k at (1,1) remain, so identical non-letters never pair.
TEST(SequencePlot, MatchesLettersIgnoringCaseOnly) {
    // Stops, digits and Latin-1 letters (é against É) pair with nothing.
    const ReadResult result = ComputeSequencePlot("aK*1\xE9", "Ak*1-\xC9\xE9");
    ASSERT_EQ(result.status, ReadStatus::Loaded);
    EXPECT_EQ(result.plot.length1, 5U);
    EXPECT_EQ(result.plot.length2, 7U);
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), (plot_test::CellSet{{0, 0}, {1, 1}}));
}

// An empty side still loads, keeps the other side's length of 3, and has no cells.
TEST(SequencePlot, EmptySequenceGivesEmptyPlot) {
    const ReadResult result = ComputeSequencePlot("", "ACD");
    ASSERT_EQ(result.status, ReadStatus::Loaded);
    EXPECT_EQ(result.plot.length1, 0U);
    EXPECT_EQ(result.plot.length2, 3U);
    EXPECT_EQ(result.plot.cells.CellCount(), 0U);
}

TEST(SequencePlot, SameAsConvertingRandomPairs) {
    // A fixed seed makes the random residues the same on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(20261216);
    // The sizes cover a single cell, lopsided shapes in both directions and near-square plots.
    for (const auto& [length1, length2] : std::vector<std::pair<std::size_t, std::size_t>>{
             {1, 1}, {7, 300}, {257, 255}, {600, 1100}, {3000, 40}}) {
        SCOPED_TRACE(std::to_string(length1) + " x " + std::to_string(length2));
        ExpectSamePlot(RandomResidues(random, length1), RandomResidues(random, length2));
    }
}

// Longer than a stored side may be, so both keep it at two positions a cell.
TEST(SequencePlot, SameAsConvertingWhenCoarse) {
    std::mt19937_64 random(7);
    const std::string long_one = RandomResidues(random, dotplot::kMaxStoredSide + 11);
    const std::string short_one = "Wy*";
    // This confirms the coarse path with two positions per cell is really taken before the
    // comparison, so the test cannot silently pass at scale 1.
    ASSERT_EQ(ComputeSequencePlot(long_one, short_one).plot.scale, 2U);
    ExpectSamePlot(long_one, short_one);
}

// The one record of a sequence file.
dotplot::Sequence OnlyRecord(const std::filesystem::path& file) {
    const auto read = dotplot::ReadSequenceRecords(file);
    EXPECT_TRUE(read.ok) << read.message;
    EXPECT_EQ(read.records.size(), 1U) << file;
    // On a failed read an empty Sequence is returned, because EXPECT cannot abort a function that
    // returns a value.
    return read.ok ? read.records.front() : dotplot::Sequence{};
}

TEST(SequencePlot, SameAsConvertingRealProteins) {
    if (!std::filesystem::exists(kTutorialFolder / "globins45.fa"))
        GTEST_SKIP() << "no HMMER tutorial files in " << kTutorialFolder << " (hmmer-examples)";
    const auto globins = dotplot::ReadSequenceRecords(kTutorialFolder / "globins45.fa");
    ASSERT_TRUE(globins.ok) << globins.message;
    ASSERT_EQ(globins.records.size(), 45U);
    const dotplot::Sequence human = OnlyRecord(kTutorialFolder / "HBB_HUMAN");
    const dotplot::Sequence sevenless = OnlyRecord(kTutorialFolder / "7LESS_DROME");
    EXPECT_EQ(human.name, "HBB_HUMAN");
    EXPECT_EQ(human.residues.size(), 146U);
    EXPECT_EQ(sevenless.residues.size(), 2554U);
    // Records 0, 11 and 44 are the first, one middle and the last of the 45 records.
    for (const std::size_t index : {0U, 11U, 44U}) {
        SCOPED_TRACE(globins.records[index].name);
        ExpectSamePlot(human.residues, globins.records[index].residues);
    }
    ExpectSamePlot(sevenless.residues, globins.records[3].residues);
    // A sequence against itself compares the longest real input with a full diagonal.
    ExpectSamePlot(sevenless.residues, sevenless.residues);
}

TEST(SequencePlot, ReportsProgressAndCancels) {
    // Every pair of 'A' matches, so 3000 × 3000 = 9,000,000 cells. The same number is the progress
    // total.
    const std::string all_a(3000, 'A');
    std::uint64_t last_done = 0;
    std::uint64_t told_total = 0;
    const ReadResult whole =
        ComputeSequencePlot(all_a, all_a, [&](std::uint64_t done, std::uint64_t total) {
            // Progress must never decrease between calls.
            EXPECT_GE(done, last_done);
            last_done = done;
            told_total = total;
            return true;
        });
    ASSERT_EQ(whole.status, ReadStatus::Loaded);
    EXPECT_EQ(told_total, 9'000'000U);
    // The final call reports done equal to total, so the callback also sees completion.
    EXPECT_EQ(last_done, 9'000'000U);
    EXPECT_EQ(whole.plot.cells.CellCount(), 9'000'000U);

    const ReadResult cancelled =
        ComputeSequencePlot(all_a, all_a, [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_EQ(cancelled.status, ReadStatus::Cancelled);
}

}  // namespace
