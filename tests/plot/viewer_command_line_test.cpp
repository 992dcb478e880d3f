// SPDX-License-Identifier: MIT
// The viewer's command line, as every front end reads it: which arguments open the window,
// export, or are refused, and with which message.
#include "viewer_command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using dotplot::ParseViewerCommandLine;
using dotplot::ViewerCommandLine;
using Mode = ViewerCommandLine::Mode;

// One row of the table: a name that also becomes the test's name, the arguments as they come after
// the program's own name, the mode wanted and the exact error wanted.
struct Case {
    const char* name;
    std::vector<std::string> arguments;
    Mode mode;
    // The message is compared in full, so rewording a message in the parser means rewording every
    // row that expects it.
    std::string error;  // empty: accepted
};

// Adds nothing to the fixture; each row of kCases is handed in through GetParam.
class PlotCommandLineTable : public testing::TestWithParam<Case> {};

// A refused line is checked only by its message. Its mode is not compared, so the mode in a row
// that expects an error is not enforced.
TEST_P(PlotCommandLineTable, ModeAndError) {
    const Case& wanted = GetParam();
    // The files come first in most rows, so the arguments here never hold the program's name.
    const ViewerCommandLine line = ParseViewerCommandLine(wanted.arguments);
    EXPECT_EQ(line.error, wanted.error);
    // Only an accepted line has its mode checked: Window, Help, Version or Export.
    if (wanted.error.empty()) {
        EXPECT_EQ(line.mode, wanted.mode);
    }
}

// Rows worth noting. Help wins over a bad option even when it comes first. Extensions and
// coordinate files are recognised in any case, as in x.SVG, runs.TSV and b.COR. --size takes 1 to
// 16384 with no sign, space or leading zero. A number too large for any integer gets the range
// message rather than a failure. A repeated option is refused, and the -o row expects the message
// to name --output, the spelling used the second time.
const Case kCases[] = {
    {"nothing", {}, Mode::Window, ""},
    {"one file", {"a.cor"}, Mode::Window, ""},
    {"standard input", {"-"}, Mode::Window, ""},
    {"two sequences", {"a.fa", "b.ptn"}, Mode::Window, ""},
    {"help first", {"-h", "--bogus"}, Mode::Help, ""},
    {"help after others", {"a.cor", "--help"}, Mode::Help, ""},
    {"version", {"-v"}, Mode::Version, ""},
    {"export", {"a.cor", "-o", "x.png"}, Mode::Export, ""},
    {"export with =", {"a.cor", "--output=x.SVG", "--size=20", "--min-run=3"}, Mode::Export, ""},
    {"largest size", {"a.cor", "-o", "x.png", "--size", "16384"}, Mode::Export, ""},
    {"size too large",
     {"a.cor", "-o", "x.png", "--size", "16385"},
     Mode::Export,
     "--size needs a number of pixels from 1 to 16384"},
    {"size zero",
     {"a.cor", "-o", "x.png", "--size", "0"},
     Mode::Export,
     "--size needs a number of pixels from 1 to 16384"},
    {"size leading zero",
     {"a.cor", "-o", "x.png", "--size", "012"},
     Mode::Export,
     "--size needs a number of pixels from 1 to 16384"},
    {"size with sign",
     {"a.cor", "-o", "x.png", "--size=+12"},
     Mode::Export,
     "--size needs a number of pixels from 1 to 16384"},
    {"size with space",
     {"a.cor", "-o", "x.png", "--size", " 12"},
     Mode::Export,
     "--size needs a number of pixels from 1 to 16384"},
    {"size without value",
     {"a.cor", "-o", "x.png", "--size"},
     Mode::Export,
     "--size needs a number of pixels from 1 to 16384"},
    {"huge number",
     {"a.cor", "--min-run", "99999999999999999999999"},
     Mode::Window,
     "--min-run needs a run length from 1 to 100000"},
    {"largest run", {"a.cor", "--min-run", "100000"}, Mode::Window, ""},
    {"size without -o", {"a.cor", "--size", "20"}, Mode::Window, "--size needs -o"},
    {"-o without value",
     {"a.cor", "-o"},
     Mode::Export,
     "-o needs the name of the picture to write"},
    {"-o empty", {"a.cor", "--output="}, Mode::Export, "-o needs the name of the picture to write"},
    {"-o without input",
     {"-o", "x.png"},
     Mode::Export,
     "-o needs a coordinate file or two sequence files to read"},
    {"-o of another type",
     {"a.cor", "-o", "x.jpg"},
     Mode::Export,
     "x.jpg: the picture's name must end in .png, .svg or .pdf, or .tsv for the runs"},
    {"runs table", {"a.fa", "b.fa", "-o", "runs.TSV", "--min-run", "20"}, Mode::Export, ""},
    {"runs table of a coordinate file",
     {"a.cor", "-o", "runs.tsv", "--min-run", "4"},
     Mode::Export,
     ""},
    {"strand",
     {"a.fa", "b.fa", "--min-run=12", "--strand", "reverse", "-o", "x.png"},
     Mode::Export,
     ""},
    {"strand in the window", {"a.fa", "b.fa", "--min-run=12", "--strand=both"}, Mode::Window, ""},
    {"strand unknown",
     {"a.fa", "b.fa", "--min-run=12", "--strand", "minus"},
     Mode::Window,
     "--strand needs both, forward or reverse"},
    {"strand without minimum run",
     {"a.fa", "b.fa", "--strand", "forward"},
     Mode::Window,
     "--strand goes with two sequence files and --min-run K of 2 or more"},
    {"strand of a coordinate file",
     {"a.cor", "--min-run=3", "--strand", "both"},
     Mode::Window,
     "--strand goes with two sequence files and --min-run K of 2 or more"},
    {"scored", {"a.fa", "b.fa", "--matrix", "BLOSUM62", "-o", "x.png"}, Mode::Export, ""},
    {"scored, every record",
     {"a.fa", "b.fa", "--all", "--matrix", "blosum62", "-o", "x.png"},
     Mode::Export,
     "--matrix compares one record of each file; it does not go with --all"},
    {"scored and cut",
     {"a.fa", "b.fa", "--matrix=my.mat", "--window=1000", "--threshold", "-32000", "--min-run", "5",
      "-o", "x.tsv"},
     Mode::Export,
     ""},
    {"threshold zero",
     {"a.fa", "b.fa", "--matrix", "pam30", "--threshold=0", "-o", "x.svg"},
     Mode::Export,
     ""},
    {"window without a matrix",
     {"a.fa", "b.fa", "--window", "5", "-o", "x.png"},
     Mode::Export,
     "--window needs --matrix"},
    {"threshold without a matrix",
     {"a.fa", "b.fa", "--threshold", "5", "-o", "x.png"},
     Mode::Export,
     "--threshold needs --matrix"},
    {"strand with a matrix",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--threshold", "5", "--min-run", "3", "--strand",
      "both", "-o", "x.png"},
     Mode::Export,
     "--strand goes with identity plots, not with --matrix"},
    {"matrix with a coordinate file",
     {"a.cor", "--matrix", "blosum62", "-o", "x.png"},
     Mode::Export,
     "--matrix needs two sequence files to compare"},
    {"matrix without a name",
     {"a.fa", "b.fa", "--matrix=", "-o", "x.png"},
     Mode::Export,
     "--matrix needs the name of a substitution matrix or its file"},
    {"matrix in the window",
     {"a.fa", "b.fa", "--matrix", "blosum62"},
     Mode::Window,
     "--matrix needs -o: the window shows identity plots only"},
    {"minimum run without a threshold",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--min-run", "3", "-o", "x.png"},
     Mode::Export,
     "--min-run needs --threshold on a plot scored by a matrix"},
    {"runs table without a threshold",
     {"a.fa", "b.fa", "--matrix", "blosum62", "-o", "x.tsv"},
     Mode::Export,
     "a runs table needs --threshold: without one no cell is set"},
    {"window zero",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--window", "0", "-o", "x.png"},
     Mode::Export,
     "--window needs a number of pairs from 1 to 1000"},
    {"window too long",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--window=1001", "-o", "x.png"},
     Mode::Export,
     "--window needs a number of pairs from 1 to 1000"},
    {"threshold not a number",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--threshold", "2.5", "-o", "x.png"},
     Mode::Export,
     "--threshold needs a whole score from -32000 to 32000"},
    {"threshold minus zero",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--threshold", "-0", "-o", "x.png"},
     Mode::Export,
     "--threshold needs a whole score from -32000 to 32000"},
    {"threshold too high",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--threshold", "32001", "-o", "x.png"},
     Mode::Export,
     "--threshold needs a whole score from -32000 to 32000"},
    {"threshold twice",
     {"a.fa", "b.fa", "--matrix", "blosum62", "--threshold", "1", "--threshold=2", "-o", "x.png"},
     Mode::Export,
     "--threshold can be given only once"},
    {"-o twice",
     {"a.cor", "-o", "x.png", "--output", "y.png"},
     Mode::Export,
     "--output can be given only once"},
    {"--min-run twice",
     {"a.cor", "--min-run=2", "--min-run", "3"},
     Mode::Window,
     "--min-run can be given only once"},
    {"unknown option", {"a.cor", "-x"}, Mode::Window, "unknown option -x"},
    {"unknown long option", {"--frobnicate=2"}, Mode::Window, "unknown option --frobnicate=2"},
    {"three files",
     {"a.fa", "b.fa", "c.fa"},
     Mode::Window,
     "at most two files can be given: a coordinate file, or two sequence files to compare"},
    {"two coordinate files",
     {"a.fa", "b.COR"},
     Mode::Window,
     "b.COR: only one coordinate file can be given; two files are sequence files to compare"},
    {"chains", {"a.cor", "--chains", "a.fa", "b.fa"}, Mode::Window, ""},
    {"chains with =",
     {"a.cor", "--chains=a.fa", "b.fa"},
     Mode::Window,
     "--chains needs the two sequence files of the chains"},
    {"one chain",
     {"a.cor", "--chains", "a.fa"},
     Mode::Window,
     "--chains needs the two sequence files of the chains"},
    {"chains alone",
     {"--chains", "a.fa", "b.fa"},
     Mode::Window,
     "--chains needs the coordinate file they belong to"},
    {"chains with sequences",
     {"a.fa", "b.fa", "--chains", "c.fa", "d.fa"},
     Mode::Window,
     "--chains goes with a coordinate file, not with two sequence files"},
    {"records", {"a.fa", "b.sto", "--record1", "HBB_HUMAN", "--record2=3"}, Mode::Window, ""},
    {"records of chains",
     {"a.cor", "--chains", "a.fa", "b.fa", "--record2", "2"},
     Mode::Window,
     ""},
    {"record without value",
     {"a.fa", "b.fa", "--record1"},
     Mode::Window,
     "--record1 needs a record's name or its number from 1"},
    {"record empty",
     {"a.fa", "b.fa", "--record2="},
     Mode::Window,
     "--record2 needs a record's name or its number from 1"},
    {"record twice",
     {"a.fa", "b.fa", "--record1", "1", "--record1=2"},
     Mode::Window,
     "--record1 can be given only once"},
    {"record of a coordinate file",
     {"a.cor", "--record1", "1"},
     Mode::Window,
     "--record1 needs a sequence file"},
    {"annotations", {"a.fa", "b.gb", "--gff1", "a.gff3", "--gff2=b.gff"}, Mode::Window, ""},
    {"annotations of one file", {"a.fa", "--gff1", "a.gff3"}, Mode::Window, ""},
    {"annotations of chains",
     {"a.cor", "--chains", "a.fa", "b.fa", "--gff2", "b.gff", "-o", "a.png"},
     Mode::Export,
     ""},
    {"annotations without a file",
     {"--gff1", "a.gff3"},
     Mode::Window,
     "--gff1 needs a sequence file along its axis to annotate"},
    {"annotations of a coordinate file",
     {"a.cor", "--gff2", "a.gff3"},
     Mode::Window,
     "--gff2 needs a sequence file along its axis to annotate"},
    {"annotations without a name",
     {"a.fa", "b.fa", "--gff1="},
     Mode::Window,
     "--gff1 needs the name of a GFF3 file"},
};

// Test names may hold only letters, digits and underscores, so each other character becomes '_'.
// For example "export with =" becomes "export_with__". Two row names that map to the same string
// would clash, so new rows need names that stay distinct after this change.
INSTANTIATE_TEST_SUITE_P(Arguments, PlotCommandLineTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param_info) {
                             std::string name = param_info.param.name;
                             for (char& character : name)
                                 if (!std::isalnum(static_cast<unsigned char>(character)))
                                     character = '_';
                             return name;
                         });

// What an accepted line asks for, in full.
TEST(PlotCommandLine, ExportRequestHoldsEveryValue) {
    // Options may come before, between or after the files. Here --min-run leads and the chains
    // follow the coordinate file.
    const ViewerCommandLine line =
        ParseViewerCommandLine({"--min-run", "4", "plot.cor", "--chains", "one.ptn", "two.fa", "-o",
                                "out.svg", "--size=250"});
    ASSERT_EQ(line.error, "");
    ASSERT_EQ(line.mode, Mode::Export);
    // An export keeps its input files in export_request.input, not in line.files.
    const dotplot::ExportRequest& request = line.export_request;
    EXPECT_EQ(request.input.coordinate_file, "plot.cor");
    EXPECT_EQ(request.input.sequence_file1, "one.ptn");
    EXPECT_EQ(request.input.sequence_file2, "two.fa");
    EXPECT_EQ(request.output, "out.svg");
    EXPECT_EQ(request.size, 250U);
    EXPECT_EQ(request.minimum_run, 4U);
    // Since the window does not open, its own set of files stays empty while the export carries
    // them.
    EXPECT_TRUE(dotplot::IsEmpty(line.files));  // the window opens nothing
}

TEST(PlotCommandLine, WindowOpensTheFilesGiven) {
    // Sequence files are taken in the order given, not sorted, and --min-run between them does not
    // split them.
    ViewerCommandLine line = ParseViewerCommandLine({"b.ptn", "--min-run=7", "a.fa"});
    ASSERT_EQ(line.error, "");
    EXPECT_TRUE(line.files.ComparesSequences());
    EXPECT_EQ(line.files.sequence_file1, "b.ptn");
    EXPECT_EQ(line.files.sequence_file2, "a.fa");
    // --min-run lands on the line itself. --size keeps its default when not given.
    EXPECT_EQ(line.minimum_run, 7U);
    EXPECT_EQ(line.export_request.size, dotplot::kDefaultExportSize);
    // An unnamed record stays empty, not "1".
    EXPECT_EQ(line.files.record1, "");

    // No --strand leaves the strand unset rather than choosing forward or both.
    EXPECT_FALSE(line.files.strand.has_value());

    // The record options may come in either order, each landing on its own axis.
    line = ParseViewerCommandLine(
        {"b.ptn", "a.fa", "--record2", "HBA_HUMAN", "--record1=2", "--gff2", "a.gff3"});
    EXPECT_EQ(line.files.record1, "2");
    EXPECT_EQ(line.files.record2, "HBA_HUMAN");
    // Only the annotation file that was given is set; the other axis stays empty.
    EXPECT_EQ(line.files.gff_file1, "");
    EXPECT_EQ(line.files.gff_file2, "a.gff3");

    // The window's box gives the minimum run; the strands come from here.
    line = ParseViewerCommandLine({"b.fa", "a.fa", "--min-run=20", "--strand", "reverse"});
    // The strand comes from the line, but files.minimum_run stays 1 although --min-run=20 was
    // given. The run length reaches the window through line.minimum_run only.
    EXPECT_EQ(line.files.strand, dotplot::StrandChoice::Reverse);
    EXPECT_EQ(line.files.minimum_run, 1U);

    // No arguments at all opens an empty window with a minimum run of 1.
    line = ParseViewerCommandLine({});
    EXPECT_TRUE(dotplot::IsEmpty(line.files));
    EXPECT_EQ(line.minimum_run, 1U);
}

// A file name that is not UTF-8 (a Latin-1 name) is a name like any other on Linux.
TEST(PlotCommandLine, NamesAreTakenAsTheyStand) {
#ifndef _WIN32
    // Bytes that are not UTF-8 must pass through to the native path unchanged, with nothing
    // replaced or refused.
    const ViewerCommandLine line = ParseViewerCommandLine({"caf\xe9.cor", "-o", "b\xe9.png"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.export_request.input.coordinate_file.native(), "caf\xe9.cor");
    EXPECT_EQ(line.export_request.output.native(), "b\xe9.png");
#else
    // Paths there are built from UTF-16, so a Latin-1 byte string is not a native name.
    GTEST_SKIP() << "Windows names are UTF-16";
#endif
}

// After "--" every argument is a file, even one that looks like an option.
TEST(PlotCommandLine, DashesEndTheOptions) {
    // After "--", "-x.cor" is a coordinate file and not an unknown option. --min-run before the
    // dashes still counts.
    ViewerCommandLine line = ParseViewerCommandLine({"--min-run", "2", "--", "-x.cor"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.mode, Mode::Window);
    EXPECT_EQ(line.files.coordinate_file, "-x.cor");
    EXPECT_EQ(line.minimum_run, 2U);

    // "--help" after the dashes neither asks for help nor is refused. "-o" there needs no value.
    // The two arguments become sequence files.
    line = ParseViewerCommandLine({"--", "--help", "-o"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.mode, Mode::Window);
    EXPECT_EQ(line.files.sequence_file1, "--help");
    EXPECT_EQ(line.files.sequence_file2, "-o");

    // Options before the dashes still count, so this is an export. "-" after them stays the name
    // of the standard input.
    line = ParseViewerCommandLine({"-o", "x.png", "--", "-"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.mode, Mode::Export);
    EXPECT_EQ(line.export_request.input.coordinate_file, "-");
}

TEST(PlotCommandLine, UsageAndErrorLines) {
    // The program's name and a colon are put before the message, and a newline after it.
    EXPECT_EQ(dotplot::ErrorLine("--size needs -o"), "vexaron-plot: --size needs -o\n");
    const std::string usage = dotplot::UsageText();
    // rfind from position 0 finds the text only at the start, so this checks a prefix.
    EXPECT_EQ(usage.rfind("Usage: vexaron-plot ", 0), 0U);
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_NE(usage.find("-o OUT.png|OUT.svg"), std::string::npos);
    EXPECT_NE(usage.find("2 for wrong usage"), std::string::npos);
    // --size is the plot's longer side; the margins come on top.
    EXPECT_NE(usage.find("a picture whose plot's longer side is PIXELS pixels"), std::string::npos);
}

// The matrix name is kept as typed, capitals included. A negative threshold is taken after "=".
TEST(PlotCommandLine, TakesTheScoring) {
    const ViewerCommandLine line =
        ParseViewerCommandLine({"a.fa", "b.fa", "--matrix", "Blosum62", "--window", "12",
                                "--threshold=-3", "-o", "x.png"});
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.export_request.similarity.matrix, "Blosum62");
    EXPECT_EQ(line.export_request.similarity.window, 12U);
    EXPECT_EQ(line.export_request.similarity.threshold, -3);
    // Without --matrix the plot is not scored, and the window keeps kDefaultWindow.
    const ViewerCommandLine plain = ParseViewerCommandLine({"a.fa", "b.fa", "-o", "x.png"});
    EXPECT_FALSE(plain.export_request.similarity.Scored());
    EXPECT_EQ(plain.export_request.similarity.window, dotplot::kDefaultWindow);
}

}  // namespace
