// SPDX-License-Identifier: MIT
// The window's dialogs on Qt: the seam of form/user_dialogs.h for Qt's widgets and texts,
// and the file dialogs and message boxes the user actually sees.
#pragma once

#include <QString>

#include "form/file_dialog.h"
#include "form/user_dialogs.h"

class QWidget;

using TUserDialogs = form::TUserDialogs<QWidget*, QString>;
using TFileDialogRequest = form::TFileDialogRequest<QString>;
using TMessageBoxRequest = form::TMessageBoxRequest<QString>;
using TFileDialog = form::TFileDialog<QWidget*, QString>;
using form::TFileDialogKind;

// The Qt name filter for `filter`: Qt lists the files its description's parenthesised
// pattern matches, so the description is the whole filter.
QString NameFilter(const form::TFileFilter& filter);

class TQtUserDialogs final : public TUserDialogs {
  public:
    std::optional<QString> ExecuteFileDialog(QWidget* owner,
                                             const TFileDialogRequest& request) override;
    void ShowMessageBox(QWidget* owner, const TMessageBoxRequest& request) override;
};
