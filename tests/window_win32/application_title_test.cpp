// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Win32ApplicationTitle.h"

namespace {

TEST(ApplicationTitleTest, FromTheProgramFile) {
    EXPECT_EQ(ApplicationTitle(L"C:\\Programme\\Vexaron\\VEXARON.EXE"), L"Vexaron");
    EXPECT_EQ(ApplicationTitle(L"C:\\tools.d\\VEXARON.EXE"), L"Vexaron");
    // The system's lower case knows the letters beyond ASCII.
    EXPECT_EQ(ApplicationTitle(L"C:\\Programme\\\u00c4RGER\u00d6.EXE"), L"\u00c4rger\u00f6");
}

// The first character stays as it is, here a lower-case one.
TEST(ApplicationTitleTest, OfTheRunningProgram) {
    EXPECT_EQ(RunningApplicationTitle(), L"window_win32_tests");
}

}  // namespace
