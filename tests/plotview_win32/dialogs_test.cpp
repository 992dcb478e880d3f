// SPDX-License-Identifier: MIT
// The real Go to dialog and record list, built from templates in memory: shown once, their
// fields found by their order, typed into while open, and the answer read back.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it takes.
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "PlotUserDialogs.h"
#include "plot_test_support.h"

namespace {

// What the timer callback saw of the Go to dialog while it was open. Both OK flags start true, so
// if the callback never ran, the EXPECT_FALSE checks fail.
struct TSeenDialog {
    bool found = false;
    std::wstring caption;
    std::vector<std::wstring> texts;  // the static texts, in order
    bool ok_enabled_while_empty = true;
    bool ok_enabled_when_out_of_range = true;
};

// Globals because the thread timer and the window enumerations carry no pointer to the test; each
// Show resets them.
TSeenDialog seen;
std::wstring typed_p1;
std::wstring typed_p2;
bool press_ok = true;

BOOL CALLBACK CollectStatic(HWND child, LPARAM) {
    // Sixteen characters hold "Static" and "#32770"; longer class names are cut off and never
    // match.
    wchar_t child_class[16] = {};
    GetClassNameW(child, child_class, 16);
    if (std::wstring(child_class) == L"Static") seen.texts.push_back(WindowText(child));
    return TRUE;
}

BOOL CALLBACK AnswerGoTo(HWND window, LPARAM) {
    wchar_t window_class[16] = {};
    GetClassNameW(window, window_class, 16);
    // "#32770" is the system dialog class; skipping hidden ones waits until the dialog is actually
    // on screen, and returning TRUE goes on to the next window.
    if (std::wstring(window_class) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    seen.found = true;
    seen.caption = WindowText(window);
    EnumChildWindows(window, CollectStatic, 0);
    HWND ok = GetDlgItem(window, IDOK);
    // Checked before anything is typed: with both fields empty, OK must be off.
    seen.ok_enabled_while_empty = IsWindowEnabled(ok) != FALSE;
    // The fields are the dialog's first two edits, p1 then p2.
    HWND p1 = FindWindowExW(window, nullptr, L"Edit", nullptr);
    // The search starts after p1, so this finds the second edit.
    HWND p2 = FindWindowExW(window, p1, L"Edit", nullptr);
    // The dialog is opened with lengths 146 and 120, so 999 lies beyond chain 1 and OK must stay
    // off.
    SetWindowTextW(p1, L"999");
    seen.ok_enabled_when_out_of_range = IsWindowEnabled(ok) != FALSE;
    SetWindowTextW(p1, typed_p1.c_str());
    SetWindowTextW(p2, typed_p2.c_str());
    // Posted, not sent, so the dialog's own loop handles the button after this callback returns;
    // FALSE ends the enumeration.
    PostMessageW(window, WM_COMMAND, press_ok ? IDOK : IDCANCEL, 0);
    return FALSE;
}

// A thread timer is dispatched by whatever message loop runs on the thread, here the modal
// dialog's own, so this runs while ChooseGoTo blocks. It keeps firing every 50 ms until the dialog
// has been found.
void CALLBACK LookForGoTo(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), AnswerGoTo, 0);
    if (seen.found) KillTimer(nullptr, timer);
}

std::optional<dotplot::GoToTarget> ShowGoTo(const std::wstring& p1, const std::wstring& p2,
                                            bool ok) {
    seen = {};
    typed_p1 = p1;
    typed_p2 = p2;
    press_ok = ok;
    TWin32PlotDialogs dialogs;
    // With no window, SetTimer picks a new ID and returns it.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForGoTo);
    std::optional<dotplot::GoToTarget> answer = dialogs.ChooseGoTo(nullptr, 146, 120);
    // Also killed here, in case the dialog never appeared and the callback never stopped it.
    KillTimer(nullptr, timer);
    return answer;
}

TEST(GoToDialogTest, TakesEitherOrBothPositions) {
    // " 12 " with spaces must read as 12.
    const std::optional<dotplot::GoToTarget> both = ShowGoTo(L"90", L" 12 ", true);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.caption, L"Go to position");
    ASSERT_EQ(seen.texts.size(), 3u);
    EXPECT_EQ(seen.texts[0], L"p&1 (chain 1):");
    EXPECT_EQ(seen.texts[1], L"p&2 (chain 2):");
    EXPECT_EQ(seen.texts[2], L"Give either or both.");
    EXPECT_FALSE(seen.ok_enabled_while_empty);
    EXPECT_FALSE(seen.ok_enabled_when_out_of_range);
    ASSERT_TRUE(both.has_value());
    EXPECT_EQ(both->p1, 90u);
    EXPECT_EQ(both->p2, 12u);

    // An empty p1 gives no p1 in the answer, not zero.
    const std::optional<dotplot::GoToTarget> second = ShowGoTo(L"", L"120", true);
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(second->p1.has_value());
    EXPECT_EQ(second->p2, 120u);

    // Cancel returns nothing, even with a position typed.
    EXPECT_FALSE(ShowGoTo(L"5", L"", false).has_value());
}

// The real record list: every row at first, the rows the filter keeps once typed, the first
// selected and taken by OK; nothing typed that matches leaves OK off.
struct TSeenRecords {
    bool found = false;
    std::wstring caption;
    int rows_at_first = -1;
    int rows_filtered = -1;
    bool ok_enabled_without_rows = true;
};

TSeenRecords seen_records;
std::wstring typed_filter;

// Reads the list view's row count before filtering, then with a filter that matches nothing, then
// with the case's filter, and presses OK.
BOOL CALLBACK AnswerRecords(HWND window, LPARAM) {
    wchar_t window_class[16] = {};
    GetClassNameW(window, window_class, 16);
    if (std::wstring(window_class) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    seen_records.found = true;
    seen_records.caption = WindowText(window);
    // The dialog's first edit is the filter box.
    HWND filter = FindWindowExW(window, nullptr, L"Edit", nullptr);
    HWND list = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    seen_records.rows_at_first = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    SetWindowTextW(filter, L"no such record");
    // With no row kept, OK must be off.
    seen_records.ok_enabled_without_rows = IsWindowEnabled(GetDlgItem(window, IDOK)) != FALSE;
    SetWindowTextW(filter, typed_filter.c_str());
    seen_records.rows_filtered = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK LookForRecords(HWND, UINT, UINT_PTR timer, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), AnswerRecords, 0);
    if (seen_records.found) KillTimer(nullptr, timer);
}

TEST(RecordDialogTest, FiltersAndTakesTheFirstRowKept) {
    const std::vector<dotplot::RecordRow> rows = {{1, "HBB_HUMAN", 146, "Hemoglobin subunit beta"},
                                                  {2, "HBA_HUMAN", 141, "Hemoglobin alpha"},
                                                  {3, "MYG_PHYCA", 153, "Myoglobin"}};
    const struct {
        std::wstring filter;
        int kept;
        std::optional<std::size_t> answer;
    } cases[] = {{L"", 3, 1}, {L"  ALPHA ", 1, 2}, {L"globin", 3, 1}, {L"myo", 1, 3}};
    for (const auto& [filter, kept, answer] : cases) {
        seen_records = {};
        typed_filter = filter;
        TWin32PlotDialogs dialogs;
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForRecords);
        const std::optional<std::size_t> chosen =
            dialogs.ChooseRecord(nullptr, L"Choose the record of globins.fa", rows);
        KillTimer(nullptr, timer);
        ASSERT_TRUE(seen_records.found);
        EXPECT_EQ(seen_records.caption, L"Choose the record of globins.fa");
        EXPECT_EQ(seen_records.rows_at_first, 3);
        EXPECT_FALSE(seen_records.ok_enabled_without_rows);
        EXPECT_EQ(seen_records.rows_filtered, kept);
        EXPECT_EQ(chosen, answer);
    }
}

}  // namespace

namespace {

// The real clipboard: the cell as text, the picture as a device-independent bitmap, each
// read back as another program would.
TEST(ClipboardTest, TakesTheCellAndThePicture) {
    TWin32PlotDialogs dialogs;
    // The clipboard must be opened by a window, so a hidden 1 x 1 popup stands in as owner.
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    dialogs.CopyText(owner, L"31-33,61-63");
    ASSERT_TRUE(OpenClipboard(owner));
    HANDLE text = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(text))), L"31-33,61-63");
    GlobalUnlock(text);
    CloseClipboard();

    dotplot::RgbImage picture;
    picture.width = 3;
    picture.height = 2;
    // Six greys, row by row: the top row 0, 10, 20 and the bottom row 30, 40, 50.
    for (const int grey : {0, 10, 20, 30, 40, 50})
        picture.pixels.push_back(dotplot::Rgb::Grey(static_cast<std::uint8_t>(grey)));
    dialogs.CopyPicture(owner, picture);
    ASSERT_TRUE(OpenClipboard(owner));
    HANDLE bitmap = GetClipboardData(CF_DIB);
    ASSERT_NE(bitmap, nullptr);
    // The DIB begins with its header, and the pixel bytes are read right after it. The height is
    // positive, so rows are stored bottom-up, and the first byte (blue) of a grey pixel equals its
    // grey level.
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(bitmap));
    EXPECT_EQ(header->biWidth, 3);
    EXPECT_EQ(header->biHeight, 2);
    // The first pixel stored is the bottom row's first, grey 30.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(header + 1)[0], 30);
    GlobalUnlock(bitmap);
    CloseClipboard();
    DestroyWindow(owner);
}

}  // namespace
