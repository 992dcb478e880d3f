// SPDX-License-Identifier: MIT
// The file dialogs and message boxes the user actually sees.
#pragma once

#include "UserDialogs.h"

class TQtUserDialogs final : public TUserDialogs {
  public:
    std::optional<QString> ExecuteFileDialog(QWidget* owner,
                                             const TFileDialogRequest& request) override;
    void ShowMessageBox(QWidget* owner, const TMessageBoxRequest& request) override;
};
