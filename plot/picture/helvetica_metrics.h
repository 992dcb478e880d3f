// SPDX-License-Identifier: MIT
// Helvetica, one of the 14 standard fonts every PDF reader has, as a PDF names it: its glyphs'
// advance widths and the code of each character in the WinAnsiEncoding (Windows code page
// 1252: ASCII, Latin-1 and a few typographic signs such as '–', '…' and '€').
#pragma once

#include <cstdint>
#include <optional>

namespace dotplot {

// The code of `character` (a Unicode code point) in the WinAnsiEncoding; nothing for a
// character it lacks (Greek, Cyrillic, CJK, controls...).
[[nodiscard]] std::optional<std::uint8_t> WinAnsiCode(char32_t character);

// The advance width of the glyph of WinAnsiEncoding code `code` in Helvetica, in 1/1000 of the
// font size; 0 for a code without a glyph.
[[nodiscard]] std::uint16_t HelveticaWidth(std::uint8_t code);

}  // namespace dotplot
