#include "failure.h"

#include <gtest/gtest.h>

namespace conversion {
namespace {

TEST(FailureMessageTest, GivesEachCodeItsTextWithAFullStop) {
    const std::pair<int, const char*> cases[] = {
        {2, "File not found."},
        {3, "Invalid filename."},
        {4, "Too many open files."},
        {5, "File access denied."},
        {100, "Read beyond end of file."},
        {101, "Disk full."},
        {106, "Invalid numeric input."},
        {28, "I/O error 28."},
        {27, "I/O error 27."},
        {1, "I/O error 1."},
    };
    for (const auto& [code, message] : cases) EXPECT_EQ(FailureMessage(code), message) << code;
}

TEST(FailureCodeTest, MapsErrorNumbersToTheUsersCodes) {
    const std::filesystem::path existing_folder_file = std::filesystem::temp_directory_path() / "x";
    const std::filesystem::path missing_folder_file = "/no-such-folder-for-vexaron/x";
    EXPECT_EQ(FailureCodeFromErrno(ENOENT, existing_folder_file), kFileNotFound);
    EXPECT_EQ(FailureCodeFromErrno(ENOENT, missing_folder_file), kPathNotFound);
    EXPECT_EQ(FailureCodeFromErrno(ENOENT, "relative-name"), kFileNotFound);
    for (const int error : {ENOTDIR, ENAMETOOLONG})
        EXPECT_EQ(FailureCodeFromErrno(error, existing_folder_file), kPathNotFound) << error;
    for (const int error : {EMFILE, ENFILE})
        EXPECT_EQ(FailureCodeFromErrno(error, existing_folder_file), kTooManyOpenFiles) << error;
    for (const int error : {EACCES, EPERM, EISDIR, EROFS})
        EXPECT_EQ(FailureCodeFromErrno(error, existing_folder_file), kAccessDenied) << error;
    EXPECT_EQ(FailureCodeFromErrno(ENOSPC, existing_folder_file), ENOSPC);
    EXPECT_EQ(FailureCodeFromErrno(EFBIG, existing_folder_file), EFBIG);
}

}  // namespace
}  // namespace conversion
