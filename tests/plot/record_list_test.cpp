// SPDX-License-Identifier: MIT
#include "record_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

using dotplot::RecordRow;

// Collects the name of each row in the rows' order, so a filter's result can be compared with a
// plain list of names, order included.
std::vector<std::string> NamesOf(const std::vector<RecordRow>& rows) {
    std::vector<std::string> names;
    for (const RecordRow& row : rows) names.push_back(row.name);
    return names;
}

TEST(RecordList, FiltersByNameOrDescription) {
    std::vector<dotplot::Sequence> records(3);
    records[0] = {"HBB_HUMAN", "VHLTPEEK", "Hemoglobin beta"};
    records[1] = {"MYG_PHYCA", "VLSEGEWQLV", "Myoglobin"};
    records[2] = {"7LESS_DROME", "MTMF", "Protein sevenless"};
    const std::vector<RecordRow> rows = dotplot::RecordRows(records);
    ASSERT_EQ(rows.size(), 3U);
    // Rows are numbered from 1, so the second record gets 2, and a row's length counts its
    // residues: VLSEGEWQLV gives 10.
    EXPECT_EQ(rows[1].number, 2U);
    EXPECT_EQ(rows[1].length, 10U);
    EXPECT_EQ(rows[2].description, "Protein sevenless");
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    // "globin" matches within "Hemoglobin beta" and "Myoglobin", " SEVEN " matches "sevenless"
    // despite the spaces and case, and empty or blank text keeps every row in its order.
    for (const Case& test : std::vector<Case>{
             {"", {"HBB_HUMAN", "MYG_PHYCA", "7LESS_DROME"}},
             {"  ", {"HBB_HUMAN", "MYG_PHYCA", "7LESS_DROME"}},
             {"globin", {"HBB_HUMAN", "MYG_PHYCA"}},  // in the descriptions
             {"human", {"HBB_HUMAN"}},                // in a name, any case
             {" SEVEN ", {"7LESS_DROME"}},
             {"kinase", {}},
         })
        EXPECT_EQ(NamesOf(dotplot::FilterRecordRows(rows, test.typed)), test.names) << test.typed;
}

// A question is expected only for a file of several records with no record named yet; a named
// record, a single record or a missing file yields none.
TEST(RecordList, AsksOnlyWhereThereIsAChoice) {
    const test_support::TempFolder folder;
    const auto several = folder.Write("two.fa", ">A one\nMK\n>B\nW\n");
    const auto single = folder.Write("one.fa", ">A\nMK\n");
    const std::optional<dotplot::RecordQuestion> question = dotplot::RecordQuestionFor(several, "");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Choose the record of two.fa");
    EXPECT_EQ(NamesOf(question->rows), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(dotplot::RecordQuestionFor(several, "B"));  // chosen already
    EXPECT_FALSE(dotplot::RecordQuestionFor(single, ""));
    EXPECT_FALSE(dotplot::RecordQuestionFor(folder / "missing.fa", ""));  // the load says why
}

}  // namespace
