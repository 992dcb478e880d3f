// SPDX-License-Identifier: MIT
#include "convert_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion.h"
#include "form/layout.h"
#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using convert::ConvertCommandLine;
using convert::Latin1Encoding;
using convert::ParseConvertCommandLine;
using convert::SymbolsFromArgument;
using Mode = ConvertCommandLine::Mode;
using namespace std::string_literals;

// Splits a byte string into one-character strings, the form a symbol list takes. For example, "kr"
// gives {"k", "r"}, and an empty view gives an empty list.
std::vector<std::string> Entries(std::string_view bytes) {
    std::vector<std::string> entries;
    for (const char byte : bytes) entries.emplace_back(1, byte);
    return entries;
}

// One parameter of the suite. The name becomes the test's suffix, the argument is the text as the
// command line hands it over, and bytes is the expected list.
struct SymbolsCase {
    const char* name;
    std::string argument;
    std::string bytes;  // one entry each
};

class SymbolsTest : public testing::TestWithParam<SymbolsCase> {};

// Each case is decoded with the Latin-1 encoding. It must succeed, and its list must equal
// Entries(bytes).
TEST_P(SymbolsTest, OneByteAnEntry) {
    const convert::SymbolsResult result =
        SymbolsFromArgument(GetParam().argument, Latin1Encoding());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.symbols, Entries(GetParam().bytes));
}

// The last argument names each instantiated test after its case, so a failure reads as
// Arguments/SymbolsTest.OneByteAnEntry/Utf8ToLatin1.
INSTANTIATE_TEST_SUITE_P(
    Arguments, SymbolsTest,
    testing::Values(SymbolsCase{"Ascii", "kA-*", "kA-*"}, SymbolsCase{"Empty", "", ""},
                    SymbolsCase{"RepeatsKept", "aa", "aa"},
                    // é and ÿ in UTF-8 become their Latin-1 bytes; U+0080 is the lowest.
                    SymbolsCase{"Utf8ToLatin1", "a\xC3\xA9\xC3\xBF\xC2\x80", "a\xE9\xFF\x80"},
                    // Latin-1 bytes that are no valid UTF-8 are taken as they stand.
                    SymbolsCase{"Latin1AsItIs", "\xE9t\xE9", "\xE9t\xE9"},
                    SymbolsCase{"LoneContinuation", "\x80\xBF", "\x80\xBF"},
                    SymbolsCase{"TruncatedSequence", "\xC3", "\xC3"},
                    SymbolsCase{"OverlongIsNoUtf8", "\xC1\x81", "\xC1\x81"},
                    SymbolsCase{"SurrogateIsNoUtf8", "\xED\xA0\x80", "\xED\xA0\x80"}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

// Each argument holds a character above U+00FF. Even an ASCII "a" before it does not save the
// argument: the whole of it is refused.
TEST(SymbolsFromArgument, RefusesCharactersBeyondLatin1) {
    for (const std::string& argument : {"a\xE2\x82\xAC"s, "\xC4\x80"s, "\xF0\x9F\x98\x80"s}) {
        const convert::SymbolsResult result = SymbolsFromArgument(argument, Latin1Encoding());
        EXPECT_FALSE(result.ok) << argument;
        EXPECT_NE(result.error.find("beyond U+00FF"), std::string::npos) << result.error;
    }
    // The full message names the code point as U+ with four hex digits, quotes the character's
    // UTF-8 bytes and ends in the encoding's refusal text.
    EXPECT_EQ(SymbolsFromArgument("\xE2\x82\xAC", Latin1Encoding()).error,
              "--symbols: U+20AC \"\xE2\x82\xAC\" is beyond U+00FF and has no one-byte code");
}

// Another encoding decides every character of two or more UTF-8 bytes, as the window's code
// page does on Windows; ASCII and bytes that are no UTF-8 stay as they stand.
TEST(SymbolsFromArgument, TakesTheBytesOfTheEncodingGiven) {
    // An encoding pairs a mapping from code point to optional byte with the text used when the
    // mapping gives nullopt. Here only U+20AC has a byte, 0x80.
    const convert::SymbolEncoding euro_only{[](std::uint32_t code_point) -> std::optional<char> {
                                                if (code_point == 0x20AC) return '\x80';
                                                return std::nullopt;
                                            },
                                            " has no byte here"};
    // "a" is ASCII and stays, the three-byte character maps to 0x80, and the lone 0xE9 is no valid
    // UTF-8, so it stays as well. That gives "a\x80\xE9".
    const convert::SymbolsResult euro = SymbolsFromArgument("a\xE2\x82\xAC\xE9", euro_only);
    ASSERT_TRUE(euro.ok) << euro.error;
    EXPECT_EQ(euro.symbols, Entries("a\x80\xE9"));
    // This sequence is valid UTF-8, but the mapping has no byte for it, so the error ends in this
    // encoding's own text, not the Latin-1 one.
    EXPECT_EQ(SymbolsFromArgument("\xC3\xA9", euro_only).error,
              "--symbols: U+00E9 \"\xC3\xA9\" has no byte here");
    // ParseConvertCommandLine hands the encoding it is given on to the --symbols value.
    const ConvertCommandLine line =
        ParseConvertCommandLine({"a", "b", "c", "--symbols=\xE2\x82\xAC"}, euro_only);
    EXPECT_EQ(line.symbols, Entries("\x80"));
}

// On Windows the characters are those of the window's list, whose bytes are the system's
// code page's: there "€" is 0x80, and a character the page lacks is refused.
TEST(SymbolsFromArgument, SystemEncodingIsTheWindows) {
#if defined(_WIN32)
    // The expected bytes and message hold only for code page 1252, so any other page skips the
    // test.
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are written for code page 1252";
    const convert::SymbolsResult euro = SymbolsFromArgument("\xE2\x82\xAC\xC3\xA9k");
    ASSERT_TRUE(euro.ok) << euro.error;
    EXPECT_EQ(euro.symbols, Entries("\x80\xE9k"));
    EXPECT_EQ(SymbolsFromArgument("\xC4\x81").error,
              "--symbols: U+0101 \"\xC4\x81\" has no one-byte code in the system's code page "
              "(1252)");
    EXPECT_EQ(SymbolsFromArgument("\xF0\x9F\x98\x80").ok, false);
#else
    // Without the system's code page, the default encoding acts as Latin-1: U+00E9 becomes 0xE9,
    // and U+20AC is refused.
    const convert::SymbolsResult latin1 = SymbolsFromArgument("\xC3\xA9");
    EXPECT_EQ(latin1.symbols, Entries("\xE9"));
    EXPECT_FALSE(SymbolsFromArgument("\xE2\x82\xAC").ok);
#endif
}

TEST(ParseConvertCommandLine, TakesNamesAndSymbols) {
    const ConvertCommandLine plain = ParseConvertCommandLine({"a.ptn", "b.ptn", "out.cor"});
    EXPECT_EQ(plain.mode, Mode::Convert);
    EXPECT_EQ(plain.chain1, "a.ptn");
    EXPECT_EQ(plain.chain2, "b.ptn");
    EXPECT_EQ(plain.target, "out.cor");
    // With no --symbols, the list is form::kDefaultSymbols split one entry per byte.
    EXPECT_EQ(plain.symbols, Entries(form::kDefaultSymbols));

    // --symbols is taken before, between or after the names, as a separate word or after "=". A
    // later one replaces an earlier one, so "x" gives way to "kr".
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--symbols", "kr", "a", "b", "c"},
             {"a", "--symbols=kr", "b", "c"},
             {"a", "b", "c", "--symbols", "x", "--symbols", "kr"}}) {
        const ConvertCommandLine line = ParseConvertCommandLine(arguments);
        EXPECT_EQ(line.mode, Mode::Convert) << line.error;
        EXPECT_EQ(line.symbols, Entries("kr"));
        EXPECT_EQ(line.target, "c");
    }
    // After "--" and alone, "-" starts no option.
    const ConvertCommandLine dashes = ParseConvertCommandLine({"-", "--", "--symbols", "-x"});
    EXPECT_EQ(dashes.mode, Mode::Convert) << dashes.error;
    EXPECT_EQ(dashes.chain1, "-");
    EXPECT_EQ(dashes.chain2, "--symbols");
    EXPECT_EQ(dashes.target, "-x");
    // "--symbols=" with nothing after it gives an empty list, not an error, unlike a bare
    // --symbols at the end of the line.
    EXPECT_EQ(ParseConvertCommandLine({"a", "b", "c", "--symbols="}).symbols.size(), 0U);
}

TEST(ParseConvertCommandLine, ModesAndUsageErrors) {
    struct Case {
        std::vector<std::string> arguments;
        Mode mode;
        std::string error;
    };
    // Help and version need no names, so "a -h" is still Help. A wrong count of names, whether 0,
    // 2 or 4, is refused with the count it got.
    for (const Case& test : std::vector<Case>{
             {{"--help"}, Mode::Help, ""},
             {{"a", "-h"}, Mode::Help, ""},
             {{"--version"}, Mode::Version, ""},
             {{}, Mode::UsageError, "expected three files, CHAIN1 CHAIN2 TARGET, got 0"},
             {{"a", "b"}, Mode::UsageError, "expected three files, CHAIN1 CHAIN2 TARGET, got 2"},
             {{"a", "b", "c", "d"},
              Mode::UsageError,
              "expected three files, CHAIN1 CHAIN2 TARGET, got 4"},
             {{"a", "b", "c", "--symbols"},
              Mode::UsageError,
              "--symbols needs the list of symbols"},
             {{"a", "b", "c", "-s"}, Mode::UsageError, "unknown option -s"},
             {{"a", "b", "c", "--symbols", "\xC4\x80"},
              Mode::UsageError,
              "--symbols: U+0100 \"\xC4\x80\" is beyond U+00FF and has no one-byte code"},
         }) {
        // The encoding is given explicitly, so the expected refusal does not depend on the
        // system's code page.
        const ConvertCommandLine line = ParseConvertCommandLine(test.arguments, Latin1Encoding());
        EXPECT_EQ(line.mode, test.mode) << testing::PrintToString(test.arguments);
        EXPECT_EQ(line.error, test.error);
    }
}

// A failed run names the program and the file it concerns, as the command line named it,
// before the window's own text.
TEST(OutcomeLine, NamesTheProgramAndTheFile) {
    // The names are kept just as the command line gave them, "-" included, for OutcomeLine to
    // print.
    const ConvertCommandLine line = ParseConvertCommandLine({"e.ptn", "-", "dir/out.cor"});
    using conversion::OutcomeFile;
    using conversion::OutcomeKind;
    struct Case {
        OutcomeKind kind;
        const char* message;
        OutcomeFile file;
        const char* printed;
    };
    // OutcomeFile chooses which of the three names goes before the message. None prints only the
    // program's name and the message. Every line ends in one "\n".
    static constexpr Case kCases[] = {
        {OutcomeKind::FileFailure, "File not found.", OutcomeFile::Source1,
         "vexaron-convert: e.ptn: File not found.\n"},
        {OutcomeKind::FileFailure, "I/O error 21.", OutcomeFile::Source2,
         "vexaron-convert: -: I/O error 21.\n"},
        {OutcomeKind::FileFailure, "Invalid filename.", OutcomeFile::Target,
         "vexaron-convert: dir/out.cor: Invalid filename.\n"},
        {OutcomeKind::TargetIsSource, "Die Zieldatei darf keine der Quelldateien sein",
         OutcomeFile::Target,
         "vexaron-convert: dir/out.cor: Die Zieldatei darf keine der Quelldateien sein\n"},
        {OutcomeKind::FileFailure, "Out of memory.", OutcomeFile::None,
         "vexaron-convert: Out of memory.\n"},
        {OutcomeKind::SourcesMissing, "Es wurde keine oder nicht alle Quelldateien angegeben",
         OutcomeFile::None,
         "vexaron-convert: Es wurde keine oder nicht alle Quelldateien angegeben\n"},
    };
    for (const Case& test : kCases) {
        // The outcome is built from kind, message and file alone, so each row checks only how
        // OutcomeLine puts these together with the parsed names.
        const conversion::ConversionOutcome outcome{test.kind, test.message, test.file};
        EXPECT_EQ(convert::OutcomeLine(line, outcome), test.printed);
    }
}

}  // namespace
