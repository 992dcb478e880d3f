// SPDX-License-Identifier: MIT
// One file dialog object of the window: it keeps the filter it shows and the name last
// chosen in it, and offers that name again the next time it opens.
#pragma once

#include <QString>

#include "UserDialogs.h"

class QWidget;

class TFileDialog {
  public:
    TFileDialog(TFileDialogKind kind, TUserDialogs& dialogs, QWidget* owner);

    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }

    // Empty until the user first confirms a choice; cancelling leaves it as it was.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }

    // Shows the dialog and waits; returns whether the user confirmed a choice.
    bool Execute();

  private:
    TFileDialogKind kind_;
    TUserDialogs& dialogs_;
    QWidget* owner_;
    QString filter_;
    QString fileName_;
};
