// SPDX-License-Identifier: MIT
// A window's text, and how much room text takes in a font on a window: what both Win32
// programs need to read their controls and size them to their texts.
#pragma once

#include <windows.h>

#include <string>

// The text of `window` (a control's contents, a window's title).
std::wstring WindowText(HWND window);

// The width `text` takes in `font` on `window`; 0 where the window gives no device context.
int TextWidth(HWND window, HFONT font, const std::wstring& text);

// The height of a line of `font` on `window`; 16 where the window gives no device context.
int FontHeight(HWND window, HFONT font);
