// SPDX-License-Identifier: MIT
// The window tests' main: GoogleTest's, after making sure the desktop process runs.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Under Wine the first window of a session starts the desktop process, which inherits the
// standard error of the program that started it and lives on for a while after it. Started
// from here with standard error on NUL, it cannot keep the test runner's pipe open, and the
// runner sees this program end when it ends.
void StartDesktopAwayFromOurOutput() {
    HANDLE nowhere = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    if (nowhere == INVALID_HANDLE_VALUE) return;
    HANDLE ourError = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, nowhere);
    GetDesktopWindow();
    SetStdHandle(STD_ERROR_HANDLE, ourError);
    CloseHandle(nowhere);
}

}  // namespace

int main(int argc, char** argv) {
    StartDesktopAwayFromOurOutput();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
