// SPDX-License-Identifier: MIT
// Text between the forms the window deals in: UTF-8 (the shared layout and the core's
// messages), UTF-16 (every Win32 call) and the system's ANSI code page (the symbols).
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The byte that stands for `character` in the system's ANSI code page, which is how the
// chain files hold it; nothing when `character` is not exactly one character with a
// one-byte code there (no best-fit substitutes, no lead bytes).
std::optional<char> AnsiSymbol(std::wstring_view character);

// How the list shows a symbol byte: the character it stands for in the ANSI code page.
std::wstring SymbolText(char symbol);
