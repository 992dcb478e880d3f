// SPDX-License-Identifier: MIT
// The window's only way to ask the user something outside its own controls: the file
// dialogs and the outcome boxes. The program passes the real dialogs in; the tests pass a
// stand-in that answers without showing anything. Each front end fills in its toolkit's
// window handle (`Owner`) and text type (`Text`).
#pragma once

#include <optional>

#include "form/file_choice.h"
#include "form/outcome_box.h"

namespace form {

enum class TFileDialogKind { Open, Save };

template <typename Text>
struct TFileDialogRequest {
    TFileDialogKind kind;
    TFileFilter filter;
    Text fileName;  // offered as the initial choice; empty offers none
};

template <typename Text>
struct TMessageBoxRequest {
    TBoxIcon icon;
    Text caption;
    Text text;
};

template <typename Owner, typename Text>
class TUserDialogs {
  public:
    virtual ~TUserDialogs() = default;

    // Shows a modal file dialog owned by `owner` and returns the chosen name, or nothing
    // when the user cancelled or the dialog could not be shown.
    virtual std::optional<Text> ExecuteFileDialog(Owner owner,
                                                  const TFileDialogRequest<Text>& request) = 0;

    // Shows a modal box with one OK button, owned by `owner`, and returns once the user has
    // dismissed it.
    virtual void ShowMessageBox(Owner owner, const TMessageBoxRequest<Text>& request) = 0;
};

}  // namespace form
