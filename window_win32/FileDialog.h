// SPDX-License-Identifier: MIT
// One file dialog object of the window: it keeps the filter it shows and the name last
// chosen in it, and offers that name again the next time it opens.
#pragma once

#include <windows.h>

#include <string>

#include "UserDialogs.h"

class TFileDialog {
  public:
    TFileDialog(TFileDialogKind kind, TUserDialogs& dialogs);

    const form::TFileFilter& Filter() const { return filter_; }
    void SetFilter(const form::TFileFilter& filter) { filter_ = filter; }

    // Empty until the user first confirms a choice; cancelling leaves it as it was.
    const std::wstring& FileName() const { return fileName_; }
    void SetFileName(std::wstring fileName) { fileName_ = std::move(fileName); }

    // Shows the dialog over `owner` and waits; returns whether the user confirmed a choice.
    bool Execute(HWND owner);

  private:
    TFileDialogKind kind_;
    TUserDialogs& dialogs_;
    form::TFileFilter filter_{};
    std::wstring fileName_;
};
