// SPDX-License-Identifier: MIT
// A temporary file remembered for an interruption goes when a console's Ctrl+C ends the
// program. The program that is ended is this test program started again, in a console of
// its own, to run only its child's part; the POSIX signals are tested through the picture
// writer (picture_file_posix_test.cpp).
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "interrupted_removal.h"
#include "temp_folder.h"
#include "windows_programs.h"

namespace {

namespace fs = std::filesystem;

constexpr wchar_t kFileVariable[] = L"VEXARON_TEST_REMOVED_FILE";
constexpr int kNotEnded = 7;

std::wstring Variable(const wchar_t* name) {
    std::wstring value(32768, L'\0');
    value.resize(::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
    return value;
}

// The child's part, run in place of the tests when the variable names a file: holds the
// file open (shared for deleting, as a temporary file is), raises Ctrl+C in its console and
// waits to be ended; it exits with kNotEnded if it is not.
[[maybe_unused]] const bool kChildPartRan = [] {
    const fs::path file = Variable(kFileVariable);
    if (file.empty()) return false;
    const HANDLE open = ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (open == INVALID_HANDLE_VALUE) std::_Exit(kNotEnded);
    const platform::RemovedIfInterrupted removed(file);
    if (::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) ::Sleep(10000);
    ::CloseHandle(open);
    std::_Exit(kNotEnded);
}();

// Ctrl+Break and the console's closing take the same way, but Wine generates neither.
TEST(Win32InterruptedRemoval, CtrlCRemovesTheFile) {
    const test_support::TempFolder folder;
    const fs::path file = folder / L"picture.png.part";
    ASSERT_TRUE(::SetEnvironmentVariableW(kFileVariable, file.c_str()));
    std::wstring command = test_support::QuotedArgument(test_support::OwnFileName());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                                 CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &child));
    ::SetEnvironmentVariableW(kFileVariable, nullptr);
    const DWORD waited = ::WaitForSingleObject(child.hProcess, 60000);
    DWORD exit_code = 0;
    ::GetExitCodeProcess(child.hProcess, &exit_code);
    if (waited != WAIT_OBJECT_0) ::TerminateProcess(child.hProcess, 1);
    ::CloseHandle(child.hThread);
    ::CloseHandle(child.hProcess);
    ASSERT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_NE(exit_code, static_cast<DWORD>(kNotEnded));
    EXPECT_FALSE(fs::exists(file)) << "the child ended with " << exit_code;
}

}  // namespace
