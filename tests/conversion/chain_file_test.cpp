// SPDX-License-Identifier: MIT
#include "chain_file.h"

#include <gtest/gtest.h>

#include <string>

#include "file_status_printer.h"
#include "temp_folder.h"

namespace conversion {
namespace {

using namespace std::string_literals;

// One file's exact bytes and the chain ReadChain must return from them; the name labels the test.
struct ChainCase {
    const char* name;
    std::string file_bytes;
    std::string expected_chain;
};

// Prints only the case name, so a failed case is reported by name and not as raw bytes that may
// hold NUL or very long lines.
void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class ChainBytesTest : public testing::TestWithParam<ChainCase> {};

// Each case writes its bytes to a fresh temporary file, requires a successful read, and compares
// the chain byte for byte.
TEST_P(ChainBytesTest, TakesTheFirstLineByteForByte) {
    const test_support::TempFolder folder;
    const ReadChainResult result = ReadChain(folder.Write("chain.ptn", GetParam().file_bytes));
    ASSERT_TRUE(result.status.ok()) << result.status.Message();
    EXPECT_EQ(result.chain, GetParam().expected_chain);
}

// 100000 bytes cycling through ten letters with no line break, so the whole first line must come
// back past any fixed-size buffer the reader uses.
const std::string kLongLine = [] {
    std::string line;
    for (int i = 0; i < 100000; ++i) line += "acdefghikl"[i % 10];
    return line;
}();

// CR LF and bare LF both end the line, and any other CR is dropped, so a\rc gives ac. Ctrl-Z only
// ends the chain as the very first byte. NUL and high bytes pass unchanged, and that case uses the
// s suffix so the NUL is not taken as the string's end.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ChainBytesTest,
    testing::Values(ChainCase{"CrLfEndsTheLine", "ac\r\ngg\r\n", "ac"},
                    ChainCase{"BareLfEndsTheLine", "ac\ngg\n", "ac"},
                    ChainCase{"BareCrIsDropped", "a\rc\n", "ac"},
                    ChainCase{"CrBeforeEndOfFileIsDropped", "ac\r", "ac"},
                    ChainCase{"NoLineBreakTakesEverything", "mkvl", "mkvl"},
                    ChainCase{"EmptyFile", "", ""}, ChainCase{"FirstByteLf", "\nacd", ""},
                    ChainCase{"FirstByteCtrlZ",
                              "\x1a"
                              "acd",
                              ""},
                    ChainCase{"LaterCtrlZIsKept",
                              "a\x1a"
                              "c\n",
                              "a\x1a"
                              "c"},
                    ChainCase{"BlanksAndCapitalsCount", "M K\r\n", "M K"},
                    ChainCase{"NulAndHighBytesAreKept", "a\0\xff\x80z\n"s, "a\0\xff\x80z"s},
                    ChainCase{"LineLongerThanAnyBuffer", kLongLine + "\r\nxyz", kLongLine},
                    ChainCase{"CrAcrossBlocks", std::string(65535, 'a') + "\r\rb\n",
                              std::string(65535, 'a') + "b"},
                    ChainCase{"CtrlZAtABlockStartIsKept", std::string(65536, 'a') + "\x1a\n",
                              std::string(65536, 'a') + "\x1a"}),
    [](const testing::TestParamInfo<ChainCase>& case_info) { return case_info.param.name; });

struct FailureCase {
    const char* name;
    std::string relative_name;  // inside the test folder
    FailureKind expected;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ChainFailureTest : public testing::TestWithParam<FailureCase> {};

// The folder holds an ordinary file and a directory, so names can lead through a file or at a
// directory; the failure must match exactly and the chain must stay empty.
TEST_P(ChainFailureTest, ReportsTheFailureCode) {
    const test_support::TempFolder folder;
    folder.Write("plain.ptn", "acd\n");
    std::filesystem::create_directory(folder / "folder.ptn");
    const ReadChainResult result = ReadChain(folder / GetParam().relative_name);
    EXPECT_EQ(result.status, FileStatus::Failed(GetParam().expected)) << result.status.Message();
    EXPECT_EQ(result.chain, "");
}

const FailureCase kChainFailures[] = {
    {"MissingFile", "missing.ptn", FailureKind::FileNotFound},
    {"MissingFolder", "no-such-folder/a.ptn", FailureKind::PathNotFound},
    {"FileUsedAsFolder", "plain.ptn/a.ptn", FailureKind::PathNotFound},
    {"Directory", "folder.ptn", FailureKind::AccessDenied},
#if !defined(_WIN32)
    // ENAMETOOLONG; on Windows the system's own number passes through (tested there).
    {"NameTooLong", std::string(300, 'x'), FailureKind::PathNotFound},
#endif
};

INSTANTIATE_TEST_SUITE_P(Failures, ChainFailureTest, testing::ValuesIn(kChainFailures),
                         [](const testing::TestParamInfo<FailureCase>& case_info) {
                             return case_info.param.name;
                         });

// The same file is rewritten between two reads, and the second read must give the new chain, so
// nothing is kept from one call to the next.
TEST(ChainFileTest, ReadsAFileAnewOnEveryCall) {
    const test_support::TempFolder folder;
    const auto file = folder.Write("chain.ptn", "acd\n");
    EXPECT_EQ(ReadChain(file).chain, "acd");
    folder.Write("chain.ptn", "mk\n");
    EXPECT_EQ(ReadChain(file).chain, "mk");
}

}  // namespace
}  // namespace conversion
