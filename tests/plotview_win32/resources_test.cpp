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

namespace {

std::wstring VersionString(const std::vector<char>& resource, const wchar_t* key) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(resource.data(), path.c_str(), &value, &length) || length == 0) return {};
    return static_cast<const wchar_t*>(value);
}

TEST(PlotResourcesTest, VersionResourceNamesTheViewer) {
    std::wstring file(MAX_PATH, L'\0');
    file.resize(GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size())));
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> resource(size);
    ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, size, resource.data()));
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
