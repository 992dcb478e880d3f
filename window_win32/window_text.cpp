// SPDX-License-Identifier: MIT
#include "window_text.h"

#include <algorithm>
#include <cstddef>

std::wstring WindowText(HWND window) {
    // The extra element is room for the terminator GetWindowTextW writes, and the text is then cut
    // to the count it returns, which may be shorter than first reported and is 0 on failure.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

int TextWidth(HWND window, HFONT font, const std::wstring& text) {
    HDC context = GetDC(window);
    if (context == nullptr) return 0;
    // The font is selected only for the measurement, and the previous object is put back before
    // the context is released, so the window's context is left as it was.
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE size{};
    // If measuring fails, size stays zero and 0 is returned.
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(context, previous);
    ReleaseDC(window, context);
    return size.cx;
}

int FontHeight(HWND window, HFONT font) {
    HDC context = GetDC(window);
    if (context == nullptr) return 16;
    const HGDIOBJ previous = SelectObject(context, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(window, context);
    // tmHeight is the character cell height, including internal leading but not the external
    // leading between lines.
    return metrics.tmHeight;
}
