// SPDX-License-Identifier: MIT
#include "coordinate_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plot_model.h"
#include "temp_folder.h"

namespace {

using dotplot::ReadCoordinateFile;
using dotplot::ReadResult;
using dotplot::ReadStatus;
using plot_test::CellSet;
using namespace std::string_literals;

// Describes a file the reader must accept: its raw bytes, the two chain lengths from its first two
// lines, and the distinct cells expected. Each cell is a pair's 1-based positions less one,
// divided by the plot's storage scale.
struct AcceptedCase {
    const char* name;
    std::string bytes;
    std::uint64_t length1;
    std::uint64_t length2;
    CellSet cells;  // 0-based stored cells
};

class AcceptedFileTest : public testing::TestWithParam<AcceptedCase> {};

// Each case is written to a fresh temporary folder and read back, and a loaded result must carry
// an empty message. The last check ties the store's count to the number of distinct cells. So in
// AnyOrderAndRepeats, five pair lines with two repeats give a count of 3.
TEST_P(AcceptedFileTest, GivesItsLengthsAndCells) {
    const AcceptedCase& test = GetParam();
    const test_support::TempFolder folder;
    const ReadResult result = ReadCoordinateFile(folder.Write("plot.cor", test.bytes));
    ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.plot.length1, test.length1);
    EXPECT_EQ(result.plot.length2, test.length2);
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), test.cells);
    EXPECT_EQ(result.plot.cells.CellCount(), test.cells.size());
}

// Every file ends each line in CR LF and gives chain 1's length, then chain 2's, then one "p1,p2"
// pair per line. In AsConverted, "1,3" lands in cell {0, 2}. In LargestLengths the pair's cell is
// its position less one, divided by the scale that dotplot::StorageScale gives for the two 64-bit
// lengths.
INSTANTIATE_TEST_SUITE_P(
    Files, AcceptedFileTest,
    testing::Values(
        AcceptedCase{
            "AsConverted", "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n", 3, 3, {{0, 2}, {1, 1}, {2, 0}}},
        AcceptedCase{"NoPairs", "12\r\n7\r\n", 12, 7, {}},
        AcceptedCase{"EmptyChains", "0\r\n0\r\n", 0, 0, {}},
        AcceptedCase{"AnyOrderAndRepeats",
                     "4\r\n2\r\n4,2\r\n1,1\r\n4,2\r\n2,1\r\n1,1\r\n",
                     4,
                     2,
                     {{0, 0}, {1, 0}, {3, 1}}},
        AcceptedCase{"CornersOfWidePlot",
                     "100000\r\n1\r\n100000,1\r\n1,1\r\n",
                     100000,
                     1,
                     {{0, 0}, {99999, 0}}},
        // 20 digits, the largest 64-bit number: kept at a coarser resolution.
        AcceptedCase{"LargestLengths",
                     "18446744073709551615\r\n18446744073709551615\r\n"
                     "18446744073709551615,1\r\n",
                     18446744073709551615ULL,
                     18446744073709551615ULL,
                     {{static_cast<std::uint32_t>(18446744073709551614ULL /
                                                  dotplot::StorageScale(18446744073709551615ULL,
                                                                        18446744073709551615ULL)),
                       0}}}),
    plot_test::NameOfCase);

// A file the reader must refuse: the text expected after the file name and line number, and the
// 1-based line it must name.
struct RefusedCase {
    const char* name;
    std::string bytes;
    const char* problem;  // the message after "<file>, line <n>: "
    int line;
};

class RefusedFileTest : public testing::TestWithParam<RefusedCase> {};

// The expected message is rebuilt in full: the file's path, ", line ", the number, ": ", the
// problem and a closing full stop. So a case fails on any change to the wording or to the line
// counted.
TEST_P(RefusedFileTest, NamesFileLineAndProblem) {
    const RefusedCase& test = GetParam();
    const test_support::TempFolder folder;
    const auto file = folder.Write("bad.cor", test.bytes);
    const ReadResult result = ReadCoordinateFile(file);
    EXPECT_EQ(result.status, ReadStatus::Refused);
    EXPECT_EQ(result.message,
              file.string() + ", line " + std::to_string(test.line) + ": " + test.problem + ".");
}

const std::string kHeader = "5\r\n4\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    testing::Values(
        RefusedCase{"Empty", "", "the file is empty; expected the length of chain 1", 1},
        RefusedCase{"OneLength", "5\r\n", "the file ends before the length of chain 2", 2},
        RefusedCase{"TextForLength", "five\r\n4\r\n", "expected the length of chain 1, found \"f\"",
                    1},
        RefusedCase{"BlankLine", kHeader + "1,1\r\n\r\n2,2\r\n",
                    "the line is empty; expected a pair of positions \"p1,p2\"", 4},
        RefusedCase{"PairForLength", "5,4\r\n4\r\n",
                    "expected the length of chain 1 alone, found a pair of positions", 1},
        RefusedCase{"TextInPair", kHeader + "1,1\r\n2,x\r\n", "expected position 2, found \"x\"",
                    4},
        RefusedCase{"Blank", kHeader + "1, 1\r\n", "expected position 2, found a blank", 3},
        RefusedCase{"Sign", kHeader + "+1,1\r\n", "expected position 1, found \"+\"", 3},
        RefusedCase{"NulByte", kHeader + "1,1\0\r\n"s,
                    "expected CR LF after position 2, found byte 0x00", 3},
        RefusedCase{"MissingComma", kHeader + "12\r\n",
                    "missing comma: expected a pair of positions \"p1,p2\"", 3},
        RefusedCase{"OtherSeparator", kHeader + "1;2\r\n",
                    "expected a comma after position 1, found \";\"", 3},
        RefusedCase{"ThirdNumber", kHeader + "1,2,3\r\n",
                    "expected CR LF after position 2, found \",\"", 3},
        RefusedCase{"Position1Zero", kHeader + "0,1\r\n",
                    "position 1 is 0, outside 1 to 5, the length of chain 1", 3},
        RefusedCase{"Position1Beyond", kHeader + "1,1\r\n6,1\r\n",
                    "position 1 is 6, outside 1 to 5, the length of chain 1", 4},
        RefusedCase{"Position2Beyond", kHeader + "5,5\r\n",
                    "position 2 is 5, outside 1 to 4, the length of chain 2", 3},
        RefusedCase{"EmptyChain", "0\r\n4\r\n1,1\r\n", "position 1 is 1, but chain 1 is empty", 3},
        RefusedCase{"LeadingZero", kHeader + "01,1\r\n", "position 1 has a leading zero", 3},
        RefusedCase{"TwentyOneDigits", "100000000000000000000\r\n4\r\n",
                    "the length of chain 1 is too large (more than 64 bits)", 1},
        RefusedCase{"AboveSixtyFourBits", kHeader + "1,18446744073709551616\r\n",
                    "position 2 is too large (more than 64 bits)", 3},
        RefusedCase{"BareLf", kHeader + "1,1\r\n2,2\n3,3\r\n",
                    "the line ends in a bare LF instead of CR LF", 4},
        RefusedCase{"BareLfAfterLength", "5\n4\r\n", "the line ends in a bare LF instead of CR LF",
                    1},
        RefusedCase{"CrWithoutLf", kHeader + "1,1\r2,2\r\n", "CR not followed by LF", 3},
        RefusedCase{"NoLineEnd", kHeader + "1,1\r\n2,2", "the last line does not end in CR LF", 4},
        RefusedCase{"CutAfterCr", kHeader + "2,2\r", "the last line does not end in CR LF", 3},
        RefusedCase{"CutAfterComma", kHeader + "2,", "the last line does not end in CR LF", 3},
        RefusedCase{"LengthWithoutLineEnd", "5", "the last line does not end in CR LF", 1},
        // Lines that start like the one before them: checked the same as any other.
        RefusedCase{"SameRowPosition2Beyond", kHeader + "1,1\r\n1,5\r\n",
                    "position 2 is 5, outside 1 to 4, the length of chain 2", 4},
        RefusedCase{"SameRowLeadingZero", kHeader + "2,1\r\n2,01\r\n",
                    "position 2 has a leading zero", 4},
        RefusedCase{"SameRowTextAfter", kHeader + "3,1\r\n3,1x\r\n",
                    "expected CR LF after position 2, found \"x\"", 4},
        RefusedCase{"SameRowNoPosition2", kHeader + "2,1\r\n2,\r\n",
                    "expected position 2, found CR", 4},
        RefusedCase{"SameRowBareLf", kHeader + "2,1\r\n2,2\n",
                    "the line ends in a bare LF instead of CR LF", 4},
        RefusedCase{"SameRowCut", kHeader + "2,1\r\n2,3", "the last line does not end in CR LF", 4},
        RefusedCase{"LongerPosition1", kHeader + "1,1\r\n12,1\r\n",
                    "position 1 is 12, outside 1 to 5, the length of chain 1", 4}),
    plot_test::NameOfCase);

// Many blocks' worth of lines: cells and line numbers stay right across block ends, and the
// progress can stop the reading.
class LargeFileTest : public testing::Test {
  protected:
    static constexpr std::uint32_t kLines = 200000;  // about 2 MB, two blocks
    // Builds lengths of 3000 and 3000 followed by 200000 pair lines. cells_ keeps each distinct
    // cell once, so repeated pairs count once, as in the reader's output.
    void SetUp() override {
        bytes_ = "3000\r\n3000\r\n";
        for (std::uint32_t line = 0; line < kLines; ++line) {
            const std::uint32_t x = line * 7919 % 3000;
            const std::uint32_t y = line * 104729 % 2999;
            bytes_ += std::to_string(x + 1) + "," + std::to_string(y + 1) + "\r\n";
            cells_.insert({x, y});
        }
    }
    // folder_ holds the temporary files for the fixture's test, bytes_ the whole well-formed file,
    // and cells_ the cells it must give.
    test_support::TempFolder folder_;
    std::string bytes_;
    CellSet cells_;
};

TEST_F(LargeFileTest, ReadsEveryBlockAndCountsLinesAcrossThem) {
    ReadResult result = ReadCoordinateFile(folder_.Write("large.cor", bytes_));
    ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), cells_);

    const auto bad = folder_.Write("large-bad.cor", bytes_ + "1,1\r\n1\r\n");
    result = ReadCoordinateFile(bad);
    EXPECT_EQ(result.message, bad.string() + ", line " + std::to_string(kLines + 4) +
                                  ": missing comma: expected a pair of positions \"p1,p2\".");
}

// The callback gets the bytes read so far and the file's total size, and returns whether to go on.
// Reports must never go back, must end at the full size, and must come at least twice for a file
// this large. A callback that always returns false gives Cancelled instead of a loaded plot.
TEST_F(LargeFileTest, ProgressCountsBytesAndCancels) {
    const auto file = folder_.Write("large.cor", bytes_);
    std::vector<std::uint64_t> reports;
    ReadResult result = ReadCoordinateFile(file, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, bytes_.size());
        reports.push_back(done);
        return true;
    });
    EXPECT_EQ(result.status, ReadStatus::Loaded);
    ASSERT_GE(reports.size(), 2U);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), bytes_.size());

    result = ReadCoordinateFile(file, [](std::uint64_t, std::uint64_t) { return false; });
    EXPECT_EQ(result.status, ReadStatus::Cancelled);
}

// Rows of lines with the same position 1, as the conversion writes them, with positions of 1
// to 10 digits (the vector parser takes up to 8, and lines that start like the one before in
// fewer steps), over several blocks; then errors at the end of such a row.
TEST(CoordinateReader, RowsOfEveryNumberLengthAcrossBlocks) {
    // Ten-digit chain lengths. Each expected cell is (position − 1) / scale, for whatever scale
    // StorageScale gives them. lines starts at 2 to count the two length lines.
    constexpr std::uint64_t kLength = 9999999999;
    const std::uint64_t scale = dotplot::StorageScale(kLength, kLength);
    std::string bytes = std::to_string(kLength) + "\r\n" + std::to_string(kLength) + "\r\n";
    CellSet cells;
    std::uint64_t lines = 2;
    std::uint64_t first = 1;
    // Returns 10 to the power digits − 1, the smallest number with that many digits: 1 gives 1 and
    // 3 gives 100.
    const auto smallest_of_digits = [](std::uint64_t digits) {
        std::uint64_t value = 1;
        while (--digits > 0) value *= 10;
        return value;
    };
    // Rows are added until the file passes 3 MiB, so it spans several of the reader's blocks.
    while (bytes.size() < 3 * 1024 * 1024) {
        // Each pass writes ten rows, one for each digit count of position 1. first is multiplied
        // by 7 modulo 1000003 between rows, so position 1 changes from row to row. With more than
        // one digit, position 1 is the smallest such number plus first mod 9, which keeps the
        // digit count (for 3 digits, 100 to 108). With one digit it is always 1.
        for (std::uint64_t digits1 = 1; digits1 <= 10; ++digits1, first = first * 7 % 1000003) {
            const std::uint64_t position1 =
                smallest_of_digits(digits1) + first % 9 * (digits1 > 1 ? 1 : 0);
            // Within a row, position 2 covers every length from 1 to 10 digits, three rising
            // values each: 1, 4, 7 for one digit, then low, low + 1, low + 2, such as 100, 101,
            // 102.
            for (std::uint64_t digits2 = 1; digits2 <= 10; ++digits2) {
                const std::uint64_t low = smallest_of_digits(digits2);
                for (std::uint64_t step = 0; step < 3; ++step) {
                    const std::uint64_t position2 = low + step * (digits2 > 1 ? 1 : 3);
                    bytes += std::to_string(position1) + "," + std::to_string(position2) + "\r\n";
                    cells.insert({static_cast<std::uint32_t>((position1 - 1) / scale),
                                  static_cast<std::uint32_t>((position2 - 1) / scale)});
                    ++lines;
                }
            }
        }
    }
    const test_support::TempFolder folder;
    const ReadResult result = ReadCoordinateFile(folder.Write("rows.cor", bytes));
    ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), cells);

    struct Ending {
        const char* bytes;
        const char* problem;
    };
    // Each ending adds a good "777,5" line (line lines + 1) and then a faulty line that starts the
    // same way (line lines + 2). 99999999999 has eleven digits and so exceeds the ten-digit chain.
    // A final CR with no LF ends the file, and a comma after seven digits is extra text.
    for (const Ending& ending :
         {Ending{"777,5\r\n777,05\r\n", "position 2 has a leading zero"},
          Ending{"777,5\r\n777,99999999999\r\n",
                 "position 2 is 99999999999, outside 1 to 9999999999, the length of chain 2"},
          Ending{"777,5\r\n777,12345678\r", "the last line does not end in CR LF"},
          Ending{"777,5\r\n777,1234567,\r\n", "expected CR LF after position 2, found \",\""}}) {
        const auto bad = folder.Write("rows-bad.cor", bytes + ending.bytes);
        EXPECT_EQ(
            ReadCoordinateFile(bad).message,
            bad.string() + ", line " + std::to_string(lines + 2) + ": " + ending.problem + ".");
    }
}

// A fault in one line of long rows, placed at every line of a stretch, so that it falls in
// lines of every length of the row (its positions 2 grow from 1 to 5 digits, and the reader
// takes a line as one of the length of the line before), and in the first, middle and last
// line of a row: each refused with the line named, however the lines around it are taken.
// One ctest test for each fault, so that the faults' reads (90 files each) run side by side.
struct RowFault {
    // A fault to place inside a row: its case name, the line's text without its CR LF, and the
    // problem expected.
    const char* name;
    const char* line;  // "#" stands for the row's position 1
    const char* problem;
};

// Lets GoogleTest print the parameter by its name when an assertion reports it.
void PrintTo(const RowFault& fault, std::ostream* out) { *out << fault.name; }

class RowFaultTest : public testing::TestWithParam<RowFault> {};

// Three rows of 40 lines, with position 1 of 7, 2999 and 29998, are written 90 times. Each time
// the fault replaces line at, for at from 0 to 89: both whole rows and the first ten lines of the
// third. Position 2 is 1 + index × 499, from 1 at index 0 to 19462 at index 39. The fault's line
// number is at + 3, after the two length lines.
TEST_P(RowFaultTest, FaultInsideARowNamesItsLineWherePlaced) {
    constexpr std::uint64_t kRowLines = 40;
    const std::string header = "30000\r\n20000\r\n";
    const RowFault& fault = GetParam();
    const test_support::TempFolder folder;
    for (std::uint64_t at = 0; at < 2 * kRowLines + 10; ++at) {
        std::string bytes = header;
        std::uint64_t line = 0;
        for (const std::uint64_t position1 : {7ULL, 2999ULL, 29998ULL}) {
            for (std::uint64_t index = 0; index < kRowLines; ++index, ++line) {
                const std::string row = std::to_string(position1);
                if (line == at) {
                    std::string text = fault.line;
                    // A "#" becomes the row's own position 1, so the faulty line starts like its
                    // neighbours. BeyondChain1 has no "#" and keeps 30001.
                    if (const auto mark = text.find('#'); mark != std::string::npos)
                        text.replace(mark, 1, row);
                    // Faults that end their line themselves take the next one's CR LF.
                    const bool ends_itself =
                        !text.empty() && (text.back() == '\n' || text.back() == '\r');
                    // For BareLf and LoneCr the fault's own LF or CR ends the line, so "#,7\r"
                    // runs straight into the next line's text. EmptyLine's "" becomes a lone CR
                    // LF.
                    bytes += text + (ends_itself ? "" : "\r\n");
                    // The loop's increments still advance index and line, so the faulty line takes
                    // a normal line's place and every later line keeps its number.
                    continue;
                }
                bytes += row + "," + std::to_string(1 + index * 499) + "\r\n";
            }
        }
        const auto file = folder.Write("row-fault.cor", bytes);
        const ReadResult result = ReadCoordinateFile(file);
        // Each placement is a separate file, and the streamed text names the fault and its place
        // when an assertion fails.
        ASSERT_EQ(result.status, ReadStatus::Refused) << fault.line << " at " << at;
        ASSERT_EQ(result.message,
                  file.string() + ", line " + std::to_string(at + 3) + ": " + fault.problem + ".")
            << fault.line << " at " << at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RowFaultTest,
    testing::Values(
        RowFault{"LeadingZero", "#,05", "position 2 has a leading zero"},
        RowFault{"Zero", "#,0", "position 2 is 0, outside 1 to 20000, the length of chain 2"},
        RowFault{"BeyondChain2", "#,20001",
                 "position 2 is 20001, outside 1 to 20000, the length of chain 2"},
        RowFault{"NoPosition2", "#,", "expected position 2, found CR"},
        RowFault{"BlankAfter", "#,12 ", "expected CR LF after position 2, found a blank"},
        RowFault{"SecondComma", "#,1,2", "expected CR LF after position 2, found \",\""},
        RowFault{"TwelveDigits", "#,123456789012",
                 "position 2 is 123456789012, outside 1 to 20000, the length of chain 2"},
        RowFault{"EmptyLine", "", "the line is empty; expected a pair of positions \"p1,p2\""},
        RowFault{"BareLf", "#,7\n", "the line ends in a bare LF instead of CR LF"},
        RowFault{"LoneCr", "#,7\r", "CR not followed by LF"},
        RowFault{"NoComma", "#7", "missing comma: expected a pair of positions \"p1,p2\""},
        RowFault{"BeyondChain1", "30001,7",
                 "position 1 is 30001, outside 1 to 30000, the length of chain 1"}),
    plot_test::NameOfCase);

// Rows that repeat the row before but for their position 1, as the conversion writes a
// symbol's group, are taken from the row before; a row that differs from it anywhere (a
// digit, a line fewer or more, a fault) is read as it stands, its cells and any fault's line
// its own. The rows span several blocks, and position 1 grows from 1 to 5 digits; chain 2
// spans fewer and more than 64 of the store's tile rows, in a plot kept exactly.
class RepeatedRowsTest : public testing::TestWithParam<std::uint64_t> {};

// The parameter is chain 2's length. positions2 holds 811 values, 3 to 29973 in steps of 37, each
// scaled by kLength2 / 30000. With 70000, the first is 3 × 70000 / 30000 = 7 and the last is
// 69937. Every row writes them all in rising order.
TEST_P(RepeatedRowsTest, RowsThatRepeatTheRowBeforeAndRowsThatDoNot) {
    const std::uint64_t kLength2 = GetParam();
    std::vector<std::uint64_t> positions2;
    for (std::uint64_t position2 = 3; position2 <= 29999; position2 += 37)
        positions2.push_back(position2 * kLength2 / 30000);
    // One variant of the file: the row it alters, a function that gives that row's line for a
    // position 2 and index in place of the plain line, and the problem expected.
    struct Change {
        const char* name;
        std::uint64_t row;  // the row changed, by its place
        std::string (*line)(std::uint64_t position1, std::uint64_t position2, std::size_t index);
        const char* problem;  // nullptr where the file is accepted
    };
    const auto plain = [](std::uint64_t position1, std::uint64_t position2, std::size_t) {
        return std::to_string(position1) + "," + std::to_string(position2) + "\r\n";
    };
    // Each variant alters one row from 203 to 207. One raises a single position 2 by one, one
    // drops a line entirely (an empty string, not a blank line), and one adds a pair with 29999
    // after the last. One puts a 0 before a position 2, and one ends a line with a bare LF.
    const Change changes[] = {
        {"none", 0, nullptr, nullptr},
        {"a digit deep in the row", 203,
         [](std::uint64_t position1, std::uint64_t position2, std::size_t index) {
             return std::to_string(position1) + "," +
                    std::to_string(index == 700 ? position2 + 1 : position2) + "\r\n";
         },
         nullptr},
        {"a line fewer", 204,
         [](std::uint64_t position1, std::uint64_t position2, std::size_t index) {
             return index == 500
                        ? std::string()
                        : std::to_string(position1) + "," + std::to_string(position2) + "\r\n";
         },
         nullptr},
        {"the last line more", 205,
         [](std::uint64_t position1, std::uint64_t position2, std::size_t index) {
             std::string text =
                 std::to_string(position1) + "," + std::to_string(position2) + "\r\n";
             if (index == 810) text += std::to_string(position1) + ",29999\r\n";
             return text;
         },
         nullptr},
        {"a leading zero", 206,
         [](std::uint64_t position1, std::uint64_t position2, std::size_t index) {
             return std::to_string(position1) + "," + (index == 650 ? "0" : "") +
                    std::to_string(position2) + "\r\n";
         },
         "position 2 has a leading zero"},
        {"a bare LF", 207,
         [](std::uint64_t position1, std::uint64_t position2, std::size_t index) {
             return std::to_string(position1) + "," + std::to_string(position2) +
                    (index == 3 ? "\n" : "\r\n");
         },
         "the line ends in a bare LF instead of CR LF"},
    };
    const test_support::TempFolder folder;
    for (const Change& change : changes) {
        constexpr std::uint64_t kRows = 400;
        std::string bytes = "60000\r\n" + std::to_string(kLength2) + "\r\n";
        CellSet cells;
        std::uint64_t fault_line = 0;
        std::uint64_t line = 3;
        for (std::uint64_t row = 0; row < kRows; ++row) {
            // Positions 1 of 1 to 5 digits, in no order.
            const std::uint64_t position1 = row < 10 ? row + 1 : row * 331 % 59990 + 10;
            for (std::size_t index = 0; index < positions2.size(); ++index) {
                const std::uint64_t position2 = positions2[index];
                const std::string text = change.line != nullptr && row == change.row
                                             ? change.line(position1, position2, index)
                                             : plain(position1, position2, index);
                // fault_line becomes the number of the first line whose text differs from the
                // plain line, which is the line the reader must name.
                if (change.problem != nullptr && fault_line == 0 &&
                    text != plain(position1, position2, index))
                    fault_line = line;
                bytes += text;
                // Walks the text one LF-ended line at a time, so a dropped line adds nothing and
                // the extra line adds two. Each line with a comma gives a cell at its positions
                // less one, with no scale division. line counts every line written.
                for (std::size_t at = 0; at < text.size();) {
                    const std::size_t comma = text.find(',', at);
                    const std::size_t end = text.find('\n', at);
                    if (comma < end)
                        cells.insert(
                            {static_cast<std::uint32_t>(position1 - 1),
                             static_cast<std::uint32_t>(std::stoull(text.substr(comma + 1)) - 1)});
                    at = end + 1;
                    ++line;
                }
            }
        }
        // Each file must pass 3 MiB so that its rows cross block ends.
        ASSERT_GT(bytes.size(), 3U * 1024 * 1024) << change.name;
        const auto file = folder.Write("repeated.cor", bytes);
        const ReadResult result = ReadCoordinateFile(file);
        if (change.problem == nullptr) {
            ASSERT_EQ(result.status, ReadStatus::Loaded) << change.name << ": " << result.message;
            // pair_lines must equal the lines written after the two length lines.
            EXPECT_EQ(result.plot.pair_lines, line - 3) << change.name;
            EXPECT_EQ(plot_test::CellsOf(result.plot.cells), cells) << change.name;
        } else {
            EXPECT_EQ(result.message, file.string() + ", line " + std::to_string(fault_line) +
                                          ": " + change.problem + ".")
                << change.name;
        }
    }
}

// Runs the whole set once with each chain 2 length.
INSTANTIATE_TEST_SUITE_P(Chain2, RepeatedRowsTest, testing::Values(30000, 70000));

// The cell count: exact plots count their distinct cells; coarse plots count lines where no
// line can repeat another, and otherwise say that they counted lines.
TEST(CoordinateReader, TallyCountsDistinctCellsOrSaysItCountedLines) {
    // A square plot's pair lines and the tally expected: the count, and whether it counts distinct
    // cells.
    struct TallyCase {
        const char* name;
        std::uint64_t length;
        std::vector<const char*> pairs;
        dotplot::CellTally tally;
    };
    const std::uint64_t kCoarse = 65537;  // two positions a cell
    // In the coarse cases every line counts, and distinct stays true while each row's position 2
    // rises, even when rows come in any order, as in "rows in groups". It turns false on an exact
    // repeat, on a row taken up again after another, and on a position 2 that falls within a row.
    // In "as converted", all three pairs share cell (0, 0), yet the count is 3 lines.
    for (const TallyCase& test : {
             TallyCase{"exact with repeats", 100, {"1,1", "1,2", "1,1", "5,5"}, {3, true}},
             // Three pairs in two stored cells.
             TallyCase{"coarse, as converted", kCoarse, {"1,1", "1,2", "2,1"}, {3, true}},
             // Groups of rows, as the conversion writes one per symbol.
             TallyCase{"coarse, rows in groups",
                       kCoarse,
                       {"3,1", "3,9", "8,2", "1,4", "1,5", "4,4"},
                       {6, true}},
             TallyCase{"coarse, repeated line", kCoarse, {"1,1", "1,2", "1,2"}, {3, false}},
             TallyCase{
                 "coarse, row left and taken up again", kCoarse, {"1,1", "2,1", "1,2"}, {3, false}},
             TallyCase{"coarse, row going back", kCoarse, {"1,5", "1,4"}, {2, false}},
         }) {
        std::string bytes =
            std::to_string(test.length) + "\r\n" + std::to_string(test.length) + "\r\n";
        for (const char* pair : test.pairs) bytes += std::string(pair) + "\r\n";
        const test_support::TempFolder folder;
        const ReadResult result = ReadCoordinateFile(folder.Write("tally.cor", bytes));
        ASSERT_EQ(result.status, ReadStatus::Loaded) << test.name << ": " << result.message;
        // exact() is expected only of the 100-position case.
        EXPECT_EQ(result.plot.exact(), test.length == 100) << test.name;
        EXPECT_EQ(result.plot.Tally().count, test.tally.count) << test.name;
        EXPECT_EQ(result.plot.Tally().distinct, test.tally.distinct) << test.name;
        EXPECT_EQ(result.plot.pair_lines, test.pairs.size()) << test.name;
    }
}

// StorageScale gives the positions per stored cell for two chain lengths: 1 up to 65536 on each
// side, then the smallest factor that fits. At scale 2, 75674 gives sides of 37837 cells and 75675
// gives 37838, which is where scale 3 takes over.
TEST(StorageScale, ExactUpToTheBudgetThenTheSmallestFactorThatFits) {
    EXPECT_EQ(dotplot::StorageScale(60000, 60000), 1U);
    EXPECT_EQ(dotplot::StorageScale(65536, 65536), 1U);
    EXPECT_EQ(dotplot::StorageScale(65537, 65536), 2U);
    // A coarse plot's cells share the budget with their pair counts' planes: two for counts
    // of up to 4 at 2 positions a cell, six for up to 81 at 9.
    EXPECT_EQ(dotplot::StorageScale(75674, 75674), 2U);
    EXPECT_EQ(dotplot::StorageScale(75675, 75675), 3U);
    EXPECT_EQ(dotplot::StorageScale(200000, 200000), 9U);
    EXPECT_EQ(dotplot::StorageScale(std::uint64_t{1} << 20, 1), 1U);
    EXPECT_EQ(dotplot::StorageScale((std::uint64_t{1} << 20) + 1, 1), 2U);
    const std::uint64_t largest = 18446744073709551615ULL;
    const std::uint64_t scale = dotplot::StorageScale(largest, largest);
    // side is the number of cells along each chain, rounded up, so the grid of side × side cells
    // must stay within kMaxStoredCells.
    const std::uint64_t side = largest / scale + (largest % scale != 0 ? 1 : 0);
    EXPECT_LE(side * side, dotplot::kMaxStoredCells);
    // Just below the largest, where the side's rounding up puts the smallest fitting scale
    // tens of thousands above what the area alone asks for: found at once, and the smallest.
    const std::uint64_t near = 18446744070955161615ULL;
    // At scale 2^48 both sides round up to 65536 cells: 2^64 − 1 needs 65536 cells, and near needs
    // just as many.
    EXPECT_EQ(dotplot::StorageScale(largest, near), std::uint64_t{1} << 48);
    // 2^40 divided by 2^24 is exactly 65536 cells a side, and the other chain, one position
    // shorter, also rounds up to 65536.
    EXPECT_EQ(dotplot::StorageScale(std::uint64_t{1} << 40, (std::uint64_t{1} << 40) - 1),
              std::uint64_t{1} << 24);
}

}  // namespace
