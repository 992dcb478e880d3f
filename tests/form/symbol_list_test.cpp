// SPDX-License-Identifier: MIT
#include "form/symbol_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "form/layout.h"

namespace form {
namespace {

// AddsSymbol takes whether something is typed and how many entries the list holds. It is true only
// with a typed symbol and fewer than kSymbolCapacity entries: 19 entries still take one, and 20
// (the capacity, as the next test shows) take none.
TEST(SymbolListTest, AddsOnlyATypedSymbolWhileThereIsRoom) {
    EXPECT_TRUE(AddsSymbol(true, 0));
    EXPECT_TRUE(AddsSymbol(true, 19));
    EXPECT_FALSE(AddsSymbol(true, 20));
    EXPECT_FALSE(AddsSymbol(false, 0));
    EXPECT_FALSE(AddsSymbol(false, 19));
}

// The default list fills the capacity exactly, so with it as it stands AddsSymbol refuses any
// typed symbol until something is removed.
TEST(SymbolListTest, DefaultListIsFullAndAscending) {
    EXPECT_EQ(kDefaultSymbols.size(), kSymbolCapacity);
    EXPECT_TRUE(std::is_sorted(kDefaultSymbols.begin(), kDefaultSymbols.end()));
    EXPECT_EQ(std::string(kDefaultSymbols), "acdefghiklmnpqrstvwy");
}

// Carries out RowsToDelete on `entries` the way a list control would, one deletion at a time.
std::string RemoveMarked(std::string entries, const std::string& marks) {
    // One mark per entry. Only 'x' marks an entry; any other character leaves it in place.
    std::vector<bool> marked;
    for (const char mark : marks) marked.push_back(mark == 'x');
    // The rows are applied in the order given, each to the list as the earlier deletions left it,
    // so every row must still be valid at its turn.
    for (const std::size_t row : RowsToDelete(marked)) {
        EXPECT_LT(row, entries.size());
        // Out-of-range rows fail the test and stop, since erase would otherwise throw
        // std::out_of_range.
        if (row >= entries.size()) break;
        entries.erase(row, 1);
    }
    return entries;
}

struct TRemovalCase {
    const char* label;
    std::string entries;
    std::string marks;  // 'x' marks the entry above it
    std::string remaining;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TRemovalCase& c, std::ostream* out) { *out << c.label; }

// Gives each instance the case's label as its name, so the labels must be unique and valid in a
// test name.
std::string CaseLabel(const testing::TestParamInfo<TRemovalCase>& test) { return test.param.label; }

class RemovalTest : public testing::TestWithParam<TRemovalCase> {};

TEST_P(RemovalTest, RemovesEveryMarkedEntryAndKeepsTheOrder) {
    const TRemovalCase& c = GetParam();
    EXPECT_EQ(RemoveMarked(c.entries, c.marks), c.remaining);
}

// Repeats shows that removal goes by row, not by value: the unmarked third 'a' of "aaab" must
// stay.
INSTANTIATE_TEST_SUITE_P(Lists, RemovalTest,
                         testing::Values(TRemovalCase{"NothingMarked", "acde", "....", "acde"},
                                         TRemovalCase{"Neighbours", "acde", ".xx.", "ae"},
                                         TRemovalCase{"FirstAndLast", "acde", "x..x", "cd"},
                                         TRemovalCase{"EveryOther", "acdefg", "x.x.x.", "ceg"},
                                         TRemovalCase{"Repeats", "aaab", "xx.x", "a"},
                                         TRemovalCase{"All", "acde", "xxxx", ""},
                                         TRemovalCase{"EmptyList", "", "", ""}),
                         CaseLabel);

}  // namespace
}  // namespace form
