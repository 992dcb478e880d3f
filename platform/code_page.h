// SPDX-License-Identifier: MIT
// Windows only: the system's ANSI code page, in which the chain files hold their symbols and
// the window's symbol list (and vexaron-convert's --symbols on Windows) encode them.
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The number of the system's ANSI code page (1252 in Western Europe).
[[nodiscard]] unsigned AnsiCodePage();

// The byte that stands for `character` (UTF-16) in the ANSI code page; nothing when it is
// not exactly one character with a one-byte code there (no best-fit substitutes, no lead
// bytes).
[[nodiscard]] std::optional<char> AnsiCodePageByte(std::wstring_view character);

}  // namespace platform
