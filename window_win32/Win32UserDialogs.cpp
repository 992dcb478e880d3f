// SPDX-License-Identifier: MIT
#include "Win32UserDialogs.h"

#include <algorithm>

#include "wide_text.h"

namespace {

// Room for the longest name Windows takes, not just MAX_PATH.
constexpr std::size_t kFileNameCapacity = 32768;

}  // namespace

TFileDialogSettings::TFileDialogSettings(HWND owner, const TFileDialogRequest& request)
    : filter_(WideFromUtf8(request.filter.description) + L'\0' +
              WideFromUtf8(request.filter.pattern) + L'\0'),
      fileName_(kFileNameCapacity, L'\0') {
    std::copy_n(request.fileName.begin(), std::min(request.fileName.size(), kFileNameCapacity - 1),
                fileName_.begin());
    settings_.lStructSize = sizeof settings_;
    settings_.hwndOwner = owner;
    settings_.lpstrFilter = filter_.c_str();
    settings_.nFilterIndex = 1;
    settings_.lpstrFile = fileName_.data();
    settings_.nMaxFile = static_cast<DWORD>(fileName_.size());
    // No title, folder or default extension of our own. The chosen file need not exist and
    // an existing coordinate file is taken without a question: every run replaces it
    // anyway. OFN_NOCHANGEDIR stays off, so the working folder is left where the dialog
    // put it and relative names typed later resolve there.
    settings_.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;
}

std::wstring TFileDialogSettings::FileName() const { return std::wstring(fileName_.data()); }

UINT MessageBoxStyle(form::TBoxIcon icon) {
    switch (icon) {
        case form::TBoxIcon::Warning:
            return MB_OK | MB_ICONWARNING;
        case form::TBoxIcon::Information:
            return MB_OK | MB_ICONINFORMATION;
        case form::TBoxIcon::Error:
            break;
    }
    return MB_OK | MB_ICONERROR;
}

std::optional<std::wstring> TWin32UserDialogs::ExecuteFileDialog(
    HWND owner, const TFileDialogRequest& request) {
    TFileDialogSettings dialog(owner, request);
    const BOOL confirmed = request.kind == TFileDialogKind::Open
                               ? GetOpenFileNameW(&dialog.Settings())
                               : GetSaveFileNameW(&dialog.Settings());
    // A failure of the dialog itself (CommDlgExtendedError) counts as a cancel.
    if (!confirmed) return std::nullopt;
    return dialog.FileName();
}

void TWin32UserDialogs::ShowMessageBox(HWND owner, const TMessageBoxRequest& request) {
    // Owned by the window, the box disables it until it is dismissed.
    MessageBoxW(owner, request.text.c_str(), request.caption.c_str(),
                MessageBoxStyle(request.icon));
}
