// SPDX-License-Identifier: MIT
// The conversion's file read back by the viewer: random chains converted by the real
// conversion, the file read by the real reader, and the cells compared with the pairs of
// the cell-by-cell model.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "conversion.h"
#include "coordinate_reader.h"
#include "pair_model.h"
#include "plot_model.h"
#include "temp_folder.h"

namespace {

std::string RandomChain(std::size_t length, std::string_view letters, std::mt19937_64& random) {
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string chain;
    for (std::size_t index = 0; index < length; ++index) chain += letters[pick(random)];
    return chain;
}

struct RoundTripCase {
    const char* name;
    std::size_t length1;
    std::size_t length2;
    const char* letters;  // drawn from at random; some outside the symbol list
};

class RoundTripTest : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, CellsAreTheModelsPairs) {
    const RoundTripCase& test = GetParam();
    const test_support::TempFolder folder;
    std::mt19937_64 random(20261216);
    for (int round = 0; round < 3; ++round) {
        const std::string chain1 = RandomChain(test.length1, test.letters, random);
        const std::string chain2 = RandomChain(test.length2, test.letters, random);
        const auto name1 = folder.Write("one.ptn", chain1 + "\r\n");
        const auto name2 = folder.Write("two.ptn", chain2 + "\r\n");
        const auto target = folder / "pairs.cor";
        const conversion::ConversionOutcome outcome =
            conversion::RunConversion(name1, name2, target, test_support::kDefaultSymbols);
        ASSERT_EQ(outcome.kind, conversion::OutcomeKind::Success) << outcome.message;

        const dotplot::ReadResult read = dotplot::ReadCoordinateFile(target);
        ASSERT_EQ(read.status, dotplot::ReadStatus::Loaded) << read.message;
        const dotplot::DotPlot& plot = read.plot;
        EXPECT_EQ(plot.length1, chain1.size());
        EXPECT_EQ(plot.length2, chain2.size());
        const auto pairs = test_support::ModelPairs(chain1, chain2, test_support::kDefaultSymbols);
        plot_test::CellSet expected;
        for (const auto& [p1, p2] : pairs)
            expected.insert({static_cast<std::uint32_t>((p1 - 1) / plot.scale),
                             static_cast<std::uint32_t>((p2 - 1) / plot.scale)});
        ASSERT_EQ(plot_test::CellsOf(plot.cells), expected) << "round " << round;
        // The conversion never repeats a pair, so even a coarse plot knows its cells.
        EXPECT_EQ(plot.Tally().count, pairs.size());
        EXPECT_TRUE(plot.Tally().distinct);
        EXPECT_EQ(plot.pair_lines, pairs.size());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chains, RoundTripTest,
    testing::Values(RoundTripCase{"Empty", 0, 40, "acd"}, RoundTripCase{"Few", 30, 20, "acdxyz"},
                    RoundTripCase{"AminoAcids", 700, 500, "acdefghiklmnpqrstvwy"},
                    // Long enough for positions of every length the parser treats apart.
                    RoundTripCase{"Dense", 1500, 1200, "aac"},
                    // Wider than a stored side: kept at two positions a cell.
                    RoundTripCase{"Coarse", (std::size_t{1} << 20) + 7, 3, "acxxxxxxxx"}),
    plot_test::NameOfCase);

}  // namespace
