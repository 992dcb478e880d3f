// SPDX-License-Identifier: MIT
#include "form/file_choice.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace form {
namespace {

// One table row: label names the case in test listings, style picks which characters end a folder,
// and given and expected are the name before and after the call.
struct TNameCase {
    const char* label;
    TPathStyle style;
    std::string given;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TNameCase& c, std::ostream* out) { *out << c.label; }

// Widens an ASCII name; the wide functions must treat it exactly like the narrow ones.
std::wstring Widen(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// The cast to unsigned char keeps bytes above 0x7F from reading as negative, so every byte of a
// multi-byte character is caught.
bool IsAscii(const std::string& text) {
    for (const char character : text) {
        if (static_cast<unsigned char>(character) > 0x7F) return false;
    }
    return true;
}

std::string CaseLabel(const testing::TestParamInfo<TNameCase>& test) { return test.param.label; }

class DeriveTargetNameTest : public testing::TestWithParam<TNameCase> {};

TEST_P(DeriveTargetNameTest, ReplacesOnlyTheFileNamesExtension) {
    const TNameCase& c = GetParam();
    EXPECT_EQ(DeriveTargetName(c.given, c.style), c.expected);
    // Widen copies each byte into its own wide character, which gives the intended text only for
    // ASCII. The Umlauts case is therefore checked narrow only.
    if (IsAscii(c.given)) {
        EXPECT_EQ(DeriveTargetName(Widen(c.given), c.style), Widen(c.expected));
    }
}

// Short names for the two styles keep the case tables within line width.
constexpr TPathStyle kPosix = TPathStyle::Posix;
constexpr TPathStyle kWindows = TPathStyle::Windows;

// Only the part after the last folder end counts: a full stop there starts the extension, which is
// swapped for .cor, and with none .cor is appended. On Posix only the slash ends a folder, so in
// /data/a.b\alpha the file name is a.b\alpha and its last full stop cuts it to a.cor.
INSTANTIATE_TEST_SUITE_P(
    Names, DeriveTargetNameTest,
    testing::Values(
        TNameCase{"Extension", kWindows, "C:\\data\\alpha.ptn", "C:\\data\\alpha.cor"},
        TNameCase{"LastExtensionOnly", kWindows, "C:\\data\\alpha.b.ptn", "C:\\data\\alpha.b.cor"},
        TNameCase{"AnyExtension", kWindows, "C:\\data\\alpha.PTN", "C:\\data\\alpha.cor"},
        TNameCase{"FullStopInFolderOnly", kWindows, "C:\\my.dir\\alpha", "C:\\my.dir\\alpha.cor"},
        TNameCase{"SlashOnWindows", kWindows, "C:/my.dir/alpha", "C:/my.dir/alpha.cor"},
        TNameCase{"MixedSeparators", kWindows, "C:\\my.dir/sub.d\\alpha",
                  "C:\\my.dir/sub.d\\alpha.cor"},
        TNameCase{"DriveRelative", kWindows, "C:alpha", "C:alpha.cor"},
        TNameCase{"NetworkShare", kWindows, "\\\\server\\share.v2\\alpha",
                  "\\\\server\\share.v2\\alpha.cor"},
        TNameCase{"FileNameIsOnlyAnExtension", kWindows, "C:\\data\\.ptn", "C:\\data\\.cor"},
        TNameCase{"EndingInFullStop", kWindows, "C:\\data\\alpha.", "C:\\data\\alpha.cor"},
        TNameCase{"Umlauts", kWindows, "C:\\D\xC3\xA4ten.1\\K\xC3\xB6rper.ptn",
                  "C:\\D\xC3\xA4ten.1\\K\xC3\xB6rper.cor"},
        TNameCase{"PosixFolderWithFullStop", kPosix, "/data/my.dir/alpha",
                  "/data/my.dir/alpha.cor"},
        TNameCase{"PosixExtension", kPosix, "/data/alpha.b.ptn", "/data/alpha.b.cor"},
        // On Linux a backslash and a colon are characters of a file name like any other.
        TNameCase{"PosixBackslashIsNoFolderEnd", kPosix, "/data/a.b\\alpha", "/data/a.cor"},
        TNameCase{"PosixColonIsNoFolderEnd", kPosix, "x.y:alpha", "x.cor"},
        TNameCase{"RelativeName", kPosix, "alpha.ptn", "alpha.cor"}),
    CaseLabel);

class EnsureCorSuffixTest : public testing::TestWithParam<TNameCase> {};

// Each row is checked three ways: narrow, wide, and through ChosenCoordinateFile with the same
// style, which must agree with EnsureCorSuffix.
TEST_P(EnsureCorSuffixTest, EndsInDotCorAsTheSystemComparesNames) {
    const TNameCase& c = GetParam();
    EXPECT_EQ(EnsureCorSuffix(c.given, c.style), c.expected);
    EXPECT_EQ(EnsureCorSuffix(Widen(c.given), c.style), Widen(c.expected));
    EXPECT_EQ(ChosenCoordinateFile(std::string_view(c.given), c.style), c.expected);
}

// The name's end is compared with .cor, without regard to case on Windows and exactly on Posix.
// Anything else, such as the near miss .CO or a name too short like cor, gets .cor appended, while
// .cor by itself is kept.
INSTANTIATE_TEST_SUITE_P(
    Names, EnsureCorSuffixTest,
    testing::Values(
        TNameCase{"NoExtension", kWindows, "C:\\out\\result", "C:\\out\\result.cor"},
        TNameCase{"AlreadyCor", kWindows, "C:\\out\\result.cor", "C:\\out\\result.cor"},
        // Windows names the same file in any case: SV3.COR is already a coordinate file.
        TNameCase{"WindowsUpperCase", kWindows, "C:\\out\\SV3.COR", "C:\\out\\SV3.COR"},
        TNameCase{"WindowsMixedCase", kWindows, "C:\\out\\sv3.cOr", "C:\\out\\sv3.cOr"},
        TNameCase{"WindowsNearMiss", kWindows, "C:\\out\\sv3.CO", "C:\\out\\sv3.CO.cor"},
        TNameCase{"WindowsNoFullStop", kWindows, "C:\\out\\sv3COR", "C:\\out\\sv3COR.cor"},
        TNameCase{"PosixCaseCounts", kPosix, "/out/result.COR", "/out/result.COR.cor"},
        TNameCase{"PosixAlreadyCor", kPosix, "/out/result.cor", "/out/result.cor"},
        TNameCase{"OtherExtension", kWindows, "result.txt", "result.txt.cor"},
        TNameCase{"JustDotCor", kWindows, ".cor", ".cor"},
        TNameCase{"ShorterThanDotCor", kWindows, "cor", "cor.cor"},
        TNameCase{"ShorterThanDotCorUpperCase", kWindows, "COR", "COR.cor"}),
    CaseLabel);

class UnquotedFileNameTest : public testing::TestWithParam<TNameCase> {};

TEST_P(UnquotedFileNameTest, DropsOnlyOnePairThatEnclosesTheWholeName) {
    const TNameCase& c = GetParam();
    EXPECT_EQ(UnquotedFileName(c.given, c.style), c.expected);
    EXPECT_EQ(UnquotedFileName(Widen(c.given), c.style), Widen(c.expected));
}

// The cases require that a pair be dropped only when the first and last characters are quotes, the
// name is longer than one character and no quote lies between them. Two quoted names or doubled
// quotes therefore stay as typed, and on Posix quotes are never removed.
INSTANTIATE_TEST_SUITE_P(
    Names, UnquotedFileNameTest,
    testing::Values(
        TNameCase{"CopyAsPath", kWindows, "\"C:\\data\\alpha.ptn\"", "C:\\data\\alpha.ptn"},
        TNameCase{"WithSpaces", kWindows, "\"C:\\my data\\a b.ptn\"", "C:\\my data\\a b.ptn"},
        TNameCase{"Unquoted", kWindows, "C:\\data\\alpha.ptn", "C:\\data\\alpha.ptn"},
        TNameCase{"EmptyQuotes", kWindows, "\"\"", ""},
        TNameCase{"LoneQuote", kWindows, "\"", "\""},
        TNameCase{"OpeningOnly", kWindows, "\"C:\\alpha.ptn", "\"C:\\alpha.ptn"},
        TNameCase{"ClosingOnly", kWindows, "C:\\alpha.ptn\"", "C:\\alpha.ptn\""},
        // Not one pair around the name: left for the system to refuse as it stands.
        TNameCase{"TwoQuotedNames", kWindows, "\"a.ptn\" \"b.ptn\"", "\"a.ptn\" \"b.ptn\""},
        TNameCase{"SpaceOutsideQuotes", kWindows, " \"a.ptn\"", " \"a.ptn\""},
        TNameCase{"DoubledQuotes", kWindows, "\"\"a.ptn\"\"", "\"\"a.ptn\"\""},
        // A Linux name may hold quotes, even at both ends.
        TNameCase{"PosixKeepsQuotes", kPosix, "\"/data/alpha.ptn\"", "\"/data/alpha.ptn\""}),
    CaseLabel);

// A dialog that never had a confirmed choice gives an empty name, which changes no field.
TEST(FileChoiceTest, EmptyDialogNameChangesNothing) {
    // Both the target proposal and the coordinate file name give nullopt rather than an empty
    // string, for narrow and wide views alike.
    EXPECT_EQ(ProposedTargetName(std::string_view(), kWindows), std::nullopt);
    EXPECT_EQ(ProposedTargetName(std::wstring_view(), kWindows), std::nullopt);
    EXPECT_EQ(ChosenCoordinateFile(std::string_view()), std::nullopt);
    EXPECT_EQ(ChosenCoordinateFile(std::wstring_view()), std::nullopt);
}

TEST(FileChoiceTest, ChosenNamesGiveTheFieldsText) {
    EXPECT_EQ(ProposedTargetName(std::wstring_view(L"C:\\data\\alpha.ptn"), kWindows),
              L"C:\\data\\alpha.cor");
    // Both names give the same result under either style, so the one-argument form passes whatever
    // style it uses.
    EXPECT_EQ(ChosenCoordinateFile(std::string_view("/out/result")), "/out/result.cor");
    EXPECT_EQ(ChosenCoordinateFile(std::wstring_view(L"C:\\out\\result.cor")),
              L"C:\\out\\result.cor");
}

// Wide names are UTF-16 on Windows: characters beyond ASCII, surrogate halves included, are
// carried through untouched.
TEST(FileChoiceTest, WideNamesKeepEveryOtherCharacter) {
    // 0xD800 is a high surrogate with no low half after it. DeriveTargetName must keep it as it is
    // and still replace the .p extension that follows.
    const std::wstring folder = L"C:\\Da\u00e4ten\\";
    const std::wstring odd = {wchar_t(0xD800), L'.', L'p'};  // a lone surrogate half
    EXPECT_EQ(DeriveTargetName(folder + odd, kWindows), folder + wchar_t(0xD800) + L".cor");
}

TEST(FileChoiceTest, FiltersNameTheirFileKinds) {
    // The descriptions show the lower-case suffix, while the patterns are upper case.
    EXPECT_EQ(kChainFileFilter.description, "Proteinkettendatei (*.ptn)");
    EXPECT_EQ(kChainFileFilter.pattern, "*.PTN");
    EXPECT_EQ(kCoordinateFileFilter.description, "Koordinatendatei (*.cor)");
    EXPECT_EQ(kCoordinateFileFilter.pattern, "*.COR");
}

}  // namespace
}  // namespace form
