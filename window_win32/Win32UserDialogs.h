// SPDX-License-Identifier: MIT
// The window's dialogs on the Win32 API: the seam of form/user_dialogs.h for window handles
// and wide texts, and the file dialogs and message boxes the user actually sees, the
// system's common dialogs and MessageBoxW.
#pragma once

#include <windows.h>
// commdlg.h needs windows.h first.
#include <commdlg.h>

#include <string>
#include <vector>

#include "form/file_dialog.h"
#include "form/user_dialogs.h"

using TUserDialogs = form::TUserDialogs<HWND, std::wstring>;
using TFileDialogRequest = form::TFileDialogRequest<std::wstring>;
using TMessageBoxRequest = form::TMessageBoxRequest<std::wstring>;
using TFileDialog = form::TFileDialog<HWND, std::wstring>;
using form::TFileDialogKind;

// Everything one showing of GetOpenFileNameW or GetSaveFileNameW is given, with the buffers
// the settings point into; kept apart from the showing so that it can be looked at.
class TFileDialogSettings {
  public:
    TFileDialogSettings(HWND owner, const TFileDialogRequest& request);
    TFileDialogSettings(const TFileDialogSettings&) = delete;
    TFileDialogSettings& operator=(const TFileDialogSettings&) = delete;

    OPENFILENAMEW& Settings() { return settings_; }
    const OPENFILENAMEW& Settings() const { return settings_; }

    // The name in the dialog's name buffer: the offered one before the showing, the chosen
    // one after a confirmed showing.
    std::wstring FileName() const;

  private:
    std::wstring filter_;  // "description\0pattern\0", ended by the string's own \0
    std::vector<wchar_t> fileName_;
    OPENFILENAMEW settings_{};
};

// The MessageBoxW style for a box with this icon and one OK button.
UINT MessageBoxStyle(form::TBoxIcon icon);

class TWin32UserDialogs final : public TUserDialogs {
  public:
    std::optional<std::wstring> ExecuteFileDialog(HWND owner,
                                                  const TFileDialogRequest& request) override;
    void ShowMessageBox(HWND owner, const TMessageBoxRequest& request) override;
};
