// SPDX-License-Identifier: MIT
#include "wide_text.h"

#include <windows.h>

#include <climits>

#include "code_page.h"

namespace {

// The conversion calls take int counts, so a longer view is converted only up to INT_MAX units
// rather than passed a wrapped negative count.
int Length(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
    // Empty input is answered before any call, because a zero count makes the conversion functions
    // fail.
    if (text.empty()) return {};
    // The first call, with no output buffer, returns the number of UTF-16 units needed; the second
    // fills exactly that many, with no terminator since the input length is explicit, and a failed
    // first call gives an empty result.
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
    // Sized the same way as WideFromUtf8, from a measuring call that returns the byte count
    // needed.
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), Length(text.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

std::optional<char> AnsiSymbol(std::wstring_view character) {
    return platform::AnsiCodePageByte(character);
}

std::wstring SymbolText(char symbol) {
    wchar_t wide[2] = {};
    // A byte that converts to nothing, such as a lead byte standing alone, gives a length of 0 or
    // less and so an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, &symbol, 1, wide, 2);
    return std::wstring(wide, static_cast<std::size_t>(length > 0 ? length : 0));
}
