// SPDX-License-Identifier: MIT
#include "window_test_support.h"

std::optional<std::wstring> TFakeUserDialogs::ExecuteFileDialog(HWND owner,
                                                                const TFileDialogRequest& request) {
    // Each call records the request and its owner before answering, so a cancelled dialog still
    // appears in fileRequests and owners.
    fileRequests.push_back(request);
    owners.push_back(owner);
    if (fileAnswers.empty()) return std::nullopt;
    std::optional<std::wstring> answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

void TFakeUserDialogs::ShowMessageBox(HWND owner, const TMessageBoxRequest& request) {
    messages.push_back(request);
    owners.push_back(owner);
    // Compares handles with the system wait cursor, so this stays false when the wait cursor is
    // restored before the box is shown.
    if (GetCursor() == LoadCursorW(nullptr, IDC_WAIT)) waitCursorOverMessage = true;
    MSG waiting{};
    // PM_NOREMOVE only looks, leaving the queued input in place; input in either the keyboard or
    // the mouse range sets the flag.
    if (PeekMessageW(&waiting, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE) ||
        PeekMessageW(&waiting, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
        inputQueuedAtMessage = true;
    }
}

void PumpMessages(HWND form) {
    MSG message{};
    // Drains every message queued for the thread, not only the form's, and keeps going while
    // dispatching posts more, stopping once the queue is empty.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchWindowMessage(form, message);
    }
}

void PressKey(HWND form, WPARAM virtualKey, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // Shift is written into the thread's keyboard state so that controls reading it see the key
    // held; it is cleared afterwards whatever `shift` was.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    const auto scanCode = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(virtualKey), 0));
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1 | (scanCode << 16));
    PumpMessages(form);
    // The key-up goes to the control focused after the key-down was handled; bits 30 and 31 mark a
    // key that was down and is being released.
    PostMessageW(GetFocus(), WM_KEYUP, virtualKey, 1 | (scanCode << 16) | (3LL << 30));
    PumpMessages(form);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

std::wstring Text(HWND control) {
    // One extra character leaves room for the terminating null; the string is then cut to the
    // count actually copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetText(HWND control, const std::wstring& text) { SetWindowTextW(control, text.c_str()); }

TShownForm::TShownForm(std::wstring applicationTitle) : form(dialogs, std::move(applicationTitle)) {
    form.Show();
    PumpMessages(form.Handle());
}

HWND TShownForm::Control(form::TControl control) const {
    return GetDlgItem(form.Handle(), ControlId(control));
}

void TShownForm::Click(form::TControl button) {
    // BM_CLICK is sent, not posted, so the click handler has run before the pump handles what it
    // queued.
    SendMessageW(Control(button), BM_CLICK, 0, 0);
    PumpMessages(form.Handle());
}

std::wstring TShownForm::Entries() const {
    HWND list = Control(form::TControl::ListBox1);
    std::wstring entries;
    const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        wchar_t entry[8] = {};
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(entry));
        entries += entry;
    }
    return entries;
}
