// SPDX-License-Identifier: MIT
// What the program's resources give it, linked into this test program as into the program:
// the version resource Explorer shows, and the manifest's common controls and DPI awareness.
#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h and winver.h need windows.h first.
#include <commctrl.h>
#include <winver.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(VersionString(resource, L"ProductVersion"), L"" VEXARON_TEST_VERSION);
    EXPECT_EQ(VersionString(resource, L"FileVersion"), L"" VEXARON_TEST_VERSION L".0");
    EXPECT_FALSE(VersionString(resource, L"FileDescription").empty());

    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", &fixed, &length));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(HIWORD(info->dwFileVersionMS), VEXARON_TEST_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(info->dwFileVersionMS), VEXARON_TEST_VERSION_MINOR);
    EXPECT_EQ(HIWORD(info->dwFileVersionLS), VEXARON_TEST_VERSION_PATCH);
}

// The manifest asks for the common controls of version 6 and for per-monitor DPI awareness
// (version 2), under which the window scales itself.
TEST(ResourcesTest, ManifestGivesCommonControlsSixAndPerMonitorAwareness) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HMODULE commonControls = GetModuleHandleW(L"comctl32.dll");
    ASSERT_NE(commonControls, nullptr);
    const auto getVersion =
        reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(commonControls, "DllGetVersion"));
    ASSERT_NE(getVersion, nullptr);
    DLLVERSIONINFO version{};
    version.cbSize = sizeof version;
    ASSERT_EQ(getVersion(&version), S_OK);
    EXPECT_EQ(version.dwMajorVersion, 6u);

    EXPECT_TRUE(AreDpiAwarenessContextsEqual(GetThreadDpiAwarenessContext(),
                                             DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2));
}

}  // namespace
