// SPDX-License-Identifier: MIT
// What the Win32 window tests share: a stand-in for the dialogs that answers from a script,
// a window set up as the program shows it, and ways of working its controls in-process.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Unit1.h"
#include "Win32UserDialogs.h"
#include "form/layout.h"

// Answers file dialogs from `fileAnswers` (nullopt, or running out of answers, cancels)
// and records what the window asked for, without showing anything.
class TFakeUserDialogs final : public TUserDialogs {
  public:
    std::deque<std::optional<std::wstring>> fileAnswers;
    std::vector<TFileDialogRequest> fileRequests;
    std::vector<TMessageBoxRequest> messages;
    std::vector<HWND> owners;
    bool waitCursorOverMessage = false;
    // Whether keyboard or mouse input was waiting in the thread's queue when a box was shown:
    // a real box would have taken it.
    bool inputQueuedAtMessage = false;

    std::optional<std::wstring> ExecuteFileDialog(HWND owner,
                                                  const TFileDialogRequest& request) override;
    void ShowMessageBox(HWND owner, const TMessageBoxRequest& request) override;
};

// Handles every message waiting for this thread as the program's message loop would.
void PumpMessages(HWND form);

// A key pressed and released on the focused control, through the message loop; with
// `shift` the Shift key is held meanwhile.
void PressKey(HWND form, WPARAM virtualKey, bool shift = false);

std::wstring Text(HWND control);
void SetText(HWND control, const std::wstring& text);

// The window as the program shows it, with the fake dialogs, and its controls by name.
class TShownForm {
  public:
    explicit TShownForm(std::wstring applicationTitle = L"Vexaron");

    HWND Handle() const { return form.Handle(); }
    HWND Control(form::TControl control) const;
    void Click(form::TControl button);
    // The list's entries, one character each.
    std::wstring Entries() const;

    TFakeUserDialogs dialogs;
    TForm1 form;
};
