// SPDX-License-Identifier: MIT
#include "coordinate_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_status_printer.h"
#include "pair_model.h"
#include "temp_folder.h"

namespace conversion {
namespace {

// Values are written in decimal with no padding, and the largest 64-bit value comes out in full;
// every line ends in CR LF, lengths and pairs alike.
TEST(CoordinateFileTest, WritesLengthsThenPairsEachEndedByCrLf) {
    const test_support::TempFolder folder;
    const auto name = folder / "out.cor";
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile(name).ok());
    ASSERT_TRUE(file.WriteLengthLine(3).ok());
    ASSERT_TRUE(file.WriteLengthLine(0).ok());
    ASSERT_TRUE(file.WritePairLine(1, 3).ok());
    ASSERT_TRUE(file.WritePairLine(1, 10).ok());
    ASSERT_TRUE(file.WritePairLine(12345, 7).ok());
    ASSERT_TRUE(file.WritePairLine(18446744073709551615U, 100).ok());
    ASSERT_TRUE(file.CloseCoordinateFile().ok());
    EXPECT_EQ(test_support::ReadBytes(name),
              "3\r\n0\r\n1,3\r\n1,10\r\n12345,7\r\n18446744073709551615,100\r\n");
}

using test_support::PairLine;

TEST(CoordinateFileTest, RowsAndLinesAcrossBufferBoundariesComeOutExactly) {
    const test_support::TempFolder folder;
    const auto name = folder / "out.cor";
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile(name).ok());
    // Every pair row written below is mirrored into expected by PairLine, so the final compare
    // checks each byte across all buffer write-outs.
    ASSERT_TRUE(file.WriteLengthLine(20000).ok());
    std::string expected = "20000\r\n";

    // Columns of several sizes, one longer than the whole buffer; first positions of every
    // digit count, the longest beyond what a row lays out in advance.
    std::vector<std::uint32_t> short_column = {1, 9, 10, 99, 100, 12345, 999999999};
    std::vector<std::uint32_t> long_column;
    // 150000 lines of one row overflow the buffer by themselves, so a single row must be split
    // across several write-outs.
    for (std::uint32_t p2 = 1; long_column.size() < 150000; p2 += 3) long_column.push_back(p2);
    const std::uint32_t first_positions[] = {
        1, 7, 42, 123, 4567, 12345, 123456, 1234567, 12345678, 123456789, 4294967295U};
    // The pass order is short, long, short, so a long row lies between two short ones and the
    // short column is laid out again after it.
    for (int pass = 0; pass < 3; ++pass) {
        for (const std::uint32_t p1 : first_positions) {
            const auto& column = pass == 1 ? long_column : short_column;
            PairRowTemplate row;
            row.SetColumn(column);
            ASSERT_TRUE(file.WritePairRow(p1, row).ok());
            for (const std::uint32_t p2 : column) expected += PairLine(p1, p2);
            // A single pair line after each row checks that a plain line written just after a row
            // lands at the right place.
            ASSERT_TRUE(file.WritePairLine(p1, 5).ok());
            expected += PairLine(p1, 5);
        }
    }
    // A column longer than a template lays out.
    std::vector<std::uint32_t> longest_column(PairRowTemplate::kMaxLines + 1);
    for (std::size_t line = 0; line < longest_column.size(); ++line)
        longest_column[line] = static_cast<std::uint32_t>(line + 1);
    PairRowTemplate longest_row;
    longest_row.SetColumn(longest_column);
    ASSERT_TRUE(file.WritePairRow(77, longest_row).ok());
    for (const std::uint32_t p2 : longest_column) expected += PairLine(77, p2);

    ASSERT_TRUE(file.CloseCoordinateFile().ok());
    // The expected file must span more than three buffers, or the boundary cases above would not
    // be exercised.
    EXPECT_GT(expected.size(), 3 * CoordinateFile::kBufferSize);
    EXPECT_EQ(test_support::ReadBytes(name), expected);
}

// Rows written back to back are kept in the buffer and only their digits are put in
// again after it is written out; rows of other columns or digit counts in between must
// never leave a stale line behind.
TEST(CoordinateFileTest, RowsOverManyBuffersComeOutExactly) {
    const test_support::TempFolder folder;
    const auto name = folder / "out.cor";
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile(name).ok());
    const std::vector<std::uint32_t> column_a = {2, 30, 400, 5000};
    const std::vector<std::uint32_t> column_b = {1, 7, 77777};
    PairRowTemplate row_a;
    PairRowTemplate row_b;
    row_a.SetColumn(column_a);
    row_b.SetColumn(column_b);
    std::string expected;
    // 300000 rows, mostly of column_a, with column_b rows at each multiple of 50000 and in a short
    // run after 120000. Every switch changes both the column and the digit count of p1.
    for (std::uint32_t p1 = 1; p1 <= 300000; ++p1) {
        // Mostly long runs of one column, now and then a row of the other.
        const bool other = p1 % 50000 == 0 || (p1 > 120000 && p1 < 120010);
        PairRowTemplate& row = other ? row_b : row_a;
        ASSERT_TRUE(file.WritePairRow(p1, row).ok());
        for (const std::uint32_t p2 : other ? column_b : column_a) expected += PairLine(p1, p2);
    }
    ASSERT_TRUE(file.CloseCoordinateFile().ok());
    EXPECT_GT(expected.size(), 10 * CoordinateFile::kBufferSize);
    EXPECT_EQ(test_support::ReadBytes(name), expected);
}

// The new contents are far shorter than the 100000 old bytes, so the file must be cut to the new
// length.
TEST(CoordinateFileTest, EmptiesALongerExistingFile) {
    const test_support::TempFolder folder;
    const auto name = folder.Write("out.cor", std::string(100000, 'x'));
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile(name).ok());
    ASSERT_TRUE(file.WriteLengthLine(7).ok());
    ASSERT_TRUE(file.CloseCoordinateFile().ok());
    EXPECT_EQ(test_support::ReadBytes(name), "7\r\n");
}

// One CoordinateFile is reused after a failed create, so a failure must leave it ready for the
// next call.
TEST(CoordinateFileTest, CreateFailuresCarryTheirCodes) {
    const test_support::TempFolder folder;
    std::filesystem::create_directory(folder / "folder.cor");
    CoordinateFile file;
    EXPECT_EQ(file.CreateCoordinateFile(folder / "missing/out.cor"),
              FileStatus::Failed(FailureKind::PathNotFound));
    EXPECT_EQ(file.CreateCoordinateFile(folder / "folder.cor"),
              FileStatus::Failed(FailureKind::AccessDenied));
}

#if !defined(_WIN32)
// /dev/full; on Windows a full disk is a small tmpfs, in os_files_win32_test.cpp.
TEST(CoordinateFileTest, AFailedWriteOutIsReportedOnClose) {
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile("/dev/full").ok());
    // One short line fits in the buffer, so nothing reaches /dev/full until close, which is where
    // ENOSPC must show.
    ASSERT_TRUE(file.WriteLengthLine(1).ok());  // still buffered
    EXPECT_EQ(file.CloseCoordinateFile(), FileStatus::Failed(OsError{ENOSPC}));
}

TEST(CoordinateFileTest, AFailedWriteOutIsReportedWhenTheBufferFills) {
    CoordinateFile file;
    ASSERT_TRUE(file.CreateCoordinateFile("/dev/full").ok());
    FileStatus status;
    std::uint64_t lines = 0;
    // The cap of ten buffers keeps the loop finite if no failure ever comes.
    while (status.ok() && lines < 10 * CoordinateFile::kBufferSize)
        status = file.WritePairLine(++lines, 1);
    EXPECT_EQ(status, FileStatus::Failed(OsError{ENOSPC}));
    // Every line is at least four bytes ("1,1" plus CR LF), so the failure must come before two
    // buffers are filled, when the first full buffer is written out.
    EXPECT_LT(lines * 4, 2 * CoordinateFile::kBufferSize);
}
#endif

}  // namespace
}  // namespace conversion
