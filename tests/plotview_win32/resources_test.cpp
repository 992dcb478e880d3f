// SPDX-License-Identifier: MIT
// What vexaron-plot.exe's resources give it, linked into this test program as into the
// program: its own version resource and icon, and the manifest's common controls 6 and
// per-monitor DPI awareness.
#include <gtest/gtest.h>
#include <windows.h>
// These need windows.h first.
#include <commctrl.h>
#include <winver.h>

#include <string>
#include <vector>

#include "vexaron_version.h"
#include "windows_programs.h"

namespace {

using test_support::VersionString;

TEST(PlotResourcesTest, VersionResourceNamesTheViewer) {
    const std::vector<char> resource = test_support::OwnVersionResource();
    ASSERT_FALSE(resource.empty());
    EXPECT_EQ(VersionString(resource, L"OriginalFilename"), L"vexaron-plot.exe");
    EXPECT_EQ(VersionString(resource, L"InternalName"), L"vexaron-plot");
    EXPECT_EQ(VersionString(resource, L"ProductName"), L"Vexaron");
    EXPECT_EQ(VersionString(resource, L"CompanyName"), L"The Vexaron developers");
    const std::string version = VEXARON_VERSION_STRING;
    EXPECT_EQ(VersionString(resource, L"FileVersion"),
              std::wstring(version.begin(), version.end()));
    EXPECT_NE(VersionString(resource, L"FileDescription").find(L"Vexaron Plot"),
              std::wstring::npos);
}

TEST(PlotResourcesTest, IconAndManifest) {
    EXPECT_NE(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, 0), nullptr);
    // Buttons of version 6 answer BCM_GETIDEALSIZE; older ones know no such message.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HWND button = CreateWindowExW(0, L"BUTTON", L"Fit", WS_POPUP | BS_PUSHBUTTON, 0, 0, 49, 25,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    SIZE ideal{};
    EXPECT_TRUE(SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    DestroyWindow(button);
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
