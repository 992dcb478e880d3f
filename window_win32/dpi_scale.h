// SPDX-License-Identifier: MIT
// The layout table is drawn for 96 dots per inch. On a screen of another density every
// length of it, and the text height, is scaled by dpi / 96, each rounded to the nearest
// pixel, so that the window keeps its proportions and its text stays sharp.
#pragma once

#include "form/layout.h"

inline constexpr int kLayoutDpi = 96;

// The face the text is drawn in at any other density: the outline twin of the table's
// bitmap face, drawn to the same widths.
inline constexpr wchar_t kOutlineFontFace[] = L"Microsoft Sans Serif";

// Whether the system has fonts of the family `face`.
bool HasFontFamily(const wchar_t* face);

// `length` at `dpi`, rounded half away from zero (as MulDiv rounds).
constexpr int ScaledToDpi(int length, int dpi) {
    const long long product = static_cast<long long>(length) * dpi;
    const long long half = kLayoutDpi / 2;
    return static_cast<int>(product >= 0 ? (product + half) / kLayoutDpi
                                         : -((-product + half) / kLayoutDpi));
}

constexpr form::TBounds ScaledToDpi(const form::TBounds& bounds, int dpi) {
    return {ScaledToDpi(bounds.left, dpi), ScaledToDpi(bounds.top, dpi),
            ScaledToDpi(bounds.width, dpi), ScaledToDpi(bounds.height, dpi)};
}

static_assert(ScaledToDpi(249, 144) == 374 && ScaledToDpi(-11, 144) == -17);
static_assert(ScaledToDpi(13, 120) == 16 && ScaledToDpi(300, 192) == 600);
