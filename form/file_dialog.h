// SPDX-License-Identifier: MIT
// One file dialog object of the window (OpenDialog1, OpenDialog2, SaveDialog1): it keeps
// the filter it shows and its current file name, and offers that name again the next time
// it opens.
#pragma once

#include <optional>
#include <utility>

#include "form/file_choice.h"
#include "form/user_dialogs.h"

namespace form {

template <typename Owner, typename Text>
class TFileDialog {
  public:
    TFileDialog(TFileDialogKind kind, TUserDialogs<Owner, Text>& dialogs)
        : kind_(kind), dialogs_(dialogs) {}

    const TFileFilter& Filter() const { return filter_; }
    void SetFilter(const TFileFilter& filter) { filter_ = filter; }

    // Empty until the user first confirms a choice; cancelling leaves it as it was.
    const Text& FileName() const { return fileName_; }
    void SetFileName(Text fileName) { fileName_ = std::move(fileName); }

    // Shows the dialog over `owner` with the current file name as its initial choice and
    // waits; a confirmed choice becomes the current file name. Returns whether the user
    // confirmed.
    bool Execute(Owner owner) {
        std::optional<Text> chosen = dialogs_.ExecuteFileDialog(owner, {kind_, filter_, fileName_});
        if (!chosen) return false;
        fileName_ = std::move(*chosen);
        return true;
    }

  private:
    TFileDialogKind kind_;
    TUserDialogs<Owner, Text>& dialogs_;
    TFileFilter filter_{};
    Text fileName_{};
};

}  // namespace form
