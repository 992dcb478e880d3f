// SPDX-License-Identifier: MIT
#include "failure.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "file_status_printer.h"
#include "os_files.h"

namespace conversion {
namespace {

// The text depends on the kind alone, and each ends with a full stop.
TEST(FailureMessageTest, GivesEachNamedFailureItsTextWithAFullStop) {
    const std::pair<FailureKind, const char*> cases[] = {
        {FailureKind::FileNotFound, "File not found."},
        {FailureKind::PathNotFound, "Invalid filename."},
        {FailureKind::TooManyOpenFiles, "Too many open files."},
        {FailureKind::AccessDenied, "File access denied."},
        {FailureKind::ReadBeyondEnd, "Read beyond end of file."},
        {FailureKind::DiskFull, "Disk full."},
        {FailureKind::InvalidNumericInput, "Invalid numeric input."},
        {FailureKind::OutOfMemory, "Out of memory."},
    };
    for (const auto& [kind, message] : cases)
        EXPECT_EQ(FileStatus::Failed(kind).Message(), message) << message;
}

// Error numbers that equal the codes the named failures were first numbered by must
// never borrow their texts.
TEST(FailureMessageTest, PassesEveryErrorNumberThroughAsAnIoError) {
    // Each number, including ones no name maps, must come back as its own I/O error, with no kind
    // and the same os_error.
    for (const int number : {1, 2, 3, 4, 5, 27, 28, 100, 101, 106, 9999}) {
        const FileStatus status = FileStatus::Failed(OsError{number});
        EXPECT_EQ(status.Message(), "I/O error " + std::to_string(number) + ".");
        EXPECT_FALSE(status.kind());
        EXPECT_EQ(status.os_error(), OsError{number});
    }
    // A default FileStatus means success, and its message is empty.
    EXPECT_TRUE(FileStatus().ok());
    EXPECT_EQ(FileStatus().Message(), "");
}

#if !defined(_WIN32)
// errno values; Windows' own numbers are mapped in os_files_win32_test.cpp.
TEST(FailureCodeTest, MapsErrorNumbersToTheUsersFailures) {
    // ENOENT is told apart by the name's folder: the temp folder exists, the invented root folder
    // is taken not to, and a name with no folder part counts as a missing file.
    const std::filesystem::path existing_folder_file = std::filesystem::temp_directory_path() / "x";
    const std::filesystem::path missing_folder_file = "/no-such-folder-for-vexaron/x";
    auto kind_of = [](int error, const std::filesystem::path& name) {
        return os::StatusFromOsError(error, name).kind();
    };
    EXPECT_EQ(kind_of(ENOENT, existing_folder_file), FailureKind::FileNotFound);
    EXPECT_EQ(kind_of(ENOENT, missing_folder_file), FailureKind::PathNotFound);
    EXPECT_EQ(kind_of(ENOENT, "relative-name"), FailureKind::FileNotFound);
    // The later numbers are checked against a name in an existing folder only; the last loop's
    // numbers have no kind and pass through unchanged.
    for (const int error : {ENOTDIR, ENAMETOOLONG})
        EXPECT_EQ(kind_of(error, existing_folder_file), FailureKind::PathNotFound) << error;
    for (const int error : {EMFILE, ENFILE})
        EXPECT_EQ(kind_of(error, existing_folder_file), FailureKind::TooManyOpenFiles) << error;
    for (const int error : {EACCES, EPERM, EISDIR, EROFS})
        EXPECT_EQ(kind_of(error, existing_folder_file), FailureKind::AccessDenied) << error;
    for (const int error : {ENOSPC, EFBIG, EIO, EINTR, ENXIO, 100, 101, 106})
        EXPECT_EQ(os::StatusFromOsError(error, existing_folder_file),
                  FileStatus::Failed(OsError{error}))
            << error;
}
#endif

}  // namespace
}  // namespace conversion
