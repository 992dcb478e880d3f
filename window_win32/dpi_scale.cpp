// SPDX-License-Identifier: MIT
#include "dpi_scale.h"

#include <windows.h>

bool HasFontFamily(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    HDC context = GetDC(nullptr);
    if (context == nullptr) return false;
    const int found = EnumFontFamiliesExW(
        context, &wanted, [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) { return 0; }, 0,
        0);
    ReleaseDC(nullptr, context);
    return found == 0;  // the callback stopped the search at the first match
}
