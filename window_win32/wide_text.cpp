// SPDX-License-Identifier: MIT
#include "wide_text.h"

#include <windows.h>

#include <climits>

namespace {

int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), Length(text.size()), wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

std::optional<char> AnsiSymbol(std::wstring_view character) {
    if (character.empty() || character.size() > 2) return std::nullopt;
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    int length =
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(),
                            Length(character.size()), bytes, sizeof bytes, nullptr, &usedDefault);
    if (length == 0 && GetLastError() == ERROR_INVALID_PARAMETER) {
        // A system whose ANSI code page is UTF-8 takes no default-character question; there
        // every character has a code, and only ASCII has one of one byte.
        usedDefault = FALSE;
        length = WideCharToMultiByte(CP_ACP, 0, character.data(), Length(character.size()), bytes,
                                     sizeof bytes, nullptr, nullptr);
    }
    if (length != 1 || usedDefault) return std::nullopt;
    return bytes[0];
}

std::wstring SymbolText(char symbol) {
    wchar_t wide[2] = {};
    const int length = MultiByteToWideChar(CP_ACP, 0, &symbol, 1, wide, 2);
    return std::wstring(wide, static_cast<std::size_t>(length > 0 ? length : 0));
}
