// SPDX-License-Identifier: MIT
#include "form/application_title.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace form {
namespace {

// ASCII lower case, plus the one capital beyond ASCII the cases use ("Ä" to "ä"), as the
// platforms' own functions would give.
std::string LowerCase(std::string_view text) {
    std::string lower;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Compares two bytes at once, and substr clamps at the end of the text, so testing the
        // last byte stays in range. On a match the lower two-byte form is appended, and the extra
        // ++i skips the capital's second byte.
        if (text.substr(i, 2) == "\xC3\x84") {
            lower += "\xC3\xA4";
            ++i;
        } else if (text[i] >= 'A' && text[i] <= 'Z') {
            // Only A to Z are shifted. Every other byte, including those of other non-ASCII
            // characters, is copied unchanged by the else branch.
            lower += static_cast<char>(text[i] - 'A' + 'a');
        } else {
            lower += text[i];
        }
    }
    return lower;
}

struct TTitleCase {
    const char* label;
    TPathStyle style;
    std::string programFile;
    std::string title;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TTitleCase& c, std::ostream* out) { *out << c.label; }

std::string CaseLabel(const testing::TestParamInfo<TTitleCase>& test) { return test.param.label; }

class ApplicationTitleTest : public testing::TestWithParam<TTitleCase> {};

TEST_P(ApplicationTitleTest, TitleFromProgramFile) {
    const TTitleCase& c = GetParam();
    // ApplicationTitle takes the lower-casing function as an argument, so the test can pass this
    // one in place of a platform's own.
    EXPECT_EQ(ApplicationTitle(c.programFile, c.style, LowerCase), c.title);
}

// The cases expect the file name's part before its first full stop, with its first character kept
// and the rest lowered: VEXARON.EXE gives V plus exaron, so Vexaron. A two-byte first character
// stays whole, and a name that starts with a full stop gives an empty title.
INSTANTIATE_TEST_SUITE_P(
    ProgramFiles, ApplicationTitleTest,
    testing::Values(
        TTitleCase{"WindowsProgram", TPathStyle::Windows, "C:\\Programme\\Vexaron\\VEXARON.EXE",
                   "Vexaron"},
        TTitleCase{"FullStopInFolder", TPathStyle::Windows, "C:\\tools.d\\VEXARON.EXE", "Vexaron"},
        TTitleCase{"SlashOnWindows", TPathStyle::Windows, "C:/tools.d/VEXARON.EXE", "Vexaron"},
        TTitleCase{"DriveRelative", TPathStyle::Windows, "C:VEXARON.EXE", "Vexaron"},
        TTitleCase{"LinuxProgram", TPathStyle::Posix, "/usr/local/bin/Vexaron", "Vexaron"},
        TTitleCase{"CutAtFirstFullStop", TPathStyle::Posix, "/opt/vexaron.tar.gz", "vexaron"},
        TTitleCase{"FirstCharacterKept", TPathStyle::Posix, "/opt/vEXARON", "vexaron"},
        TTitleCase{"FirstCharacterBeyondAscii", TPathStyle::Windows, "C:\\\xC3\x84RGER\xC3\x84.EXE",
                   "\xC3\x84rger\xC3\xA4"},
        TTitleCase{"NothingBeforeTheFullStop", TPathStyle::Posix, "/opt/.vexaron", ""},
        TTitleCase{"BareName", TPathStyle::Windows, "VEXARON.EXE", "Vexaron"}),
    CaseLabel);

}  // namespace
}  // namespace form
