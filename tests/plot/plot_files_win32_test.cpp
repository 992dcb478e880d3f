// SPDX-License-Identifier: MIT
// The plot's readers and its picture writer on Windows: the system's causes in its own
// words and numbers, devices and folders refused, the standard input and named pipes read,
// and a picture that fails to be written leaving nothing behind. Run under Wine by the
// test command; each case holds on Windows itself too. The POSIX counterparts are in
// input_file_posix_test.cpp and picture_file_posix_test.cpp.

#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "coordinate_reader.h"
#include "picture_file.h"
#include "plot_model.h"
#include "sequence_file.h"
#include "system_files.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using dotplot::ReadCoordinateFile;
using dotplot::ReadResult;
using dotplot::ReadStatus;
using dotplot::WritePictureFile;
using plot_test::CellSet;
using test_support::NamesIn;
using test_support::ReadBytes;
using test_support::TempFolder;

std::string Cause(int error) { return platform::ErrorText(static_cast<int>(error)); }

TEST(Win32ErrorText, GivesTheSystemsMessageWithTheConversionsNumber) {
    const std::string disk_full = Cause(ERROR_DISK_FULL);
    EXPECT_TRUE(disk_full.ends_with(" (I/O error 112)")) << disk_full;
    EXPECT_GT(disk_full.size(), std::string(" (I/O error 112)").size());
    // The callers end their sentences themselves.
    EXPECT_EQ(disk_full.find('\n'), std::string::npos);
    EXPECT_NE(disk_full[disk_full.size() - std::string(" (I/O error 112)").size() - 1], '.');
    // A number with the customer bit set is no system error and has no message.
    EXPECT_EQ(Cause(0x20000123), "I/O error 536871203");
}

TEST(Win32Reader, RefusesMissingFilesFoldersAndDevicesWithTheSystemsCause) {
    const TempFolder folder;
    const fs::path missing = folder / "missing.cor";
    ReadResult result = ReadCoordinateFile(missing);
    EXPECT_EQ(result.status, ReadStatus::Refused);
    EXPECT_EQ(result.message,
              missing.string() + ": cannot be opened: " + Cause(ERROR_FILE_NOT_FOUND) + ".");

    result = ReadCoordinateFile(folder.path());
    EXPECT_EQ(result.message, folder.path().string() +
                                  ": cannot be read: " + Cause(platform::kErrorIsFolder) + ".");

    // A serial port that sends nothing would hold the reader for good: every character
    // device is refused before anything is read, as the conversion refuses it. The ports
    // may be missing on the machine; NUL is always there.
    for (const char* device : {"NUL", "nul", "COM1", "AUX", "\\\\.\\COM1"}) {
        const auto start = std::chrono::steady_clock::now();
        result = ReadCoordinateFile(device);
        EXPECT_EQ(result.status, ReadStatus::Refused) << device;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << device;
        if (std::string_view(device) == "NUL") {
            EXPECT_EQ(result.message, "NUL: cannot be opened: " + Cause(ERROR_NOT_SUPPORTED) + ".");
        }
    }
    EXPECT_EQ(dotplot::ReadSequenceRecords("NUL").message,
              "NUL: cannot be opened: " + Cause(ERROR_NOT_SUPPORTED) + ".");
}

// Puts the read end of a new anonymous pipe in the standard input's place for as long as
// it lives; the test writes to the other end.
class StandardInputPipe {
  public:
    StandardInputPipe() : saved_(::GetStdHandle(STD_INPUT_HANDLE)) {
        if (::CreatePipe(&read_end_, &write_end_, nullptr, 0))
            ::SetStdHandle(STD_INPUT_HANDLE, read_end_);
    }
    StandardInputPipe(const StandardInputPipe&) = delete;
    StandardInputPipe& operator=(const StandardInputPipe&) = delete;
    ~StandardInputPipe() {
        ::SetStdHandle(STD_INPUT_HANDLE, saved_);
        CloseWriteEnd();
        if (read_end_ != nullptr) ::CloseHandle(read_end_);
    }

    [[nodiscard]] bool ok() const { return read_end_ != nullptr; }
    bool Write(std::string_view bytes) const {
        DWORD written = 0;
        return ::WriteFile(write_end_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                           nullptr) &&
               written == bytes.size();
    }
    void CloseWriteEnd() {
        if (write_end_ != nullptr) ::CloseHandle(std::exchange(write_end_, nullptr));
    }

  private:
    HANDLE saved_;
    HANDLE read_end_ = nullptr;
    HANDLE write_end_ = nullptr;
};

TEST(Win32Reader, DashReadsTheStandardInputAndCanBeCancelledWhileItWaits) {
    {
        StandardInputPipe input;
        ASSERT_TRUE(input.ok()) << ::GetLastError();
        std::thread writer([&] {
            for (const char* piece : {"2\r\n2", "\r\n2,1\r\n"}) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                EXPECT_TRUE(input.Write(piece));
            }
            input.CloseWriteEnd();
        });
        const ReadResult result = ReadCoordinateFile("-");
        writer.join();
        ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
        EXPECT_EQ(plot_test::CellsOf(result.plot.cells), (CellSet{{1, 0}}));
    }
    // A writer that holds the pipe open in the middle of a line, and a user who gives up.
    StandardInputPipe input;
    ASSERT_TRUE(input.ok());
    ASSERT_TRUE(input.Write("3\r\n3\r\n1,"));
    const auto start = std::chrono::steady_clock::now();
    const ReadResult result = ReadCoordinateFile("-", [&](std::uint64_t, std::uint64_t) {
        return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300);
    });
    EXPECT_EQ(result.status, ReadStatus::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A named pipe of which this process is the writing end.
HANDLE CreateOutboundPipe(const std::wstring& name) {
    return ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1,
                              4096, 4096, 0, nullptr);
}

TEST(Win32Reader, ANamedPipeIsReadToItsWritersEnd) {
    const std::wstring name =
        L"\\\\.\\pipe\\vexaron-plot-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server = CreateOutboundPipe(name);
    ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::thread writer([server] {
        if (::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED) {
            for (const std::string_view piece : {"3\r\n3", "\r\n1,2\r", "\n3,3\r\n"}) {
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                DWORD written = 0;
                ::WriteFile(server, piece.data(), static_cast<DWORD>(piece.size()), &written,
                            nullptr);
            }
            ::FlushFileBuffers(server);
        }
        ::CloseHandle(server);
    });
    const ReadResult result = ReadCoordinateFile(fs::path(name));
    writer.join();
    ASSERT_EQ(result.status, ReadStatus::Loaded) << result.message;
    EXPECT_EQ(plot_test::CellsOf(result.plot.cells), (CellSet{{0, 1}, {2, 2}}));
}

TEST(Win32PictureFile, CreatesANewFileAndReplacesARegularOne) {
    const TempFolder folder;
    EXPECT_EQ(WritePictureFile(folder / "new.png", "picture"), "");
    EXPECT_EQ(ReadBytes(folder / "new.png"), "picture");
    const fs::path old = folder.Write("old.png", "an older and longer picture");
    EXPECT_EQ(WritePictureFile(old, "new"), "");
    EXPECT_EQ(ReadBytes(old), "new");
    // Names beyond the code page work too.
    const fs::path wide = folder.path() / L"Bild \u00e4\u20ac\u94fe.svg";
    EXPECT_EQ(WritePictureFile(wide, "svg"), "");
    EXPECT_EQ(ReadBytes(wide), "svg");
    std::vector<std::string> expected = {"new.png", "old.png", wide.filename().string()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.path()), expected);
}

// Every name up to the longest a folder takes (255 characters), whatever the hidden
// temporary file's name adds to it.
TEST(Win32PictureFile, TheLongestNamesAreWrittenAndReplaced) {
    for (const std::wstring& name :
         {std::wstring(235, L'p') + L".png", std::wstring(251, L'p') + L".svg"}) {
        SCOPED_TRACE(name.size());
        const TempFolder folder;
        const fs::path path = folder.path() / name;
        EXPECT_EQ(WritePictureFile(path, "first"), "");
        EXPECT_EQ(WritePictureFile(path, "second"), "");
        EXPECT_EQ(ReadBytes(path), "second");
        EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{path.filename().string()});
    }
}

TEST(Win32PictureFile, RefusesFoldersDevicesAndPipesAndLeavesThemUntouched) {
    const TempFolder folder;
    fs::create_directory(folder / "folder.png");
    const struct {
        fs::path name;
        const char* kind;
    } cases[] = {
        {folder / "folder.png", "a folder"}, {"NUL", "a device"},
        {folder / "nul.png", "a device"},  // Windows keeps the name in every folder
        {folder / "COM1", "a device"},       {"Lpt1.svg", "a device"},
        {"\\\\.\\COM1", "a device"},         {"\\\\.\\pipe\\vexaron-no-such-pipe", "a named pipe"}};
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name.string());
        EXPECT_EQ(WritePictureFile(refused.name, "picture"),
                  refused.name.string() + ": cannot be written: it is " + refused.kind +
                      ", not a regular file.");
    }
    EXPECT_TRUE(fs::is_empty(folder / "folder.png"));
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"folder.png"});
}

TEST(Win32PictureFile, FailuresNameTheSystemsCauseAndLeaveNothingBehind) {
    const TempFolder folder;
    const fs::path nowhere = folder / "no" / "picture.png";
    EXPECT_EQ(WritePictureFile(nowhere, "x"),
              nowhere.string() + ": cannot be written: " + Cause(ERROR_PATH_NOT_FOUND) + ".");
    EXPECT_EQ(WritePictureFile(folder / "what?.png", "x"),
              (folder / "what?.png").string() +
                  ": cannot be written: " + Cause(ERROR_INVALID_NAME) + ".");

    // Another program holds the old picture open without letting it be deleted: the old
    // one stays whole and the new one is not left beside it.
    const fs::path old = folder.Write("view.png", "old picture");
    const HANDLE held = ::CreateFileW(old.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string failure = WritePictureFile(old, "the new picture");
    ::CloseHandle(held);
    EXPECT_TRUE(failure.starts_with(old.string() + ": cannot be written: ")) << failure;
    EXPECT_TRUE(failure.ends_with(")."));  // the system's number
    EXPECT_EQ(ReadBytes(old), "old picture");
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"view.png"});
}

TEST(Win32PictureFile, AReadOnlyPictureIsRefusedAndKept) {
    const TempFolder folder;
    const fs::path old = folder.Write("locked.png", "kept");
    ASSERT_TRUE(::SetFileAttributesW(old.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string failure = WritePictureFile(old, "new");
    const std::string kept = ReadBytes(old);
    ::SetFileAttributesW(old.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (failure.empty() && kept == "new")
        GTEST_SKIP() << "this user may replace read-only files (Wine run as root)";
    EXPECT_EQ(failure, old.string() + ": cannot be written: " + Cause(ERROR_ACCESS_DENIED) + ".");
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"locked.png"});
}

// A small disk mounted from the Linux side by tools/build-windows.sh, reached through
// Wine's drive Z:; registered to run alone with the conversion's test that fills it.
TEST(Win32PictureFullDiskTest, AFullDiskSaysSoAndKeepsTheOldPicture) {
    const char* const disk = std::getenv("VEXARON_TEST_SMALL_DISK");
    if (disk == nullptr || *disk == '\0') {
        GTEST_SKIP() << "no small disk to fill: VEXARON_TEST_SMALL_DISK is not set (the Windows "
                        "test run mounts one when it may mount a tmpfs)";
    }
    const fs::path folder = fs::path(disk) / "pictures";
    fs::create_directories(folder);
    const fs::path old = folder / "view.png";
    ASSERT_EQ(WritePictureFile(old, "old picture"), "");
    const std::string failure = WritePictureFile(old, std::string(1024 * 1024, 'p'));
    const std::string kept = ReadBytes(old);
    const std::vector<std::string> names = NamesIn(folder);
    fs::remove_all(folder);
    EXPECT_EQ(failure, old.string() + ": cannot be written: " + Cause(ERROR_DISK_FULL) + ".");
    EXPECT_EQ(kept, "old picture");
    EXPECT_EQ(names, std::vector<std::string>{"view.png"});
}

}  // namespace
