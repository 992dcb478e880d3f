// SPDX-License-Identifier: MIT
#include "conversion.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pair_model.h"
#include "temp_folder.h"

namespace conversion {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;

using test_support::kDefaultSymbols;

// The exact texts RunConversion must return; each test compares them byte for byte.
const char kSourcesMissing[] = "Es wurde keine oder nicht alle Quelldateien angegeben";
const char kTargetMissing[] = "Es wurde keine Zieldatei angegeben";
const char kTargetIsSource[] = "Die Zieldatei darf keine der Quelldateien sein";
const char kSuccess[] = "Umwandlung erfolgreich abgeschlossen";

// What the system makes of names that only look like placeholders or blanks.
#if defined(_WIN32)
const char kPlaceholderInOtherCaseFailure[] = "I/O error 123.";  // no '<' in Windows names
const char kBlankNameFailure[] = "Invalid filename.";  // trailing blanks are cut: no name is left
#else
// Here such names are just files that do not exist, so both cases expect the plain not-found text.
const char kPlaceholderInOtherCaseFailure[] = "File not found.";
const char kBlankNameFailure[] = "File not found.";
#endif

// Members are initialized in declaration order, so folder_ exists before the two chain files are
// written into it. The target name is never created by the fixture itself.
class ConversionTest : public testing::Test {
  protected:
    // The default symbols are the ones the expected coordinate files below are worked out for.
    ConversionOutcome Run(const fs::path& name1, const fs::path& name2, const fs::path& name3,
                          const std::vector<std::string>& symbols = kDefaultSymbols) {
        return RunConversion(name1, name2, name3, symbols);
    }

    test_support::TempFolder folder_;
    // Only the first line counts, so one.ptn reads as acd and two.ptn as dca, and both lengths are
    // 3.
    const fs::path chain1_ = folder_.Write("one.ptn", "acd\r\nignored\r\n");
    const fs::path chain2_ = folder_.Write("two.ptn", "dca\r\n");
    const fs::path target_ = folder_ / "out.cor";
};

// Each pair line is a position in the first chain and one in the second that hold the same
// residue: a at 1 and 3, c at 2 and 2, d at 3 and 1.
TEST_F(ConversionTest, WritesTheCoordinateFileAndReportsSuccess) {
    const ConversionOutcome outcome = Run(chain1_, chain2_, target_);
    EXPECT_EQ(outcome.kind, OutcomeKind::Success);
    EXPECT_EQ(outcome.message, kSuccess);
    EXPECT_EQ(ReadBytes(target_), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
}

// An empty symbol list pairs nothing, so only the lengths remain. An empty file has length 0, and
// the blank and capitals of M K count in its length of 3 but give no pairs.
TEST_F(ConversionTest, NoPairsGiveJustTheTwoLengthLines) {
    EXPECT_EQ(Run(chain1_, chain2_, target_, {}).kind, OutcomeKind::Success);
    EXPECT_EQ(ReadBytes(target_), "3\r\n3\r\n");

    const fs::path empty = folder_.Write("empty.ptn", "");
    const fs::path capitals = folder_.Write("caps.ptn", "M K\n");
    EXPECT_EQ(Run(empty, capitals, target_).kind, OutcomeKind::Success);
    EXPECT_EQ(ReadBytes(target_), "0\r\n3\r\n");
}

// Seed 7 gives the same chains on every run. X is not among the four symbols, so its positions
// never pair, and the second file has no line break at all.
TEST_F(ConversionTest, ALargeCoordinateFileMatchesTheCellByCellDefinition) {
    std::mt19937 random(7);
    auto random_chain = [&](std::size_t length) {
        std::string chain(length, ' ');
        for (char& residue : chain) residue = "acgtX"[random() % 5];
        return chain;
    };
    const std::string residues1 = random_chain(2500);
    const std::string residues2 = random_chain(3000);
    const std::vector<std::string> symbols = {"t", "a", "c", "g"};
    ASSERT_EQ(Run(folder_.Write("big1.ptn", residues1 + "\r\n"),
                  folder_.Write("big2.ptn", residues2), target_, symbols)
                  .kind,
              OutcomeKind::Success);

    // Sizes are compared first, so a length mismatch gives a short message before the full
    // comparison.
    const std::string expected = test_support::ModelCoordinateFile(residues1, residues2, symbols);
    const std::string written = ReadBytes(target_);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);  // too long to print when it fails
}

// The 10000-byte old file must leave no tail behind the 21 new bytes.
TEST_F(ConversionTest, ReplacesALongerExistingTarget) {
    folder_.Write("out.cor", std::string(10000, 'x'));
    EXPECT_EQ(Run(chain1_, chain2_, target_).kind, OutcomeKind::Success);
    EXPECT_EQ(ReadBytes(target_), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
}

TEST_F(ConversionTest, AChainAgainstItselfIsAnOrdinaryDotPlot) {
    EXPECT_EQ(Run(chain1_, chain1_, target_).kind, OutcomeKind::Success);
    EXPECT_EQ(ReadBytes(target_), "3\r\n3\r\n1,1\r\n2,2\r\n3,3\r\n");
}

struct CheckCase {
    const char* name;
    std::string name1, name2, name3;  // "@1", "@2", "@3" stand for the fixture's files
    OutcomeKind kind;
    const char* message;
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Resolve turns the @ tokens into the fixture's paths and passes any other text on unchanged as a
// name, so cases can mix real files with placeholders and empty or blank names.
class NameCheckTest : public ConversionTest, public testing::WithParamInterface<CheckCase> {
  protected:
    fs::path Resolve(const std::string& name) const {
        if (name == "@1") return chain1_;
        if (name == "@2") return chain2_;
        if (name == "@3") return target_;
        return name;
    }
};

// Whatever check refuses the names, the target must still not exist afterwards.
TEST_P(NameCheckTest, ChecksNamesBeforeTouchingAnyFile) {
    const CheckCase& c = GetParam();
    const ConversionOutcome outcome = Run(Resolve(c.name1), Resolve(c.name2), Resolve(c.name3));
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_FALSE(fs::exists(target_));
}

// Only the exact placeholder texts count, in their exact case; a lower-case one is opened as a
// real name and fails. Sources are checked before the target, so an empty first source wins over
// an empty target.
INSTANTIATE_TEST_SUITE_P(
    Checks, NameCheckTest,
    testing::Values(
        CheckCase{"AllPlaceholders", "<Quelldatei1>", "<Quelldatei2>", "<Koordinatendatei>",
                  OutcomeKind::SourcesMissing, kSourcesMissing},
        CheckCase{"SecondSourcePlaceholder", "@1", "<Quelldatei2>", "@3",
                  OutcomeKind::SourcesMissing, kSourcesMissing},
        CheckCase{"FirstSourceEmpty", "", "@2", "@3", OutcomeKind::SourcesMissing, kSourcesMissing},
        CheckCase{"SecondSourceEmpty", "@1", "", "@3", OutcomeKind::SourcesMissing,
                  kSourcesMissing},
        CheckCase{"SourcesAreCheckedBeforeTheTarget", "", "@2", "", OutcomeKind::SourcesMissing,
                  kSourcesMissing},
        CheckCase{"TargetEmpty", "@1", "@2", "", OutcomeKind::TargetMissing, kTargetMissing},
        CheckCase{"TargetPlaceholder", "@1", "@2", "<Koordinatendatei>", OutcomeKind::TargetMissing,
                  kTargetMissing},
        CheckCase{"PlaceholderInOtherCaseIsAName", "<quelldatei1>", "@2", "@3",
                  OutcomeKind::FileFailure, kPlaceholderInOtherCaseFailure},
        CheckCase{"BlankNameIsUsedUnchanged", "@1", "   ", "@3", OutcomeKind::FileFailure,
                  kBlankNameFailure}),
    [](const testing::TestParamInfo<CheckCase>& case_info) { return case_info.param.name; });

// Every spelling reaches one of the two sources: the same path, a path through a dot, a hard link
// and a symbolic link. The refusal therefore has to depend on the file reached, not on the text of
// the name, and both sources must keep their bytes.
TEST_F(ConversionTest, RefusesATargetThatIsASourceUnderAnyName) {
    fs::create_hard_link(chain2_, folder_ / "hard.cor");
    std::vector<fs::path> spellings = {chain1_, chain2_, folder_.path() / "." / "one.ptn",
                                       folder_ / "hard.cor"};
#if !defined(_WIN32)
    // libstdc++ makes no symbolic links on Windows; the Windows tests make their own.
    fs::create_symlink(chain1_, folder_ / "link.cor");
    spellings.push_back(folder_ / "link.cor");
#endif
    for (const fs::path& target : spellings) {
        const ConversionOutcome outcome = Run(chain1_, chain2_, target);
        EXPECT_EQ(outcome.kind, OutcomeKind::TargetIsSource) << target;
        EXPECT_EQ(outcome.message, kTargetIsSource) << target;
    }
    EXPECT_EQ(ReadBytes(chain1_), "acd\r\nignored\r\n");
    EXPECT_EQ(ReadBytes(chain2_), "dca\r\n");
}

TEST_F(ConversionTest, AMissingChainFileFailsBeforeTheTargetIsCreated) {
    const ConversionOutcome outcome = Run(folder_ / "missing.ptn", chain2_, target_);
    EXPECT_EQ(outcome.kind, OutcomeKind::FileFailure);
    EXPECT_EQ(outcome.message, "File not found.");
    EXPECT_FALSE(fs::exists(target_));
}

struct FileFailureCase {
    const char* name;
    std::string name1, name2, name3;  // relative to the test folder unless absolute
    const char* message;
};

void PrintTo(const FileFailureCase& c, std::ostream* out) { *out << c.name; }

class FileFailureTest : public ConversionTest,
                        public testing::WithParamInterface<FileFailureCase> {};

TEST_P(FileFailureTest, ReportsTheFailureAndNotSuccess) {
    fs::create_directory(folder_ / "folder");
    const FileFailureCase& c = GetParam();
    // When a case's name is absolute, such as /dev/full, joining it to the folder with / yields
    // that name alone.
    const ConversionOutcome outcome =
        Run(folder_ / c.name1, folder_ / c.name2, folder_.path() / c.name3);
    EXPECT_EQ(outcome.kind, OutcomeKind::FileFailure);
    EXPECT_EQ(outcome.message, c.message);
}

// A missing folder gives the invalid-filename text, while a missing file in an existing folder
// gives not-found. A directory used as a chain or as the target is denied access, and a write to
// /dev/full passes its error number through.
const FileFailureCase kFileFailures[] = {
    {"SecondChainMissing", "one.ptn", "nope.ptn", "out.cor", "File not found."},
    {"ChainInMissingFolder", "nowhere/one.ptn", "two.ptn", "out.cor", "Invalid filename."},
    {"DirectoryAsChain", "folder", "two.ptn", "out.cor", "File access denied."},
    {"TargetInMissingFolder", "one.ptn", "two.ptn", "nowhere/out.cor", "Invalid filename."},
    {"DirectoryAsTarget", "one.ptn", "two.ptn", "folder", "File access denied."},
#if !defined(_WIN32)
    // Windows has no /dev/full; its full disk is tested on a small tmpfs.
    {"TargetOnAFullDisk", "one.ptn", "two.ptn", "/dev/full", "I/O error 28."},
#endif
};

INSTANTIATE_TEST_SUITE_P(Failures, FileFailureTest, testing::ValuesIn(kFileFailures),
                         [](const testing::TestParamInfo<FileFailureCase>& case_info) {
                             return case_info.param.name;
                         });

#if !defined(_WIN32)
// On Windows after a full disk: os_files_win32_test.cpp.
TEST_F(ConversionTest, ALaterRunOpensTheSameFilesAgainAfterAFailure) {
    // 2000 a's against themselves give millions of pair lines, far more than fit in one buffer, so
    // the first run fails when its buffer is written out to /dev/full.
    const fs::path long_chain = folder_.Write("long.ptn", std::string(2000, 'a') + "\n");
    EXPECT_EQ(Run(long_chain, long_chain, "/dev/full").message, "I/O error 28.");
    // Failed runs must leave nothing behind: the same chain files are then read correctly, and the
    // target ends up holding the last run's output.
    EXPECT_EQ(Run(chain1_, folder_ / "missing.ptn", target_).message, "File not found.");
    EXPECT_EQ(Run(long_chain, chain1_, target_).kind, OutcomeKind::Success);
    EXPECT_EQ(Run(chain1_, chain2_, target_).kind, OutcomeKind::Success);
    EXPECT_EQ(ReadBytes(target_), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
}
#endif

}  // namespace
}  // namespace conversion
