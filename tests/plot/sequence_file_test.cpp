// SPDX-License-Identifier: MIT
#include "sequence_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gzip_text.h"
#include "plot_model.h"
#include "system_files.h"
#include "temp_folder.h"

namespace {

using dotplot::ReadSequenceRecords;
using dotplot::Sequence;
using dotplot::SequenceFileRead;
using dotplot::SequenceFormat;
using namespace std::string_literals;

// The records expected, written as the plainest FASTA: ">NAME DESCRIPTION" and one line of
// residues each; a name ending in "-" marks a record whose gaps were dropped.
std::vector<Sequence> Expected(const std::string& fasta) {
    // Expected reads only its own strict form: every record is exactly one header line and one
    // residue line, each ended by "\n".
    std::vector<Sequence> records;
    std::size_t start = 0;
    while (start < fasta.size()) {
        const std::size_t header_end = fasta.find('\n', start);
        const std::size_t residues_end = fasta.find('\n', header_end + 1);
        // The name is the header after ">" up to the first blank, and the description is
        // everything after that blank.
        const std::string header = fasta.substr(start + 1, header_end - start - 1);
        Sequence record;
        const std::size_t blank = header.find(' ');
        record.name = header.substr(0, blank);
        if (blank != std::string::npos) record.description = header.substr(blank + 1);
        // A trailing "-" is not part of the name; it only sets gaps_dropped.
        if (record.name.back() == '-') {
            record.name.pop_back();
            record.gaps_dropped = true;
        }
        record.residues = fasta.substr(header_end + 1, residues_end - header_end - 1);
        records.push_back(record);
        // The next record starts just after this record's residue line.
        start = residues_end + 1;
    }
    return records;
}

// One readable file with its expected records; the file name is part of the case because, as the
// .ptn cases show, it can change how the same bytes are read.
struct FormatCase {
    // The case's name, which plot_test::NameOfCase turns into the test's name.
    const char* name;
    const char* file_name;
    // The file's exact bytes, which may hold CR, a byte order mark or gzip data.
    std::string bytes;
    SequenceFormat format;
    std::string expected;  // as Expected reads it
};

class SequenceFormatsTest : public testing::TestWithParam<FormatCase> {};

// Each file is written to a fresh temporary folder, read, and compared record by record with its
// FASTA form.
TEST_P(SequenceFormatsTest, GiveTheSameRecordsAsFasta) {
    const FormatCase& test = GetParam();
    const test_support::TempFolder folder;
    // Write gives back the file's path, which the expected messages quote in full.
    const auto file = folder.Write(test.file_name, test.bytes);
    const SequenceFileRead read = ReadSequenceRecords(file);
    // Where this build cannot read gzip, a gzip case checks only the message that says so, then
    // ends.
    if (dotplot::IsGzipCompressed(test.bytes) && !dotplot::ReadsGzip()) {
        // A Windows build made without MinGW's static zlib says so.
        EXPECT_EQ(read.message,
                  file.string() + ": gzip-compressed files are not read in this build.");
        return;
    }
    ASSERT_TRUE(read.ok) << read.message;
    // A successful read leaves the message empty.
    EXPECT_EQ(read.message, "");
    EXPECT_EQ(read.format, test.format);
    const std::vector<Sequence> expected = Expected(test.expected);
    // ASSERT here keeps the loop below from indexing beyond the records that were read.
    ASSERT_EQ(read.records.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        // Each mismatch is reported with the record's name.
        SCOPED_TRACE(expected[index].name);
        EXPECT_EQ(read.records[index].name, expected[index].name);
        EXPECT_EQ(read.records[index].description, expected[index].description);
        EXPECT_EQ(read.records[index].residues, expected[index].residues);
        EXPECT_EQ(read.records[index].gaps_dropped, expected[index].gaps_dropped);
    }
}

// Small entries written after the formats' published descriptions.
const std::string kUniProt =
    "ID   TEST1_HUMAN             Reviewed;          12 AA.\n"
    "AC   P99999;\n"
    "DE   RecName: Full=Test protein one {ECO:0000305};\n"
    "DE            EC=2.7.10.1;\n"
    "FT   DOMAIN          2..8\n"
    "FT                   /note=\"Kinase\"\n"
    "SQ   SEQUENCE   12 AA;  1234 MW;  0123456789ABCDEF CRC64;\n"
    "     MKVLAAGHHE\n"
    "     WY\n"
    "//\n";
// An EMBL entry whose sequence lines end in a running count, the shorter last line included; the
// reader must drop both the counts and the blanks.
const std::string kEmbl =
    "ID   X56734; SV 1; linear; mRNA; STD; PLN; 34 BP.\n"
    "XX\n"
    "AC   X56734; S46826;\n"
    "XX\n"
    "DE   Trifolium repens mRNA for\n"
    "DE   beta-glucosidase\n"
    "XX\n"
    "FH   Key             Location/Qualifiers\n"
    "FT   source          1..34\n"
    "SQ   Sequence 34 BP; 14 A; 8 C; 6 G; 6 T; 0 other;\n"
    "     aaacaaacca aaagagcgca tttagtctag        30\n"  // a short last block is numbered too
    "     gtca                                    34\n"
    "//\n";
// A GenBank entry with a two-line DEFINITION, blanks after ORIGIN, and sequence lines that start
// with their position.
const std::string kGenBank =
    "LOCUS       SCU49845                  35 bp    DNA     linear   PLN 21-JUN-1999\n"
    "DEFINITION  Saccharomyces cerevisiae TCP1-beta gene,\n"
    "            partial cds.\n"
    "ACCESSION   U49845\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..35\n"
    "                     /organism=\"Saccharomyces cerevisiae\"\n"
    "ORIGIN      \n"
    "        1 gatcctccat atacaacggt atctccacct\n"
    "       31 caggt\n"
    "//\n";
// A protein entry in GenBank form with no FEATURES table; it is placed after kGenBank with a blank
// line between, so several entries in one file are tested.
const std::string kGenPept =
    "LOCUS       AAA98665                  12 aa            linear   PLN 21-JUN-1999\n"
    "DEFINITION  TCP1-beta [Saccharomyces cerevisiae].\n"
    "ORIGIN\n"
    "        1 ssiynkgrpi vp\n"
    "//\n";
// A Stockholm alignment in two blocks: lines starting "#=" are not rows, a #=GS DE line gives a
// row's description, and ".", "-" and "~" are gaps.
const std::string kStockholm =
    "# STOCKHOLM 1.0\n"
    "#=GF ID   test\n"
    "#=GS HBB_HUMAN/3-12 DE Hemoglobin beta\n"
    "\n"
    "HBB_HUMAN/3-12  ..VHLT-PEE\n"
    "HBA_HUMAN       .VLSPADKTN\n"
    "#=GR HBA_HUMAN SS CCCHHHHHHH\n"
    "#=GC SS_cons    CCCHHHHHHH\n"
    "\n"
    "HBB_HUMAN/3-12  KS~\n"
    "HBA_HUMAN       VKA\n"
    "//\n";
// A Clustal alignment in two blocks; each row ends in its residue count and is followed by a
// conservation line, and neither of these is residues.
const std::string kClustal =
    "CLUSTAL W (1.83) multiple sequence alignment\n"
    "\n"
    "\n"
    "SEQ_A           MKV-LAA 6\n"
    "SEQ_B           mkvqla- 6\n"
    "                *** ** \n"
    "\n"
    "SEQ_A           GH 8\n"
    "SEQ_B           GY 8\n"
    "                * \n";

// FASTA, UniProt, EMBL, GenBank, alignment, plain and chain files, each paired with the FASTA it
// must read as. The plain and chain cases show that a .fasta file without ">" reads as plain text
// and a .ptn file without ">" reads as a chain.
INSTANTIATE_TEST_SUITE_P(
    Files, SequenceFormatsTest,
    testing::Values(
        // FASTA: wrapping, blanks, digits and line ends of every kind dropped; any extension.
        FormatCase{"FastaWrapped", "hbb.txt", ">HBB_HUMAN Hemoglobin beta\nVHLT\nPEEK\nS\n",
                   SequenceFormat::Fasta, ">HBB_HUMAN Hemoglobin beta\nVHLTPEEKS\n"},
        FormatCase{"FastaSeveral", "s.fasta", ">ONE\nAAA\nCC\n>TWO  two \nddd\n>THREE\nE*\n",
                   SequenceFormat::Fasta, ">ONE\nAAACC\n>TWO two\nddd\n>THREE\nE*\n"},
        FormatCase{"FastaCrLfNumberedLines", "x.ptn", ">sp|P1|X  desc\r\n1 AC D\r\n6 EF\r\n",
                   SequenceFormat::Fasta, ">sp|P1|X desc\nACDEF\n"},
        FormatCase{"FastaCrOnly", "cr", ">A\rMK\rV\r>B\rW\r", SequenceFormat::Fasta,
                   ">A\nMKV\n>B\nW\n"},
        FormatCase{"FastaByteOrderMark", "bom.fa", "\xEF\xBB\xBF>A\nMK\n", SequenceFormat::Fasta,
                   ">A\nMK\n"},
        FormatCase{"FastaAligned", "aln.fa", ">A\n--MK.V\n>B\nMKVW\n~~\n", SequenceFormat::Fasta,
                   ">A-\nMKV\n>B-\nMKVW\n"},
        FormatCase{"FastaBlankLinesAndComments", "z", "\n\r\n>Z\n;old comment\nAC\n\n",
                   SequenceFormat::Fasta, ">Z\nAC\n"},
        FormatCase{"FastaWithoutIdentifiers", "anon.faa", "> \nMKV\n", SequenceFormat::Fasta,
                   ">anon.faa\nMKV\n"},
        FormatCase{"FastaSeveralWithoutIdentifiers", "anon.faa", ">\nMKV\n>\nW\n",
                   SequenceFormat::Fasta, ">record_1\nMKV\n>record_2\nW\n"},
        FormatCase{"FastaLongRecord", "long.fa",
                   ">L\n" + std::string(100000, 'W') + "\n" + std::string(70000, 'K') + "\n",
                   SequenceFormat::Fasta,
                   ">L\n" + std::string(100000, 'W') + std::string(70000, 'K') + "\n"},
        FormatCase{"FastaGzipped", "g.fa.gz",
                   "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\x73\x57\xC8\xCF\x4B\xE5\x72\x74"
                   "\x76\xE1\x02\x00\xB5\x23\x73\x0A\x0B\x00\x00\x00"s,
                   SequenceFormat::Fasta, ">G one\nACD\n"},
        // Two members in a row, as `cat a.gz b.gz` makes them: one text.
        FormatCase{"FastaGzipMembers", "gh.gz",
                   "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\x73\x57\xC8\xCF\x4B\xE5\x72\x74"
                   "\x76\xE1\x02\x00\xB5\x23\x73\x0A\x0B\x00\x00\x00"
                   "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\xF3\xE0\x72\x75\xE3\x02\x00\x24"
                   "\x7A\x2B\xB8\x06\x00\x00\x00"s,
                   SequenceFormat::Fasta, ">G one\nACD\n>H\nEF\n"},
        // UniProt and EMBL: the ID name without ";", the sequence lines' blanks and numbers
        // dropped, several entries.
        FormatCase{"UniProt", "test1.dat", kUniProt, SequenceFormat::UniProt,
                   ">TEST1_HUMAN Test protein one\nMKVLAAGHHEWY\n"},
        FormatCase{"UniProtTwoEntriesCrLf", "two.txt",
                   [] {
                       // The same two UniProt entries with CRLF line ends, made by turning each
                       // "\n" into "\r\n" and copying every other byte as it is.
                       std::string text = kUniProt + kUniProt;
                       std::string crlf;
                       for (const char byte : text)
                           crlf += byte == '\n' ? "\r\n" : std::string(1, byte);
                       return crlf;
                   }(),
                   SequenceFormat::UniProt,
                   ">TEST1_HUMAN Test protein one\nMKVLAAGHHEWY\n"
                   ">TEST1_HUMAN Test protein one\nMKVLAAGHHEWY\n"},
        FormatCase{"Embl", "x56734.embl", kEmbl, SequenceFormat::Embl,
                   ">X56734 Trifolium repens mRNA for beta-glucosidase\n"
                   "aaacaaaccaaaagagcgcatttagtctaggtca\n"},
        FormatCase{"GenBank", "u49845.gb", kGenBank + "\n" + kGenPept, SequenceFormat::GenBank,
                   ">SCU49845 Saccharomyces cerevisiae TCP1-beta gene, partial cds.\n"
                   "gatcctccatatacaacggtatctccacctcaggt\n"
                   ">AAA98665 TCP1-beta [Saccharomyces cerevisiae].\nssiynkgrpivp\n"},
        // Alignments: rows joined over the blocks, gaps dropped, a Stockholm name's range kept.
        FormatCase{"Stockholm", "t.sto", kStockholm + kStockholm, SequenceFormat::Stockholm,
                   ">HBB_HUMAN/3-12- Hemoglobin beta\nVHLTPEEKS\n>HBA_HUMAN-\nVLSPADKTNVKA\n"
                   ">HBB_HUMAN/3-12- Hemoglobin beta\nVHLTPEEKS\n>HBA_HUMAN-\nVLSPADKTNVKA\n"},
        FormatCase{"Clustal", "t.aln", kClustal, SequenceFormat::Clustal,
                   ">SEQ_A-\nMKVLAAGH\n>SEQ_B-\nmkvqlaGY\n"},
        // A plain sequence: every line, digits and blanks dropped; a .ptn file by its own rule.
        FormatCase{"PlainWrapped", "p.seq", "MKVLA\nAGHHE\r\nwy*\n", SequenceFormat::Plain,
                   ">p.seq\nMKVLAAGHHEwy*\n"},
        FormatCase{"PlainNumbered", "n.fasta", "1 MKVLA AGHHE\n11 WY\n", SequenceFormat::Plain,
                   ">n.fasta\nMKVLAAGHHEWY\n"},
        FormatCase{"PlainGzipped", "p.gz",
                   "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\x2B\xC8\x49\xCC\xCC\xE3\x72\x74\x76"
                   "\x71\x75\xE3\x72\xF7\xE0\x02\x00\xDE\x5D\x3D\x90\x0F\x00\x00\x00"s,
                   SequenceFormat::Plain, ">p.gz\nplainACDEFGH\n"},
        FormatCase{"ChainFirstLineOnly", "a.ptn", "MKVl*-9\nSECOND\n", SequenceFormat::Chain,
                   ">a.ptn\nMKVl*-9\n"},
        FormatCase{"ChainCrLfAndInnerCr", "b.PTN", "AC\rD\r\n>x\r\n", SequenceFormat::Chain,
                   ">b.PTN\nACD\n"},
        FormatCase{"ChainKeepsBlanks", "d.ptn", "A C\tD\n", SequenceFormat::Chain,
                   ">d.ptn\nA C\tD\n"}),
    plot_test::NameOfCase);

// Reads the example files of the HMMER tutorial, where they are installed, and checks the formats
// against one another.
TEST(SequenceFormats, RealFilesOfTheHmmerTutorial) {
    const std::filesystem::path tutorial = "/usr/share/doc/hmmer/examples/tutorial";
    // Without these files the test is skipped rather than failed.
    if (!std::filesystem::exists(tutorial / "globins4.sto"))
        GTEST_SKIP() << "no HMMER tutorial files in " << tutorial << " (hmmer-examples)";
    // The UniProt entry must read as one record with the entry's name, description and first
    // residues.
    const SequenceFileRead sevenless = ReadSequenceRecords(tutorial / "7LESS_DROME");
    ASSERT_TRUE(sevenless.ok) << sevenless.message;
    EXPECT_EQ(sevenless.format, SequenceFormat::UniProt);
    ASSERT_EQ(sevenless.records.size(), 1U);
    EXPECT_EQ(sevenless.records[0].name, "7LESS_DROME");
    EXPECT_EQ(sevenless.records[0].description, "Protein sevenless");
    EXPECT_EQ(sevenless.records[0].residues.size(), 2554U);  // as its SQ line counts them
    EXPECT_EQ(sevenless.records[0].residues.substr(0, 10), "MTMFWQQNVD");

    // The Stockholm alignment's rows are the FASTA file's records, gaps and all dropped.
    const SequenceFileRead aligned = ReadSequenceRecords(tutorial / "globins4.sto");
    const SequenceFileRead fasta = ReadSequenceRecords(tutorial / "globins45.fa");
    // Both files must read before their records are compared.
    ASSERT_TRUE(aligned.ok && fasta.ok) << aligned.message << fasta.message;
    // The tutorial's FASTA file holds 45 records, and the alignment holds four rows.
    EXPECT_EQ(fasta.records.size(), 45U);
    ASSERT_EQ(aligned.records.size(), 4U);
    EXPECT_EQ(aligned.records[0].name, "HBB_HUMAN");
    // The aligned row had gaps dropped, while the separate entry read below had none to drop.
    EXPECT_TRUE(aligned.records[0].gaps_dropped);
    const SequenceFileRead human = ReadSequenceRecords(tutorial / "HBB_HUMAN");
    ASSERT_TRUE(human.ok) << human.message;
    // Dropping the gaps from the aligned HBB_HUMAN row must give exactly the residues of the
    // separate HBB_HUMAN entry.
    EXPECT_EQ(aligned.records[0].residues, human.records[0].residues);
    EXPECT_FALSE(human.records[0].gaps_dropped);

    // Every Stockholm file there reads, each row with residues only.
    for (const char* name : {"fn3.sto", "Pkinase.sto", "MADE1.sto"}) {
        // Each row must then hold only letters and "*".
        const SequenceFileRead read = ReadSequenceRecords(tutorial / name);
        ASSERT_TRUE(read.ok) << read.message;
        for (const Sequence& record : read.records)
            EXPECT_EQ(record.residues.find_first_not_of(
                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz*"),
                      std::string::npos)
                << name << " " << record.name;
    }
}

// One file that must be refused, with the reason its message must give.
struct RefusedCase {
    const char* name;
    const char* file_name;
    std::string bytes;
    std::string message_tail;  // after "FOLDER/FILE: "
};

class RefuseSequenceTest : public testing::TestWithParam<RefusedCase> {};

// The message must be the file's full path, then ": ", then the reason, and a refused read must
// hold no records at all.
TEST_P(RefuseSequenceTest, NamesFileAndReason) {
    const RefusedCase& test = GetParam();
    const test_support::TempFolder folder;
    const auto file = folder.Write(test.file_name, test.bytes);
    const SequenceFileRead result = ReadSequenceRecords(file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, file.string() + ": " + test.message_tail);
    EXPECT_TRUE(result.records.empty());
}

// Text that matches no format is refused with a list of the formats that are read, taken from
// kReadFormats.
const std::string kNoneOfTheFormats =
    "is none of the sequence formats that are read: "s + dotplot::kReadFormats + ".";

// The refused files are empty, binary, cut short, malformed or damaged gzip; the gzip messages
// depend on whether this build reads gzip, which is settled when the cases are built.
INSTANTIATE_TEST_SUITE_P(
    Files, RefuseSequenceTest,
    testing::Values(
        RefusedCase{"Empty", "e.ptn", "", "the file is empty."},
        RefusedCase{"EmptyFasta", "e.fa", "", "the file is empty."},
        RefusedCase{"OnlyBlanks", "b.txt", " \n\n", "the record b.txt holds no residues."},
        RefusedCase{"Prose", "notes.txt", "Hello, world!\nACD\n", kNoneOfTheFormats},
        RefusedCase{"CoordinateFileLike", "plot.fa", "3\n4\n1,3\n", kNoneOfTheFormats},
        RefusedCase{"ChainEmptyFirstLine", "l.ptn", "\r\nACD\n",
                    "holds no residues: a chain file holds its chain on the first line."},
        RefusedCase{"ChainEndOfFileMark", "z.ptn",
                    "\x1A"
                    "ACD",
                    "holds no residues: a chain file holds its chain on the first line."},
        RefusedCase{"ChainControlByte", "c.ptn",
                    "AC\x01"
                    "D\n",
                    "holds binary data, not residues: control byte 0x01 at residue 3."},
        RefusedCase{"ChainNul", "bin.ptn", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s,
                    "holds binary data, not residues: a NUL byte at byte 9."},
        RefusedCase{"Picture", "bin.fa", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s,
                    "holds binary data, not text: control byte 0x1A in line 2."},
        RefusedCase{"NulInText", "n.fa", ">A\nAC\0D\n"s,
                    "holds binary data, not text: a NUL byte in line 2."},
        RefusedCase{"ControlByteInHeader", "x.fa", ">A\x1B[31mB\nACD\n",
                    "holds binary data, not text: control byte 0x1B in line 1."},
        RefusedCase{"FastaHeaderOnly", "h.fa", ">HBB_HUMAN\n",
                    "the record HBB_HUMAN holds no residues."},
        RefusedCase{"FastaEmptyRecordAmongOthers", "f.fa", ">A\nMK\n>B x\n  \r\n\n>C\nW\n",
                    "the record B holds no residues."},
        RefusedCase{"FastaForeignCharacter", "g.fa", ">G\nAC>D\n",
                    "line 2 holds \">\" in the sequence of G, which is neither a residue (a "
                    "letter or \"*\") nor a gap."},
        RefusedCase{"FastaNonAsciiResidue", "u.fa", ">U\nAC\xC3\xA9\n",
                    "line 2 holds byte 0xC3 in the sequence of U, which is neither a residue (a "
                    "letter or \"*\") nor a gap."},
        RefusedCase{"FastaTextBeforeHeader", "t.fa", "\nnote\n>A\nMK\n", kNoneOfTheFormats},
        RefusedCase{"UniProtWithoutEnd", "u.dat", kUniProt.substr(0, kUniProt.size() - 3),
                    "the entry TEST1_HUMAN is cut short: it ends without \"//\"."},
        RefusedCase{"UniProtWithoutSequence", "u.dat", "ID   A_B   Reviewed; 3 AA.\nAC   P1;\n//\n",
                    "the entry A_B is cut short: it has no SQ line and so no sequence."},
        RefusedCase{"UniProtEmptySequence", "u.dat",
                    "ID   A_B   Reviewed; 3 AA.\nSQ   SEQUENCE 3 AA;\n//\n",
                    "the record A_B holds no residues."},
        RefusedCase{"UniProtNextEntryTooSoon", "u.dat",
                    "ID   A_B   Reviewed; 3 AA.\nSQ   SEQUENCE 3 AA;\n     MKV\nID   C_D\n",
                    "the entry A_B is cut short: line 4 follows its sequence instead of "
                    "\"//\"."},
        RefusedCase{"EmblGarbageBetweenEntries", "e.embl", kEmbl + "junk\n",
                    "line 14 is neither blank nor the ID line that starts an entry."},
        RefusedCase{"GenBankOriginWithoutResidues", "o.gb", "LOCUS       X1  3 bp\nORIGIN\n//\n",
                    "the entry X1 is cut short: its ORIGIN is followed by no residues."},
        RefusedCase{"GenBankWithoutOrigin", "o.gb", "LOCUS       X1  3 bp\nDEFINITION  x.\n//\n",
                    "the entry X1 is cut short: it has no ORIGIN line and so no sequence."},
        RefusedCase{"GenBankWithoutEnd", "o.gb", kGenBank.substr(0, kGenBank.size() - 3),
                    "the entry SCU49845 is cut short: it ends without \"//\"."},
        RefusedCase{"StockholmWithoutEnd", "s.sto", kStockholm.substr(0, kStockholm.size() - 3),
                    "the alignment is cut short: it ends without \"//\"."},
        RefusedCase{"StockholmRowOfGaps", "s.sto", "# STOCKHOLM 1.0\nA  MK\nB  ..\n//\n",
                    "the record B holds no residues."},
        RefusedCase{"ClustalWithoutRows", "c.aln", "CLUSTAL W\n\n", "the alignment has no rows."},
        RefusedCase{"GzipCutOff", "cut.gz",
                    "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xB3\x73\x57\xC8\xCF\x4B"s,
                    dotplot::ReadsGzip() ? "is a damaged gzip-compressed file: it is cut off."
                                         : "gzip-compressed files are not read in this build."},
        RefusedCase{"GzipDamaged", "bad.gz",
                    "\x1F\x8B\x08\x00\x00\x00\x00\x00\x02\x03\xFF\xFF\xFF"s,
                    dotplot::ReadsGzip() ? "is a damaged gzip-compressed file: invalid block type."
                                         : "gzip-compressed files are not read in this build."}),
    plot_test::NameOfCase);

// A missing file fails when it is opened and a folder fails when it is read; each message ends in
// the system's text for its error.
TEST(ReadSequenceRecords, RefusesWhatCannotBeRead) {
    // The system's number for a missing file: ENOENT and ERROR_FILE_NOT_FOUND are both 2.
    constexpr int kFileNotFound = 2;
    const test_support::TempFolder folder;
    // missing.fa is never written, so the folder holds no such file.
    const auto missing = folder / "missing.fa";
    EXPECT_EQ(ReadSequenceRecords(missing).message,
              missing.string() + ": cannot be opened: " + platform::ErrorText(kFileNotFound) + ".");
    // Reading a folder's path gives the system's text for kErrorIsFolder.
    EXPECT_EQ(ReadSequenceRecords(folder.path()).message,
              folder.path().string() +
                  ": cannot be read: " + platform::ErrorText(platform::kErrorIsFolder) + ".");
}

TEST(SequenceFormats, TellsNucleotidesFromProteins) {
    // Nine in ten letters plain bases is enough, whatever the tenth is; a stop is no letter.
    for (const char* bases :
         {"ACGT", "acgtn", "ACGUUAGC", "ACGTACGTAR", "ACGTACGTAX", "ACGT*", "gatcctccatatacaacggt"})
        EXPECT_TRUE(dotplot::IsNucleotideSequence(bases)) << bases;
    // Proteins, also one of nucleotide codes only but with too many ambiguous ones, one just
    // under nine in ten, and nothing at all.
    for (const char* residues :
         {"MKVLAAGHHE", "VHLTPEEKSAVTALWGKV", "ACGTRYKMSW", "ACGTACGTXX", "*", ""})
        EXPECT_FALSE(dotplot::IsNucleotideSequence(residues)) << residues;
}

// Extensions match regardless of case, and .gz after a sequence extension still counts; .gz alone,
// .txt and non-sequence extensions do not.
TEST(ReadSequenceRecords, KnowsTheExtensionsOfSequenceFiles) {
    for (const char* name : {"a.fasta", "a.FA", "b.ptn", "c.gb", "d.sto.gz", "e.aln", "f.embl"})
        EXPECT_TRUE(dotplot::HasSequenceExtension(name)) << name;
    for (const char* name : {"a.cor", "b.png", "c", "d.gz", "e.txt"})
        EXPECT_FALSE(dotplot::HasSequenceExtension(name)) << name;
}

}  // namespace
