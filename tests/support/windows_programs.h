// SPDX-License-Identifier: MIT
// What the Windows tests of the programs share: an argument quoted for a command line, and
// the test program's own version resource.
#pragma once

#include <windows.h>
// These need windows.h first.
#include <winver.h>

#include <string>
#include <vector>

namespace test_support {

// One argument as CommandLineToArgvW reads it back: in quotes, a quote escaped, and the
// backslashes before a quote or the closing quote doubled.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t character : argument) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(character == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(character);
    }
    quoted.append(2 * backslashes, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

inline std::wstring OwnFileName() {
    std::wstring name(MAX_PATH, L'\0');
    name.resize(GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size())));
    return name;
}

// The version resource linked into this program; empty where it has none.
inline std::vector<char> OwnVersionResource() {
    const std::wstring file = OwnFileName();
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<char> resource(size);
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, resource.data())) return {};
    return resource;
}

// A value of the version resource's German (Unicode) string table.
inline std::wstring VersionString(const std::vector<char>& resource, const wchar_t* key) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040704B0\\") + key;
    void* value = nullptr;
    UINT length = 0;
    if (resource.empty() || !VerQueryValueW(resource.data(), path.c_str(), &value, &length) ||
        length == 0)
        return {};
    return static_cast<const wchar_t*>(value);
}

}  // namespace test_support
