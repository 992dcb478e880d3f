// SPDX-License-Identifier: MIT
#include "sequence_file.h"

#include <gtest/gtest.h>

#include <string>

#include "plot_model.h"
#include "system_files.h"
#include "temp_folder.h"

namespace {

using dotplot::ReadSequenceFile;
using dotplot::SequenceReadResult;
using namespace std::string_literals;

struct ReadCase {
    const char* name;
    const char* file_name;
    std::string bytes;
    std::string sequence_name;
    std::string residues;
    bool more_records = false;
};

class ReadSequenceTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSequenceTest, GivesNameAndResidues) {
    const ReadCase& test = GetParam();
    const test_support::TempFolder folder;
    const SequenceReadResult result = ReadSequenceFile(folder.Write(test.file_name, test.bytes));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.sequence.name, test.sequence_name);
    EXPECT_EQ(result.sequence.residues, test.residues);
    EXPECT_EQ(result.more_records, test.more_records);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadSequenceTest,
    testing::Values(
        // Chain files: the conversion's rule, the first line with every CR dropped, the rest
        // never read, case and any byte kept.
        ReadCase{"ChainFirstLineOnly", "a.ptn", "MKVl*-9\nSECOND\n", "a.ptn", "MKVl*-9"},
        ReadCase{"ChainCrLfAndInnerCr", "b.ptn", "AC\rD\r\n>x\r\n", "b.ptn", "ACD"},
        ReadCase{"ChainWithoutLineEnd", "c.txt", "ACDEF", "c.txt", "ACDEF"},
        ReadCase{"ChainKeepsBlanks", "d.ptn", "A C\tD\n", "d.ptn", "A C\tD"},
        // FASTA: by first byte or by extension; wrapping, blanks and CR LF dropped.
        ReadCase{"FastaWrapped", "hbb.txt", ">HBB_HUMAN Hemoglobin beta\nVHLT\nPEEK\nS\n",
                 "HBB_HUMAN", "VHLTPEEKS"},
        ReadCase{"FastaCrLf", "x.ptn", ">sp|P1|X  desc\r\nAC D\r\nEF\r\n", "sp|P1|X", "ACDEF"},
        ReadCase{"FastaNoFinalLineEnd", "y", ">Y\nACD", "Y", "ACD"},
        ReadCase{"FastaByExtensionAfterBlankLines", "z.FA", "\n\r\n>Z\nAC\n", "Z", "AC"},
        ReadCase{"FastaFirstOfSeveral", "s.fasta", ">ONE\nAAA\nCC\n>TWO\nDDD\n>THREE\nE\n", "ONE",
                 "AAACC", true},
        ReadCase{"FastaHeaderWithoutIdentifier", "anon.faa", "> \nMKV\n", "anon.faa", "MKV"},
        // A ">" inside a line is a residue byte that matches nothing, not a new record.
        ReadCase{"FastaInnerGreaterThan", "g.fa", ">G\nAC>D\n", "G", "AC>D"},
        ReadCase{"FastaLongRecord", "long.fa",
                 ">L\n" + std::string(100000, 'W') + "\n" + std::string(70000, 'K') + "\n", "L",
                 std::string(100000, 'W') + std::string(70000, 'K')}),
    plot_test::NameOfCase);

struct RefusedCase {
    const char* name;
    const char* file_name;
    std::string bytes;
    std::string message_tail;  // after "FOLDER/FILE: "
};

class RefuseSequenceTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefuseSequenceTest, NamesFileAndReason) {
    const RefusedCase& test = GetParam();
    const test_support::TempFolder folder;
    const auto file = folder.Write(test.file_name, test.bytes);
    const SequenceReadResult result = ReadSequenceFile(file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, file.string() + ": " + test.message_tail);
    EXPECT_EQ(result.sequence.residues, "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefuseSequenceTest,
    testing::Values(
        RefusedCase{"Empty", "e.ptn", "", "the file is empty."},
        RefusedCase{"EmptyFasta", "e.fa", "", "the file is empty."},
        RefusedCase{"ChainEmptyFirstLine", "l.ptn", "\r\nACD\n",
                    "holds no residues: a chain file holds its chain on the first line."},
        RefusedCase{"ChainEndOfFileMark", "z.ptn",
                    "\x1A"
                    "ACD",
                    "holds no residues: a chain file holds its chain on the first line."},
        RefusedCase{"FastaHeaderOnly", "h.fa", ">HBB_HUMAN\n",
                    "the record HBB_HUMAN holds no residues."},
        RefusedCase{"FastaBlankResidues", "b.fa", ">B x\n  \r\n\n",
                    "the record B holds no residues."},
        RefusedCase{"FastaEmptyFirstRecord", "f.fa", ">\n>SECOND\nACD\n",
                    "the first record holds no residues."},
        RefusedCase{"FastaExtensionWithoutHeader", "n.fasta", "ACDEF\n",
                    "is not a FASTA file: it does not start with a header line (\">\")."},
        RefusedCase{"NulInHead", "bin.ptn", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s,
                    "holds binary data, not residues: a NUL byte at byte 9."},
        RefusedCase{"ControlByteInChain", "c.ptn",
                    "AC\x01"
                    "D\n",
                    "holds binary data, not residues: control byte 0x01 at residue 3."},
        RefusedCase{"ControlByteInHeader", "x.fa", ">A\x1B[31mB\nACD\n",
                    "holds binary data, not a header: control byte 0x1B in the header."},
        RefusedCase{"ControlByteInFasta", "c.fa", ">C\nAC\nD\x7F\n",
                    "holds binary data, not residues: control byte 0x7F at residue 4."}),
    plot_test::NameOfCase);

TEST(ReadSequenceFile, RefusesWhatCannotBeRead) {
    // The system's number for a missing file: ENOENT and ERROR_FILE_NOT_FOUND are both 2.
    constexpr int kFileNotFound = 2;
    const test_support::TempFolder folder;
    const auto missing = folder / "missing.fa";
    EXPECT_EQ(ReadSequenceFile(missing).message,
              missing.string() + ": cannot be opened: " + platform::ErrorText(kFileNotFound) + ".");
    EXPECT_EQ(ReadSequenceFile(folder.path()).message,
              folder.path().string() +
                  ": cannot be read: " + platform::ErrorText(platform::kErrorIsFolder) + ".");
}

}  // namespace
