// SPDX-License-Identifier: MIT
#include "FileDialog.h"

#include <optional>

TFileDialog::TFileDialog(TFileDialogKind kind, TUserDialogs& dialogs)
    : kind_(kind), dialogs_(dialogs) {}

bool TFileDialog::Execute(HWND owner) {
    // The current filter and last chosen name form the request, so the dialog offers that name
    // again.
    const std::optional<std::wstring> chosen =
        dialogs_.ExecuteFileDialog(owner, {kind_, filter_, fileName_});
    // Cancelling leaves fileName_ unchanged.
    if (!chosen) return false;
    fileName_ = *chosen;
    return true;
}
