// SPDX-License-Identifier: MIT
#include "FileDialog.h"

TFileDialog::TFileDialog(TFileDialogKind kind, TUserDialogs& dialogs, QWidget* owner)
    : kind_(kind), dialogs_(dialogs), owner_(owner) {}

bool TFileDialog::Execute() {
    // The current filter and last chosen name go into the request, so the dialog reopens on the
    // previous choice.
    const std::optional<QString> chosen =
        dialogs_.ExecuteFileDialog(owner_, {kind_, filter_, fileName_});
    // Cancelling returns before the assignment, keeping the earlier name.
    if (!chosen) return false;
    fileName_ = *chosen;
    return true;
}
