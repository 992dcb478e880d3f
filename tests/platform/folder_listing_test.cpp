// SPDX-License-Identifier: MIT
// The folder listing and the case comparison by which the conversion tells two spellings of
// one file on a case-insensitive folder: here on each system's own file system, where the
// conversion's tests reach them only through a faked listing (POSIX) or not at all, since
// Windows gives both spellings one identity.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "system_files.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(FolderListing, TellsWhichNamesTheFolderListsSpelledExactly) {
    const test_support::TempFolder folder;
    folder.Write("Chain.ptn", "acd\n");
    fs::create_directory(folder / "sub");
    const std::optional<std::vector<bool>> listed = platform::FolderListsNames(
        folder.path(), {"Chain.ptn", "sub", "chain.ptn", "missing.ptn", "Chain.ptn"});
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, (std::vector<bool>{true, true, false, false, true}));
    EXPECT_EQ(platform::FolderListsNames(folder / "sub", {"Chain.ptn"}), std::vector<bool>{false});
    EXPECT_EQ(platform::FolderListsNames(folder / "missing", {"Chain.ptn"}), std::nullopt);
}

TEST(FolderListing, NamesDifferOnlyInCaseWhereTheirLettersAloneDiffer) {
    const struct {
        fs::path one, two;
        bool only_case;
    } cases[] = {
        {"a.ptn", "A.PTN", true},   {"Chain.ptn", "cHAIN.pTn", true},
        {"a.ptn", "a.ptn", false},   // the same name
        {"a.ptn", "A.PTX", false},   // more than case
        {"a.ptn", "A.ptn2", false},  // another length
        {"1-_.x", "1-_.X", true},   {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::DifferOnlyInCase(c.one, c.two), c.only_case) << c.one << " " << c.two;
        EXPECT_EQ(platform::DifferOnlyInCase(c.two, c.one), c.only_case) << c.two << " " << c.one;
    }
}

}  // namespace
