// SPDX-License-Identifier: MIT
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "code_page.h"

namespace platform {

unsigned AnsiCodePage() { return ::GetACP(); }

std::optional<char> AnsiCodePageByte(std::wstring_view character) {
    if (character.empty() || character.size() > 2) return std::nullopt;
    const int units = static_cast<int>(character.size());
    char bytes[8] = {};
    BOOL used_default = FALSE;
    int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(), units, bytes,
                                       sizeof bytes, nullptr, &used_default);
    if (length == 0 && ::GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system whose ANSI code page is UTF-8 takes no default-character question; there
        // every character has a code, and only ASCII has one of one byte.
        used_default = FALSE;
        length = ::WideCharToMultiByte(CP_ACP, 0, character.data(), units, bytes, sizeof bytes,
                                       nullptr, nullptr);
    }
    if (length != 1 || used_default) return std::nullopt;
    return bytes[0];
}

}  // namespace platform
