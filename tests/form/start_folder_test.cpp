// SPDX-License-Identifier: MIT
#include "form/start_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Only a shortcut that starts the program in its own folder sends it to Documents; a
// shortcut with a folder of the user's, a console, or no known Documents folder leaves it.
TEST(StartFolder, OnlyAShortcutIntoTheProgramsOwnFolderMovesToDocuments) {
    const test_support::TempFolder folder;
    const fs::path program = folder / "Vexaron";
    const fs::path documents = folder / "Documents";
    const fs::path work = folder / "work";
    for (const fs::path& made : {program, documents, work}) fs::create_directory(made);
    struct Case {
        const char* label;
        form::TStartState state;
        std::optional<fs::path> moved_to;
    };
    const fs::path program_spelled_with_separator = program.native() + fs::path::value_type('/');
    for (const Case& test : std::vector<Case>{
             {"shortcut in the program's folder", {true, program, program, documents}, documents},
             {"the same folder ending in a separator",
              {true, program_spelled_with_separator, program, documents},
              documents},
             {"the same folder through a step back",
              {true, work / ".." / "Vexaron", program, documents},
              documents},
             {"shortcut in a folder of the user's", {true, work, program, documents}, std::nullopt},
             {"started from a console", {false, program, program, documents}, std::nullopt},
             {"no Documents folder known", {true, program, program, {}}, std::nullopt},
             {"no folder known", {true, {}, {}, documents}, std::nullopt},
         }) {
        EXPECT_EQ(form::StartFolder(test.state), test.moved_to) << test.label;
    }
}

#if defined(_WIN32)
// Windows names folders without regard to case.
TEST(StartFolder, TheProgramsFolderInAnyCase) {
    const form::TStartState state{true, L"c:\\program files\\VEXARON\\",
                                  L"C:\\Program Files\\Vexaron", L"C:\\Users\\u\\Documents"};
    EXPECT_EQ(form::StartFolder(state), fs::path(L"C:\\Users\\u\\Documents"));
}
#endif

}  // namespace
