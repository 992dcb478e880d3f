// SPDX-License-Identifier: MIT
#include "substitution_matrix.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "temp_folder.h"

namespace {

using dotplot::BuiltInMatrix;
using dotplot::BuiltInMatrixNames;
using dotplot::FindMatrix;
using dotplot::ParseMatrixText;
using dotplot::SubstitutionMatrix;

// The expected letters() string for every built-in table: 25 letters in this order, ending with X
// and the stop.
constexpr char kStandardLetters[] = "ARNDCQEGHILKMFPSTWYVBJZX*";

// Every built-in table: its 25 letters, symmetric, with the published diagonal values that
// a slip of typing would most likely disturb, and its X column and stop row.
TEST(SubstitutionMatrix, BuiltInTablesAreThePublishedOnes) {
    // The fields are the expected W–W, C–C, A–A and X–X scores and the score of A against the
    // stop.
    struct Known {
        const char* name;
        int w_w, c_c, a_a, stop, x_x;
    };
    const Known known[] = {
        {"blosum45", 15, 12, 5, -5, -1}, {"blosum50", 15, 13, 5, -5, -1},
        {"blosum62", 11, 9, 4, -4, -1},  {"blosum80", 11, 9, 5, -6, -1},
        {"blosum90", 11, 9, 5, -6, -1},  {"pam30", 13, 10, 6, -17, -1},
        {"pam70", 13, 9, 5, -11, -1},    {"pam250", 17, 12, 2, -8, -1},
    };
    for (const Known& entry : known) {
        SCOPED_TRACE(entry.name);
        const std::optional<SubstitutionMatrix> matrix = BuiltInMatrix(entry.name);
        ASSERT_TRUE(matrix.has_value());
        EXPECT_EQ(matrix->letters(), kStandardLetters);
        for (const char a : std::string(kStandardLetters)) {
            for (const char b : std::string(kStandardLetters)) {
                // All 625 ordered pairs are checked. The first asymmetric pair ends the test
                // instead of flooding the output.
                ASSERT_EQ(matrix->Score(a, b), matrix->Score(b, a)) << a << b;
            }
        }
        EXPECT_EQ(matrix->Score('W', 'W'), entry.w_w);
        EXPECT_EQ(matrix->Score('C', 'C'), entry.c_c);
        EXPECT_EQ(matrix->Score('A', 'A'), entry.a_a);
        EXPECT_EQ(matrix->Score('A', '*'), entry.stop);
        // Stop against stop scores 1 in every listed table, while A against stop gives that
        // table's lowest score.
        EXPECT_EQ(matrix->Score('*', '*'), 1);
        EXPECT_EQ(matrix->Score('X', 'X'), entry.x_x);
        EXPECT_EQ(matrix->Lowest(), entry.stop);
    }
    // A few off-diagonal BLOSUM62 values, each in a different row.
    const SubstitutionMatrix blosum62 = *BuiltInMatrix("BLOSUM62");
    EXPECT_EQ(blosum62.name(), "BLOSUM62");
    EXPECT_EQ(blosum62.Score('W', 'Y'), 2);
    EXPECT_EQ(blosum62.Score('I', 'V'), 3);
    EXPECT_EQ(blosum62.Score('D', 'E'), 2);
    EXPECT_EQ(blosum62.Score('N', 'B'), 4);
    EXPECT_EQ(blosum62.Score('G', 'I'), -4);
    EXPECT_EQ(blosum62.Score('E', 'C'), -4);
    EXPECT_EQ(blosum62.Highest(), 11);
}

TEST(SubstitutionMatrix, NamesCaseAndResiduesWithoutARow) {
    EXPECT_TRUE(BuiltInMatrix("Pam250").has_value());
    EXPECT_FALSE(BuiltInMatrix("blosum63").has_value());
    // Nine names exist, one more than the tables checked above, and each must resolve.
    EXPECT_EQ(BuiltInMatrixNames().size(), 9U);
    for (const std::string& name : BuiltInMatrixNames()) EXPECT_TRUE(BuiltInMatrix(name)) << name;

    const SubstitutionMatrix blosum62 = *BuiltInMatrix("blosum62");
    EXPECT_EQ(blosum62.Score('w', 'W'), 11);
    EXPECT_EQ(blosum62.Score('c', 'c'), 9);
    // "-", "U" and digits have no row: they score as X does.
    EXPECT_EQ(blosum62.Score('-', 'A'), -1);
    EXPECT_EQ(blosum62.Score('U', 'u'), -1);
    EXPECT_EQ(blosum62.Score('7', '*'), -4);

    const SubstitutionMatrix identity = *BuiltInMatrix("IDENTITY");
    // Identity scores 1 for the same letter ignoring case and 0 otherwise. Unlike BLOSUM62, X
    // scores 1 with itself here.
    EXPECT_EQ(identity.Score('k', 'K'), 1);
    EXPECT_EQ(identity.Score('X', 'x'), 1);
    EXPECT_EQ(identity.Score('K', 'R'), 0);
    // Bytes that are no letter pair with nothing, as in the plain dot plot.
    EXPECT_EQ(identity.Score('*', '*'), 0);
    EXPECT_EQ(identity.Score('-', 'X'), 0);

    // Without an X row, a residue without a row takes the matrix's lowest score.
    const auto parsed = ParseMatrixText("  a c\nA 2 -3\nC -3 5\n", "small");
    ASSERT_TRUE(parsed.matrix) << parsed.message;
    EXPECT_EQ(parsed.matrix->Score('Q', 'a'), -3);
    EXPECT_EQ(parsed.matrix->Score('Q', 'Q'), -3);
    EXPECT_EQ(parsed.matrix->Score('c', 'C'), 5);
}

TEST(SubstitutionMatrix, ReadsFilesInNcbiFormat) {
    const test_support::TempFolder folder;
    // The file uses CRLF endings, '#' comments, a blank line and a '+' sign on 7, all of which
    // must be accepted.
    const auto file = folder.Write("tiny.mat",
                                   "# a comment\r\n"
                                   "#\r\n"
                                   "\r\n"
                                   "   A  C  X\r\n"
                                   "C -1 +7 -2\r\n"  // rows in any order
                                   "A  4 -1 -2\r\n"
                                   "X -2 -2 -2\r\n");
    const auto read = FindMatrix(file.string());
    ASSERT_TRUE(read.matrix) << read.message;
    // Read from a path, the matrix is named by that path string.
    EXPECT_EQ(read.matrix->name(), file.string());
    EXPECT_EQ(read.matrix->Score('a', 'a'), 4);
    EXPECT_EQ(read.matrix->Score('C', 'C'), 7);
    EXPECT_EQ(read.matrix->Score('A', 'C'), -1);
    // W has no row here, so it scores as X does: -2.
    EXPECT_EQ(read.matrix->Score('W', 'A'), -2);

    const auto missing = FindMatrix((folder / "none.mat").string());
    EXPECT_FALSE(missing.matrix);
    EXPECT_NE(missing.message.find("none.mat: cannot be opened"), std::string::npos)
        << missing.message;
}

TEST(SubstitutionMatrix, RefusesMalformedFilesWithTheLine) {
    // Each malformed text is paired with its exact message. Lines are counted from 1 and include
    // comments, and an error found after the final newline names the following line.
    const std::vector<std::tuple<const char*, const char*>> cases = {
        {"", "m, line 1: there is no line of column letters."},
        {"# only a comment\n", "m, line 2: there is no line of column letters."},
        {"  A AB\n", "m, line 1: the column letters must be single characters, not \"AB\"."},
        {"  A a\n", "m, line 1: the letter A heads two columns."},
        {"  A C\nA 1 2\n12 2 3\n", "m, line 3: a row must start with its letter, not \"12\"."},
        {"  A C\nA 1 2\nG 1 2\n", "m, line 3: the row G has no column."},
        {"  A C\nA 1 2\na 1 2\n", "m, line 3: the row A is given twice."},
        {"  A C\nA 1\n", "m, line 2: the row A has 1 scores for 2 columns."},
        {"  A C\nA 1 2 3\n", "m, line 2: the row A has 3 scores for 2 columns."},
        {"  A C\nA 1 2.5\n", "m, line 2: \"2.5\" is no whole number."},
        {"  A C\nA 1 --2\n", "m, line 2: \"--2\" is no whole number."},
        {"  A C\nA 1 x\n", "m, line 2: \"x\" is no whole number."},
        {"  A C\nA 1 1001\n", "m, line 2: the score 1001 lies beyond -1000 to 1000."},
        {"  A C\nA 1 2\n", "m, line 3: the matrix ends without the row C."},
        {"  A C\nA 1 \x01\n", "m, line 2: \"\\x01\" is no whole number."},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        const auto parsed = ParseMatrixText(text, "m");
        EXPECT_FALSE(parsed.matrix);
        EXPECT_EQ(parsed.message, message);
    }
    // An explicit length of 12 keeps the NUL byte that a plain C string would end at, so the
    // parser sees binary data.
    const auto binary = ParseMatrixText(std::string_view("  A C\nA 1\0 2\n", 12), "m");
    EXPECT_FALSE(binary.matrix);
    EXPECT_EQ(binary.message, "m, line 2: holds binary data, not a matrix.");
}

}  // namespace
