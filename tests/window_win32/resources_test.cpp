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

namespace {

std::wstring OwnFileName() {
    std::wstring name(MAX_PATH, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return name;
}

// A value of the version resource's German (Unicode) string table.
std::wstring VersionString(const std::vector<char>& resource, const wchar_t* key) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

TEST(ResourcesTest, VersionResourceNamesProductVersionPublisherAndLicence) {
    const std::wstring file = OwnFileName();
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> resource(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, resource.data()));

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
