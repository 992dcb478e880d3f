// SPDX-License-Identifier: MIT
#include "match_pairs.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "pair_model.h"

namespace conversion {
namespace {

using test_support::Pair;

using test_support::kDefaultSymbols;

// Collects every (chain1 position, chain2 position) pair that EmitPairRows reports, in emission
// order. The sink receives one row per chain1 position: its position plus the column of matching
// chain2 positions. It returns true so emission runs to the end.
std::vector<Pair> ComputePairs(const std::string& chain1, const std::string& chain2,
                               const std::vector<std::string>& symbols) {
    const SymbolTable table = FillSymbolTable(symbols);
    std::vector<Pair> pairs;
    EmitPairRows(BuildSortedChain(chain1, table), BuildSortedChain(chain2, table), table,
                 [&](std::size_t, Position p1, std::span<const Position> column) {
                     for (const Position p2 : column) pairs.emplace_back(p1, p2);
                     return true;
                 });
    return pairs;
}

// One parameterized case. The name doubles as the generated test name, so it must stay a valid
// identifier.
struct PairCase {
    const char* name;
    std::string chain1;
    std::string chain2;
    std::vector<std::string> symbols;
    std::vector<Pair> expected;
};

// Prints only the name, so a failing parameter is reported by its case name rather than its field
// dump.
void PrintTo(const PairCase& c, std::ostream* out) { *out << c.name; }

class PairsTest : public testing::TestWithParam<PairCase> {};

TEST_P(PairsTest, EmitsEveryMatchingCellOnceInOrder) {
    const PairCase& c = GetParam();
    EXPECT_EQ(ComputePairs(c.chain1, c.chain2, c.symbols), c.expected);
}

// Positions are 1-based. In GroupedBySymbolInListOrder, the rows for a (chain1 positions 2 and 4,
// each meeting chain2 position 1) precede the rows for g (chain1 positions 1 and 3, each meeting 2
// and 3). So rows are grouped by symbol in list order, then by ascending chain1 position. Within a
// row, chain2 positions ascend.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairsTest,
    testing::Values(
        PairCase{"Crossing", "acd", "dca", kDefaultSymbols, {{1, 3}, {2, 2}, {3, 1}}},
        PairCase{"GroupedBySymbolInListOrder",
                 "gaga",
                 "agg",
                 kDefaultSymbols,
                 {{2, 1}, {4, 1}, {1, 2}, {1, 3}, {3, 2}, {3, 3}}},
        PairCase{"BlanksNeverPair", "a c", "c a", kDefaultSymbols, {{1, 3}, {3, 1}}},
        PairCase{"CaseSensitive", "MKV", "mkv", kDefaultSymbols, {}},
        PairCase{"EmptyList", "acd", "acd", {}, {}},
        PairCase{"NoListedSymbolInOneChain", "xyz", "acd", kDefaultSymbols, {}},
        PairCase{"ListOutOfOrderLosesNothing", "ac", "ca", {"c", "a"}, {{2, 1}, {1, 2}}},
        PairCase{"RepeatedSymbolAddsNothing", "a", "a", {"a", "a"}, {{1, 1}}},
        PairCase{"RepeatKeepsTheFirstEntrysPlace", "ac", "ac", {"c", "a", "c"}, {{2, 2}, {1, 1}}},
        PairCase{"SymbolMissingFromChain1", "c", "ac", {"a", "c"}, {{1, 2}}},
        PairCase{"EmptyEntriesAreSkipped", "ac", "ca", {"", "a", "", "c"}, {{1, 2}, {2, 1}}},
        PairCase{"OnlyTheFirstByteOfAnEntryCounts", "ab", "ba", {"ab"}, {{1, 2}}},
        PairCase{"HighAndNulBytesPairAsListed",
                 std::string("\xff\0", 2),
                 std::string("\0\xff", 2),
                 {"\xff", std::string(1, '\0')},
                 {{1, 2}, {2, 1}}},
        PairCase{"EmptyChains", "", "", kDefaultSymbols, {}}),
    [](const testing::TestParamInfo<PairCase>& case_info) { return case_info.param.name; });

// Checks EmitPairRows against ModelPairs on random chains. The fixed seed keeps every run on the
// same inputs.
TEST(PairsTest, MatchesTheCellByCellDefinitionOnRandomInputs) {
    std::mt19937 random(12345);
    // Mixes listed lowercase symbols with uppercase, a blank and a high byte, so case, blank and
    // byte-value handling all get exercised.
    const std::string alphabet = "acgtAC \xff";
    auto random_string = [&](std::size_t max_length) {
        // Builds a string of random length from 0 to max_length, so empty chains and empty lists
        // also occur. The placeholder blanks are all overwritten below.
        std::string text(std::uniform_int_distribution<std::size_t>(0, max_length)(random), ' ');
        for (char& c : text)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0,
                                                                    alphabet.size() - 1)(random)];
        return text;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string chain1 = random_string(30);
        const std::string chain2 = random_string(30);
        std::vector<std::string> symbols;
        // Every seventh round, starting at round 0, the list holds only empty entries, which must
        // yield no pairs at all.
        for (char c : random_string(6)) symbols.push_back(round % 7 == 0 ? "" : std::string(1, c));
        ASSERT_EQ(ComputePairs(chain1, chain2, symbols),
                  test_support::ModelPairs(chain1, chain2, symbols))
            << "chain1=" << chain1 << " chain2=" << chain2;
    }
}

// "aacc" against "ac" gives four rows (a at 1 and 2, c at 3 and 4). The sink fails on its third
// call, so emission must return false without a fourth call.
TEST(PairsTest, StopsAsSoonAsTheSinkFails) {
    const SymbolTable table = FillSymbolTable({"a", "c"});
    int calls = 0;
    const bool completed =
        EmitPairRows(BuildSortedChain("aacc", table), BuildSortedChain("ac", table), table,
                     [&](std::size_t, Position, std::span<const Position>) { return ++calls < 3; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(calls, 3);
}

// A single 50000-byte chain of one listed symbol must keep every position, from 1 up to 50000.
TEST(PairsTest, HasNoFixedCapacity) {
    const std::string chain(50000, 'a');
    const SymbolTable table = FillSymbolTable({"a"});
    const SortedChain sorted = BuildSortedChain(chain, table);
    ASSERT_EQ(sorted.positions.size(), chain.size());
    EXPECT_EQ(sorted.positions.front(), 1U);
    EXPECT_EQ(sorted.positions.back(), 50000U);
}

}  // namespace
}  // namespace conversion
