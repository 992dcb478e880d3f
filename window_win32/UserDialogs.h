// SPDX-License-Identifier: MIT
// The window's only way to ask the user something outside its own controls: the file
// dialogs and the outcome boxes. The program passes the real dialogs in; the tests pass a
// stand-in that answers without showing anything.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "form/file_choice.h"
#include "form/outcome_box.h"

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
    TFileDialogKind kind;
    form::TFileFilter filter;
    std::wstring fileName;  // offered as the initial choice; empty offers none
};

struct TMessageBoxRequest {
    form::TBoxIcon icon;
    std::wstring caption;
    std::wstring text;
};

class TUserDialogs {
  public:
    virtual ~TUserDialogs() = default;

    // Shows a modal file dialog owned by `owner` and returns the chosen name, or nothing
    // when the user cancelled.
    virtual std::optional<std::wstring> ExecuteFileDialog(HWND owner,
                                                          const TFileDialogRequest& request) = 0;

    // Shows a modal box with one OK button, owned by `owner`, and returns once the user has
    // dismissed it.
    virtual void ShowMessageBox(HWND owner, const TMessageBoxRequest& request) = 0;
};
