// SPDX-License-Identifier: MIT
#include "plot/data/features.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot/viewer/annotation_files.h"
#include "plot_model.h"
#include "plot_source.h"
#include "record_axis.h"
#include "sequence_formats.h"
#include "temp_folder.h"

namespace {

using dotplot::Feature;
using namespace std::string_literals;

// A feature in one line: "TYPE|NAME|3-20,31-50" and its marks: " join", " complement",
// " <" (open start) and " >" (open end).
std::string Shown(const Feature& feature) {
    // An empty type and name leave only "||" before the segments, which is why the location test
    // prefixes every expected shape with "||".
    std::string text = feature.type + "|" + feature.name + "|";
    for (std::size_t index = 0; index < feature.segments.size(); ++index)
        text += (index == 0 ? "" : ",") + std::to_string(feature.segments[index].first) + "-" +
                std::to_string(feature.segments[index].last);
    // The marks are appended in this fixed order, whatever order the location text gives them in.
    // So "<1..>888" shows as "1-888 < >", and a complemented join ends in " join complement".
    if (feature.joined) text += " join";
    if (feature.complement) text += " complement";
    if (feature.open_start) text += " <";
    if (feature.open_end) text += " >";
    return text;
}

// Keeps the features' order, so comparing against an expected vector checks sequence as well as
// content.
std::vector<std::string> Shown(const std::vector<Feature>& features) {
    std::vector<std::string> shown;
    for (const Feature& feature : features) shown.push_back(Shown(feature));
    return shown;
}

// One row of the location table; `name` becomes the test's name through plot_test::NameOfCase, and
// `location` is the exact text handed to the parser.
struct LocationCase {
    std::string name;
    std::string location;
    std::string shape;   // as Shown gives it without type and name; empty: refused
    std::string reason;  // part of the refusal
};

class FeatureLocation : public testing::TestWithParam<LocationCase> {};

// An empty shape means the parser must refuse. A refusal passes when its reason contains the
// expected phrase anywhere, while an accepted location must match its whole shape.
TEST_P(FeatureLocation, IsPlacedExactlyOrRefused) {
    const LocationCase& test = GetParam();
    // Only `shape`, `ok` and `reason` of the result are read. The shape is seen through Shown, so
    // its type and name are expected to be empty.
    const dotplot::LocationRead read = dotplot::ParseFeatureLocation(test.location);
    if (test.shape.empty()) {
        // On an unexpected success the made shape is printed, to show what the parser accepted.
        EXPECT_FALSE(read.ok) << Shown(read.shape);
        EXPECT_NE(read.reason.find(test.reason), std::string::npos) << read.reason;
    } else {
        // ASSERT rather than EXPECT, so a refused read never reaches the shape comparison.
        ASSERT_TRUE(read.ok) << read.reason;
        EXPECT_EQ(Shown(read.shape), "||" + test.shape);
    }
}

// Accepted cases show single positions becoming one-residue segments ("467" gives 467-467). A join
// of complements is sorted ascending under one complement mark, and order() and bond() give
// unjoined segments. Refusals cover an uncertain range, a between-site, another entry's range
// (also inside a join), unknown and zero positions, gaps, backward ranges, an unclosed join and
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Locations, FeatureLocation,
    testing::Values(
        LocationCase{"SinglePosition", "467", "467-467", ""},
        LocationCase{"Range", "340..565", "340-565", ""},
        LocationCase{"OpenEnds", "<1..>888", "1-888 < >", ""},
        LocationCase{"Complement", "complement(34..126)", "34-126 complement", ""},
        LocationCase{"JoinInOrder", "join(12..78,134..202)", "12-78,134-202 join", ""},
        LocationCase{"ComplementOfJoinAcrossLines", "complement(join(2691..4571,\n 4918..5163))",
                     "2691-4571,4918-5163 join complement", ""},
        LocationCase{"JoinOfComplementsSorted", "join(complement(40..50),complement(1..10))",
                     "1-10,40-50 join complement", ""},
        LocationCase{"OrderIsASet", "order(5,9..12)", "5-5,9-12", ""},
        LocationCase{"Bond", "bond(32,45)", "32-32,45-45", ""},
        LocationCase{"OneOfARange", "102.110", "", "one position of a range"},
        LocationCase{"BetweenPositions", "123^124", "", "between two positions"},
        LocationCase{"OtherEntry", "J00194.1:100..202", "", "another entry"},
        LocationCase{"OtherEntryInsideJoin", "join(1..10,J00194.1:100..202)", "", "another entry"},
        LocationCase{"Unknown", "?..45", "", "unknown"}, LocationCase{"Gap", "gap(100)", "", "gap"},
        LocationCase{"PositionZero", "0..12", "", "no position from 1"},
        LocationCase{"Backwards", "200..100", "", "start lies after its end"},
        LocationCase{"Unclosed", "join(1..5,8..9", "", "not closed"},
        LocationCase{"Empty", "", "", "no location"}),
    plot_test::NameOfCase);

// ---- The feature tables of the sequence formats.

struct TableCase {
    // The whole text of a one-record sequence file in a format the parser recognises by itself.
    std::string name;
    std::string text;
    // Each expected feature as Shown writes it, in the order the table lists them.
    std::vector<std::string> features;
    std::vector<std::string> skipped;  // the start of each note
};

class FeatureTable : public testing::TestWithParam<TableCase> {};

TEST_P(FeatureTable, GivesTheRecordsFeatures) {
    const TableCase& test = GetParam();
    // "test" is passed alongside the text; each case must give exactly one record.
    const dotplot::SequenceText read = dotplot::ParseSequenceText(test.text, "test");
    ASSERT_TRUE(read.ok) << read.message;
    ASSERT_EQ(read.records.size(), 1U);
    EXPECT_EQ(Shown(read.records[0].features), test.features);
    const std::vector<std::string>& skipped = read.records[0].skipped_features;
    // The count must match exactly, and every note is printed when it does not. Each note is then
    // compared only over the length of its expected start, so wording after that may change.
    ASSERT_EQ(skipped.size(), test.skipped.size()) << testing::PrintToString(skipped);
    for (std::size_t index = 0; index < skipped.size(); ++index)
        EXPECT_EQ(skipped[index].substr(0, test.skipped[index].size()), test.skipped[index]);
}

const std::string kGenBank =
    "LOCUS       TEST1                     60 bp    DNA     linear   SYN 01-JAN-2026\n"
    "DEFINITION  A made-up entry.\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..60\n"
    "                     /organism=\"synthetic construct\"\n"
    "     gene            <1..>60\n"
    "                     /gene=\"abcA\"\n"
    "     CDS             join(3..20,31..\n"
    "                     50)\n"
    "                     /product=\"ABC\n"
    "                     transporter\"\n"
    "                     /translation=\"MKV\n"
    "                     LLA\"\n"
    "     misc_feature    complement(order(5,9..12))\n"
    "                     /note=\"two sites\"\n"
    "     repeat_region   22.25\n"
    "     misc_binding    10^11\n"
    "     variation       J00194.1:10..20\n"
    "     misc_feature    55..61\n"
    "ORIGIN\n"
    "        1 acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt\n"
    "//\n";

const std::string kEmbl =
    "ID   X56734; SV 1; linear; mRNA; STD; PLN; 40 BP.\n"
    "XX\n"
    "DE   A made-up entry\n"
    "XX\n"
    "FH   Key             Location/Qualifiers\n"
    "FH\n"
    "FT   source          1..40\n"
    "FT   CDS             complement(5..>30)\n"
    "FT                   /gene=\"bglA\"\n"
    "FT                   /product=\"beta-glucosidase\"\n"
    "FT   misc_feature    1..45\n"
    "XX\n"
    "SQ   Sequence 40 BP; 10 A; 10 C; 10 G; 10 T; 0 other;\n"
    "     acgtacgtac gtacgtacgt acgtacgtac gtacgtacgt        40\n"
    "//\n";

// A current UniProt record. SIGNAL and DISULFID carry no /note and get no name, and /evidence
// never becomes one. DISULFID 6..25 is shown as the two bonded positions 6 and 25, not a range.
// DOMAIN at ?..28 is skipped as unknown.
const std::string kUniProt =
    "ID   TEST_HUMAN              Reviewed;          30 AA.\n"
    "DE   RecName: Full=Test protein;\n"
    "FT   SIGNAL          1..5\n"
    "FT                   /evidence=\"ECO:0000255\"\n"
    "FT   TRANSMEM        10..20\n"
    "FT                   /note=\"Helical; Name=1\"\n"
    "FT                   /evidence=\"ECO:0000255\"\n"
    "FT   DISULFID        6..25\n"
    "FT   DOMAIN          ?..28\n"
    "FT                   /note=\"Unsure\"\n"
    "SQ   SEQUENCE   30 AA;  3000 MW;  0000000000000000 CRC64;\n"
    "     MKVLAACDEF GHIKLMNPQR STVWYMKVLA\n"
    "//\n";

// The older UniProt layout, with start and end columns and a free description. The description's
// continuation is joined, and its trailing period and braced evidence are dropped ("Kinase-like
// 1"). The /FTId line does not replace "Old protein". CARBOHYD 11 11 is one position, and VARIANT
// ? ? is skipped with its location given as "?".
const std::string kUniProtOlder =
    "ID   OLD_HUMAN      STANDARD;      PRT;    30 AA.\n"
    "FT   DOMAIN        3     12       Kinase-like 1. {ECO:0000255|PROSITE-\n"
    "FT                                ProRule:PRU00159}.\n"
    "FT   CHAIN         1     30       Old protein.\n"
    "FT                                /FTId=PRO_0000058928.\n"
    "FT   DISULFID      7     19\n"
    "FT   CARBOHYD     11     11       N-linked (GlcNAc...) asparagine.\n"
    "FT   VARIANT       ?     ?        Missing.\n"
    "SQ   SEQUENCE   30 AA;  3000 MW;  0000000000000000 CRC64;\n"
    "     MKVLAACDEF GHIKLMNPQR STVWYMKVLA\n"
    "//\n";

// Expected skip notes begin with the line of the key within the text and the key and location as
// written. For GenBank, misc_binding and variation are checked only up to their location.
INSTANTIATE_TEST_SUITE_P(
    Formats, FeatureTable,
    testing::Values(
        TableCase{"GenBank",
                  kGenBank,
                  {"gene|abcA|1-60 < >", "CDS|ABC transporter|3-20,31-50 join",
                   "misc_feature|two sites|5-5,9-12 complement"},
                  {"line 16: repeat_region at 22.25 is not shown", "line 17: misc_binding at 10^11",
                   "line 18: variation at J00194.1:10..20",
                   "line 19: misc_feature at 55..61 is not shown: it reaches beyond the "
                   "record's 60 residues"}},
        TableCase{"Embl",
                  kEmbl,
                  {"CDS|bglA|5-30 complement >"},
                  {"line 11: misc_feature at 1..45 is not shown: it reaches beyond"}},
        TableCase{"UniProt",
                  kUniProt,
                  {"SIGNAL||1-5", "TRANSMEM|Helical; Name=1|10-20", "DISULFID||6-6,25-25"},
                  {"line 9: DOMAIN at ?..28 is not shown: its position is unknown"}},
        TableCase{"UniProtOlderLines",
                  kUniProtOlder,
                  {"DOMAIN|Kinase-like 1|3-12", "CHAIN|Old protein|1-30", "DISULFID||7-7,19-19",
                   "CARBOHYD|N-linked (GlcNAc...) asparagine|11-11"},
                  {"line 8: VARIANT at ? is not shown: its position is unknown"}}),
    plot_test::NameOfCase);

// Reads a real UniProt file installed with HMMER's examples and skips when it is absent. All 48
// key lines must give features with none skipped, including 19 CARBOHYD entries, and the spot
// checks pin the order and names.
TEST(FeatureTable, RealUniProtEntryOfTheHmmerTutorial) {
    const std::filesystem::path entry = "/usr/share/doc/hmmer/examples/tutorial/7LESS_DROME";
    if (!std::filesystem::exists(entry)) GTEST_SKIP() << "no " << entry << " (hmmer-examples)";
    const dotplot::SequenceFileRead read = dotplot::ReadSequenceRecords(entry);
    ASSERT_TRUE(read.ok) << read.message;
    const std::vector<std::string> shown = Shown(read.records.at(0).features);
    EXPECT_TRUE(read.records[0].skipped_features.empty());
    ASSERT_EQ(shown.size(), 48U);  // every key line of its table
    EXPECT_EQ(shown[0], "CHAIN|Protein sevenless|1-2554");
    EXPECT_EQ(shown[2], "TRANSMEM|Helical|2124-2147");
    EXPECT_EQ(shown[4], "DOMAIN|Fibronectin type-III 1|440-533");
    EXPECT_EQ(shown[12], "DOMAIN|Protein kinase|2209-2485");
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const std::string& text) { return text.starts_with("CARBOHYD|"); }),
              19);
}

TEST(FeatureTable, RecordsLaidEndToEndMoveTheirFeaturesAlong) {
    // The two UniProt records joined into one text give two records; the second is OLD_HUMAN.
    const dotplot::SequenceText read = dotplot::ParseSequenceText(kUniProt + kUniProtOlder, "two");
    ASSERT_TRUE(read.ok) << read.message;
    const dotplot::Sequence axis = dotplot::JoinRecords(read.records, "two");
    // The second record starts after the first's 30 residues and the separator.
    const std::vector<std::string> shown = Shown(axis.features);
    // Three features from the first record and four from the second. Worked shift: DOMAIN 3..12 of
    // the second record becomes 34..43, its positions moved by the first record's 30 residues plus
    // the one separator position (3 + 31 = 34). DISULFID 7 and 19 become 38 and 50 the same way.
    ASSERT_EQ(shown.size(), 7U);
    EXPECT_EQ(shown[1], "TRANSMEM|Helical; Name=1|10-20");
    EXPECT_EQ(shown[3], "DOMAIN|Kinase-like 1|34-43");
    EXPECT_EQ(shown[5], "DISULFID||38-38,50-50");
    // One skipped note from each record; after joining, each note is prefixed with its record's
    // name.
    ASSERT_EQ(axis.skipped_features.size(), 2U);
    EXPECT_TRUE(axis.skipped_features[1].starts_with("OLD_HUMAN, line "))
        << axis.skipped_features[1];
}

// ---- GFF3

struct GffCase {
    std::string name;
    std::string text;
    // Each feature is written as its sequence id, a space and its Shown line.
    std::vector<std::string> features;  // "SEQID " + Shown; empty with a refusal
    std::string refusal;                // the whole message where refused
};

class Gff3 : public testing::TestWithParam<GffCase> {};

TEST_P(Gff3, ReadsFeaturesOrRefusesTheLine) {
    const GffCase& test = GetParam();
    const dotplot::Gff3Read read = dotplot::ParseGff3(test.text);
    // `ok` must be false exactly when a refusal is expected. The message must equal the refusal,
    // so a file that is read has an empty message.
    EXPECT_EQ(read.ok, test.refusal.empty());
    EXPECT_EQ(read.message, test.refusal);
    std::vector<std::string> shown;
    for (const dotplot::Gff3Feature& feature : read.features)
        shown.push_back(feature.seqid + " " + Shown(feature.feature));
    // A refused file must keep no features, since every refusal case expects an empty list.
    EXPECT_EQ(shown, test.features);
}

const std::string kGffHeader = "##gff-version 3\n";

// Accepted cases show the following. Name is preferred over ID as the label, and with neither the
// name is empty. "-" gives complement, and comments are passed over. Percent escapes are decoded
// in both seqid and attributes, and CRLF endings are accepted. Lines sharing an ID on one seqid
// become one sorted, joined feature named from whichever line has Name, while the same ID on
// another seqid stays apart. ##FASTA stops the features. Refusal messages count lines from 1,
// including a header or blank line.
INSTANTIATE_TEST_SUITE_P(
    Lines, Gff3,
    testing::Values(
        GffCase{
            "NameThenIdAsLabelStrandAndComments",
            kGffHeader + "# a comment\n"
                         "P1\tPfam\tdomain\t10\t40\t.\t+\t.\tID=d1;Name=Kinase\n"
                         "P1\tUniProt\tsignal_peptide\t1\t5\t0.9\t-\t.\tID=sp1\n"
                         "P1\t.\tregion\t7\t7\t.\t.\t.\t.\n",
            {"P1 domain|Kinase|10-40", "P1 signal_peptide|sp1|1-5 complement", "P1 region||7-7"},
            ""},
        GffCase{"PercentDecoding",
                "sp%7CP1%7CX\t.\tmotif\t2\t3\t.\t?\t.\tName=a%3Bb%3Dc%25;Note=x%2Cy\r\n",
                {"sp|P1|X motif|a;b=c%|2-3"},
                ""},
        GffCase{"LinesSharingAnIdAreOneJoinedFeature",
                "P1\t.\tCDS\t50\t60\t.\t+\t0\tID=cds1;Name=abc\n"
                "P1\t.\tCDS\t10\t20\t.\t+\t0\tID=cds1\n"
                "P2\t.\tCDS\t1\t2\t.\t+\t0\tID=cds1\n",
                {"P1 CDS|abc|10-20,50-60 join", "P2 CDS|cds1|1-2"},
                ""},
        GffCase{"FastaEndsTheFeatures",
                "P1\t.\tdomain\t1\t4\t.\t.\t.\tName=x\n##FASTA\n>P1\nMKVL\n",
                {"P1 domain|x|1-4"},
                ""},
        GffCase{"TooFewColumns",
                kGffHeader + "P1 . domain 1 4 . . . Name=x\n",
                {},
                "line 2: it has 1 column separated by tabs, where a GFF3 line has 9"},
        GffCase{"StartAfterEnd",
                "P1\t.\tdomain\t9\t4\t.\t.\t.\tName=x\n",
                {},
                "line 1: its start 9 lies after its end 4"},
        GffCase{"NoPosition",
                "\nP1\t.\tdomain\t.\t4\t.\t.\t.\tName=x\n",
                {},
                "line 2: its start \".\" is no position from 1"},
        GffCase{"BadStrand",
                "P1\t.\tdomain\t1\t4\t.\tforward\t.\t.\n",
                {},
                "line 1: its strand \"forward\" is none of \"+\", \"-\", \".\" and \"?\""},
        GffCase{"AttributeWithoutEquals",
                "P1\t.\tdomain\t1\t4\t.\t.\t.\tName=x;kinase\n",
                {},
                "line 1: its attribute \"kinase\" has no \"=\" between its tag and its value"},
        GffCase{"BrokenEscape",
                "P1\t.\tdomain\t1\t4\t.\t.\t.\tName=a%G1\n",
                {},
                "line 1: \"%G1\" is no percent escape (\"%\" and two hexadecimal digits)"},
        GffCase{"OtherVersion",
                "##gff-version 2\nP1\t.\tdomain\t1\t4\t.\t.\t.\t.\n",
                {},
                "line 1: GFF version 2 is not read, only GFF3"},
        GffCase{"FastaFileGivenAsGff",
                ">P1\nMKVL\n",
                {},
                "line 1: it has 1 column separated by tabs, where a GFF3 line has 9"},
        GffCase{"BinaryData",
                "P1\t.\tdomain\t1\t4\t.\t.\t.\t.\nab\x01\n",
                {},
                "line 2: it holds binary data: a control byte"}),
    plot_test::NameOfCase);

// A record of `length` residues, all 'A', under `name`: enough for JoinRecords and the GFF
// matching, which go by name and length.
dotplot::Sequence Record(std::string name, std::size_t length) {
    dotplot::Sequence record;
    record.name = std::move(name);
    record.residues = std::string(length, 'A');
    return record;
}

TEST(Gff3, FeaturesGoToTheirRecordAlongTheAxis) {
    const dotplot::Gff3Read gff = dotplot::ParseGff3(
        "B\t.\tdomain\t2\t5\t.\t.\t.\tName=in B\n"
        "A\t.\tdomain\t1\t10\t.\t.\t.\tName=all of A\n"
        "A\t.\tdomain\t8\t11\t.\t.\t.\tName=past A\n"
        "C\t.\tdomain\t1\t2\t.\t.\t.\tName=elsewhere\n");
    ASSERT_TRUE(gff.ok) << gff.message;
    // A's 10 residues, a separator, then B. So B's 2..5 land at 13..16 (10 + 1 + 2 = 13).
    dotplot::Sequence axis = dotplot::JoinRecords({Record("A", 10), Record("B", 6)}, "ab.fa");
    // Three lines name A or B, including the one reaching past A; the line for C is not counted.
    EXPECT_EQ(dotplot::MatchingGff3Features(axis, gff), 3U);
    const std::string note = dotplot::AddGff3Features(axis, gff, "ab.gff3");
    // Features come in file order, and the one past A is left out. The C line adds neither a
    // feature nor a note while other lines match.
    EXPECT_EQ(Shown(axis.features),
              (std::vector<std::string>{"domain|in B|13-16", "domain|all of A|1-10"}));
    EXPECT_EQ(note, "ab.gff3: line 3: domain at 8..11 reaches beyond the 10 residues of A");

    dotplot::Sequence other = Record("Z", 5);
    // With no line naming Z, the note lists the file's seqids in their first order. Passing true
    // silences that note, and Z still gains nothing.
    EXPECT_EQ(dotplot::AddGff3Features(other, gff, "ab.gff3"),
              "ab.gff3 names no record of Z (it names B, A, C)");
    EXPECT_EQ(dotplot::AddGff3Features(other, gff, "ab.gff3", true), "");
    EXPECT_TRUE(other.features.empty());
}

TEST(Gff3, LoadedWithThePlotOnTheAxesTheyName) {
    const test_support::TempFolder folder;
    const auto fasta = folder.Write("p.fa", ">P1 one\nMKVLAACDEF\n>P2 two\nGHIKLMNPQR\n");
    const auto gff = folder.Write("p.gff3", "P2\t.\tmotif\t3\t4\t.\t.\t.\tName=m\n");
    const auto broken = folder.Write("broken.gff3", "P2\t.\tmotif\t3\n");
    dotplot::PlotSource source;
    source.sequence_file1 = fasta;
    source.sequence_file2 = fasta;
    source.record1 = "P1";
    source.record2 = "P2";
    source.gff_file2 = gff;
    // gff_file2 annotates only the second axis, which holds P2 alone, so its 3..4 stays 3..4.
    dotplot::LoadedPlot loaded = dotplot::LoadPlot(source);
    ASSERT_EQ(loaded.read.status, dotplot::ReadStatus::Loaded) << loaded.read.message;
    EXPECT_TRUE(loaded.sequence1->features.empty());
    EXPECT_EQ(Shown(loaded.sequence2->features), std::vector<std::string>{"motif|m|3-4"});

    // Given for the first axis, whose record it does not name, it says so.
    source.gff_file2.clear();
    source.gff_file1 = gff;
    // The file names only P2 while the first axis shows P1. The plot still loads and the mismatch
    // is reported in `note`.
    loaded = dotplot::LoadPlot(source);
    ASSERT_EQ(loaded.read.status, dotplot::ReadStatus::Loaded) << loaded.read.message;
    EXPECT_NE(loaded.note.find("p.gff3 names no record of P1 (it names P2)"), std::string::npos)
        << loaded.note;

    // The window's files go to both axes: a file compared with itself, all its records.
    source = dotplot::PlotSource();
    source.coordinate_file = fasta;
    source.annotation_files = {gff};
    loaded = dotplot::LoadPlot(source);
    ASSERT_EQ(loaded.read.status, dotplot::ReadStatus::Loaded) << loaded.read.message;
    // Both axes show both records joined: P1's 10 residues and the separator move P2's 3..4 to
    // 14..15 on each axis.
    EXPECT_EQ(Shown(loaded.sequence1->features), std::vector<std::string>{"motif|m|14-15"});
    EXPECT_EQ(Shown(loaded.sequence2->features), std::vector<std::string>{"motif|m|14-15"});
    EXPECT_EQ(loaded.note, "");

    source.annotation_files = {broken};
    loaded = dotplot::LoadPlot(source);
    // An annotation file that cannot be parsed refuses the whole plot. Its message is the file's
    // path, the parser's message and a closing period.
    EXPECT_EQ(loaded.read.status, dotplot::ReadStatus::Refused);
    EXPECT_EQ(
        loaded.read.message,
        broken.string() + ": line 1: it has 4 columns separated by tabs, where a GFF3 line has 9.");
}

}  // namespace

namespace {

TEST(Gff3, AddedInTheWindowToThePlotShown) {
    const test_support::TempFolder folder;
    const auto fasta = folder.Write("p.fa", ">P1 one\nMKVLAACDEF\n");
    const auto gff = folder.Write("p.gff3", "P1\t.\tmotif\t3\t4\t.\t.\t.\tName=m\n");
    dotplot::PlotSource shown;
    shown.coordinate_file = fasta;  // a sequence file opened alone
    // Returns a new source with the file appended and sequences reloaded from it, as checked
    // below.
    const dotplot::AnnotationsAdded added = dotplot::AddAnnotationFile(shown, gff);
    ASSERT_TRUE(added.ok) << added.message;
    EXPECT_EQ(added.source.annotation_files, std::vector<std::filesystem::path>{gff});
    EXPECT_EQ(added.source.coordinate_file, fasta);  // reopened as it was
    EXPECT_EQ(Shown(added.sequences->sequence1->features), std::vector<std::string>{"motif|m|3-4"});
    EXPECT_EQ(Shown(added.sequences->sequence2->features), std::vector<std::string>{"motif|m|3-4"});

    // With the coordinate file set to a .cor file, annotations cannot be added, and
    // AddAnnotationFile gives kAnnotationsNeedSequences as its message.
    shown.coordinate_file = folder.Write("p.cor", "");
    EXPECT_FALSE(dotplot::CanAddAnnotations(shown));
    EXPECT_EQ(dotplot::AddAnnotationFile(shown, gff).message, dotplot::kAnnotationsNeedSequences);

    shown.coordinate_file.clear();
    shown.sequence_file1 = shown.sequence_file2 = fasta;
    // The FASTA file offered as annotations is parsed as GFF3 and refused, with the same
    // path-prefixed, period-ended message as LoadPlot.
    const auto fasta_as_gff = dotplot::AddAnnotationFile(shown, fasta);
    EXPECT_FALSE(fasta_as_gff.ok);
    EXPECT_EQ(
        fasta_as_gff.message,
        fasta.string() + ": line 1: it has 1 column separated by tabs, where a GFF3 line has 9.");
}

}  // namespace
