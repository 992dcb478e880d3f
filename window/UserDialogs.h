// SPDX-License-Identifier: MIT
// The window's only way to ask the user something outside its own controls: the file
// dialogs and the outcome boxes. The program passes the real dialogs in; the tests pass a
// stand-in that answers without showing anything.
#pragma once

#include <QString>
#include <optional>

#include "form/outcome_box.h"

class QWidget;

enum class TFileDialogKind { Open, Save };

struct TFileDialogRequest {
    TFileDialogKind kind;
    QString filter;    // one Qt name filter, "Description (*.ext)"
    QString fileName;  // offered as the initial choice; empty offers none
};

using TMessageIcon = form::TBoxIcon;

struct TMessageBoxRequest {
    TMessageIcon icon;
    QString caption;
    QString text;
};

class TUserDialogs {
  public:
    virtual ~TUserDialogs() = default;

    // Shows a modal file dialog over `owner` and returns the chosen name, or nothing when the
    // user cancelled.
    virtual std::optional<QString> ExecuteFileDialog(QWidget* owner,
                                                     const TFileDialogRequest& request) = 0;

    // Shows a modal box with one OK button and returns once the user has dismissed it.
    virtual void ShowMessageBox(QWidget* owner, const TMessageBoxRequest& request) = 0;
};
