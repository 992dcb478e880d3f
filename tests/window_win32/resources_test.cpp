// SPDX-License-Identifier: MIT
// What the program's resources give it, linked into this test program as into the program:
// the version resource Explorer shows, and the manifest's common controls and DPI awareness.
#include <gtest/gtest.h>
#include <windows.h>
// These need windows.h first.
#include <commctrl.h>
#include <shlwapi.h>
#include <winver.h>

#include <string>
#include <vector>

#include "vexaron_version.h"
#include "windows_programs.h"

namespace {

using test_support::VersionString;

TEST(ResourcesTest, VersionResourceNamesProductVersionPublisherAndLicence) {
    const std::vector<char> resource = test_support::OwnVersionResource();
    ASSERT_FALSE(resource.empty());

    EXPECT_EQ(VersionString(resource, L"ProductName"), L"Vexaron");
    EXPECT_EQ(VersionString(resource, L"CompanyName"), L"The Vexaron developers");
    EXPECT_EQ(VersionString(resource, L"LegalCopyright"),
              L"Copyright (c) 2026 The Vexaron developers. MIT License.");
    const std::string version = VEXARON_VERSION_STRING;
    EXPECT_EQ(VersionString(resource, L"ProductVersion"),
              std::wstring(version.begin(), version.end()));
    EXPECT_EQ(VersionString(resource, L"FileVersion"),
              std::wstring(version.begin(), version.end()));
    EXPECT_FALSE(VersionString(resource, L"FileDescription").empty());

    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", &fixed, &length));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(HIWORD(info->dwFileVersionMS), VEXARON_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(info->dwFileVersionMS), VEXARON_VERSION_MINOR);
    EXPECT_EQ(HIWORD(info->dwFileVersionLS), VEXARON_VERSION_PATCH);
}

// The manifest asks for the common controls of version 6 and for per-monitor DPI awareness,
// under which the window scales itself. (Windows 10 and 11 take its version 2, Wine the
// first version; both send WM_DPICHANGED.)
TEST(ResourcesTest, ManifestGivesCommonControlsSixAndPerMonitorAwareness) {
    // Buttons of version 6 answer BCM_GETIDEALSIZE; older ones know no such message.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HWND button = CreateWindowExW(0, L"BUTTON", L"Browse...", WS_POPUP | BS_PUSHBUTTON, 0, 0, 49,
                                  25, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    SIZE ideal{};
    EXPECT_TRUE(SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
    DestroyWindow(button);

    const DPI_AWARENESS_CONTEXT awareness = GetThreadDpiAwarenessContext();
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(awareness), DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
