// SPDX-License-Identifier: MIT
#include "Win32ApplicationTitle.h"

#include <windows.h>

#include <climits>

#include "form/application_title.h"
#include "wide_text.h"

namespace {

// Lowers the text with the system's own case rules by converting it to UTF-16, lowering it in
// place, and converting it back to UTF-8.
std::string SystemLowerCase(std::string_view text) {
    std::wstring wide = WideFromUtf8(text);
    // An empty text needs no call; the size check keeps the count within the DWORD the call takes.
    if (!wide.empty() && wide.size() <= UINT_MAX / 2) {
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    }
    return Utf8FromWide(wide);
}

}  // namespace

std::wstring ApplicationTitle(std::wstring_view programFile) {
    return WideFromUtf8(form::ApplicationTitle(Utf8FromWide(programFile), form::TPathStyle::Windows,
                                               SystemLowerCase));
}

std::wstring RunningApplicationTitle() {
    // GetModuleFileNameW cuts a name that does not fit and says so only by filling the buffer.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length below the buffer size means the whole name fit. A length of 260 in a
        // 260-character buffer means the name was cut, so the buffer doubles to 520 and the call
        // is tried again.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return ApplicationTitle(path);
}
