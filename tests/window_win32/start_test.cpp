// SPDX-License-Identifier: MIT
// The start button: the run over the names and symbols the window holds, and the box that
// reports its outcome.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "Win32UserDialogs.h"
#include "temp_folder.h"
#include "window_test_support.h"

namespace {

using form::TBoxIcon;
using form::TControl;

class StartTest : public testing::Test {
  protected:
    StartTest() {
        folder_.Write(L"one.ptn", "acd\r\nggg\r\n");
        folder_.Write(L"two.ptn", "dca\n");
    }

    // A name in the test's folder; the fields' start-up texts and the empty name stay as
    // they are.
    std::wstring InFolder(const std::wstring& name) const {
        if (name.empty() || name.front() == L'<') return name;
        return (folder_ / name).wstring();
    }

    void Name(TShownForm& shown, const std::wstring& one, const std::wstring& two,
              const std::wstring& target) const {
        SetText(shown.Control(TControl::Edit1), InFolder(one));
        SetText(shown.Control(TControl::Edit2), InFolder(two));
        SetText(shown.Control(TControl::Edit3), InFolder(target));
    }

    test_support::TempFolder folder_;
};

TEST_F(StartTest, NamedFilesAreConverted) {
    TShownForm shown;
    Name(shown, L"one.ptn", L"two.ptn", L"out.cor");
    HWND start = shown.Control(TControl::Button4);
    SetFocus(start);

    shown.Click(TControl::Button4);

    EXPECT_EQ(test_support::ReadBytes(folder_ / L"out.cor"), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
    ASSERT_EQ(shown.dialogs.messages.size(), 1u);
    EXPECT_EQ(shown.dialogs.messages[0].text, L"Umwandlung erfolgreich abgeschlossen");
    EXPECT_EQ(shown.dialogs.owners[0], shown.Handle());
    // The wait cursor covers the run only, not the box.
    EXPECT_FALSE(shown.dialogs.waitCursorOverMessage);
    EXPECT_EQ(GetFocus(), start);
}

struct TOutcomeCase {
    const char* label;
    std::wstring name1;
    std::wstring name2;
    std::wstring name3;
    TBoxIcon icon;
    std::wstring caption;
    std::wstring text;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TOutcomeCase& c, std::ostream* out) { *out << c.label; }

class OutcomeTest : public StartTest, public testing::WithParamInterface<TOutcomeCase> {};

// Each outcome reaches the user with its own text, caption and icon; file failures carry the
// application title the window was given.
TEST_P(OutcomeTest, ShownInItsBox) {
    const TOutcomeCase& c = GetParam();
    TShownForm shown(L"Pairs");
    Name(shown, c.name1, c.name2, c.name3);

    shown.Click(TControl::Button4);

    ASSERT_EQ(shown.dialogs.messages.size(), 1u);
    EXPECT_EQ(shown.dialogs.messages[0].icon, c.icon);
    EXPECT_EQ(shown.dialogs.messages[0].caption, c.caption);
    EXPECT_EQ(shown.dialogs.messages[0].text, c.text);
    EXPECT_EQ(test_support::ReadBytes(folder_ / L"two.ptn"), "dca\n");
}

const std::wstring kSourcesMissing = L"Es wurde keine oder nicht alle Quelldateien angegeben";

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeTest,
    testing::Values(
        TOutcomeCase{"StartUpTexts", L"<Quelldatei1>", L"<Quelldatei2>", L"<Koordinatendatei>",
                     TBoxIcon::Warning, L"Fehler", kSourcesMissing},
        TOutcomeCase{"SecondSourceNotNamed", L"one.ptn", L"<Quelldatei2>", L"x.cor",
                     TBoxIcon::Warning, L"Fehler", kSourcesMissing},
        TOutcomeCase{"FirstSourceEmpty", L"", L"two.ptn", L"x.cor", TBoxIcon::Warning, L"Fehler",
                     kSourcesMissing},
        TOutcomeCase{"TargetNotNamed", L"one.ptn", L"two.ptn", L"<Koordinatendatei>",
                     TBoxIcon::Warning, L"Fehler", L"Es wurde keine Zieldatei angegeben"},
        TOutcomeCase{"TargetIsASource", L"one.ptn", L"two.ptn", L"TWO.PTN", TBoxIcon::Warning,
                     L"Fehler", L"Die Zieldatei darf keine der Quelldateien sein"},
        TOutcomeCase{"SourceFileMissing", L"none.ptn", L"two.ptn", L"x.cor", TBoxIcon::Error,
                     L"Pairs", L"File not found."},
        TOutcomeCase{"TargetFolderMissing", L"one.ptn", L"two.ptn", L"none\\x.cor", TBoxIcon::Error,
                     L"Pairs", L"Invalid filename."},
        TOutcomeCase{"Success", L"one.ptn", L"two.ptn", L"x.cor", TBoxIcon::Information,
                     L"Information", L"Umwandlung erfolgreich abgeschlossen"}),
    [](const testing::TestParamInfo<TOutcomeCase>& test) { return std::string(test.param.label); });

// Names reach the file system as wide names, exactly as they stand in the fields.
TEST_F(StartTest, NamesAreTakenAsTheyStand) {
    for (const auto& [source, target] :
         {std::pair<std::wstring, std::wstring>{L" one chain.ptn ", L" out .cor "},
          {L"Kette-\u00e4\u0416.ptn", L"Ziel-\u00f6\u4e2d.cor"}}) {
        folder_.Write(source, "acd");
        TShownForm shown;
        Name(shown, source, L"two.ptn", target);

        shown.Click(TControl::Button4);

        ASSERT_EQ(shown.dialogs.messages.size(), 1u);
        EXPECT_EQ(shown.dialogs.messages[0].icon, TBoxIcon::Information);
        EXPECT_EQ(test_support::ReadBytes(folder_ / target), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              6);
}

// Names pasted from Explorer's "Copy as path" come in double quotes, which no Windows name
// can hold: the run uses the names within them.
TEST_F(StartTest, QuotedNamesAreUsedWithoutTheirQuotes) {
    TShownForm shown;
    const auto quoted = [&](const std::wstring& name) { return L"\"" + InFolder(name) + L"\""; };
    SetText(shown.Control(TControl::Edit1), quoted(L"one.ptn"));
    SetText(shown.Control(TControl::Edit2), quoted(L"two.ptn"));
    SetText(shown.Control(TControl::Edit3), quoted(L"out file.cor"));

    shown.Click(TControl::Button4);

    ASSERT_EQ(shown.dialogs.messages.size(), 1u);
    EXPECT_EQ(shown.dialogs.messages[0].text, L"Umwandlung erfolgreich abgeschlossen");
    EXPECT_EQ(test_support::ReadBytes(folder_ / L"out file.cor"), "3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n");
    // The field keeps what was pasted.
    EXPECT_EQ(Text(shown.Control(TControl::Edit3)), quoted(L"out file.cor"));
}

// Keys and clicks that queued up while the run held the thread never reach the outcome box,
// where Escape, Enter or Space would close it unseen; other messages stay queued.
TEST_F(StartTest, InputQueuedDuringTheRunIsDroppedBeforeTheBox) {
    TShownForm shown;
    Name(shown, L"one.ptn", L"two.ptn", L"out.cor");
    HWND start = shown.Control(TControl::Button4);
    SetFocus(start);
    for (const WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}, WPARAM{VK_SPACE}}) {
        PostMessageW(start, WM_KEYDOWN, key, 1);
        PostMessageW(start, WM_KEYUP, key, 1 | (3LL << 30));
    }
    PostMessageW(start, WM_CHAR, L' ', 1);
    PostMessageW(shown.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(shown.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    constexpr UINT kOther = WM_APP + 7;
    PostMessageW(shown.Handle(), kOther, 0, 0);

    shown.form.Button4Click();  // the run, without a message loop before it

    ASSERT_EQ(shown.dialogs.messages.size(), 1u);
    EXPECT_FALSE(shown.dialogs.inputQueuedAtMessage);
    MSG other{};
    EXPECT_TRUE(PeekMessageW(&other, shown.Handle(), kOther, kOther, PM_REMOVE));
}

TEST(MessageBoxStyleTest, OneOkButtonAndTheOutcomesIcon) {
    EXPECT_EQ(MessageBoxStyle(TBoxIcon::Warning), UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(MessageBoxStyle(TBoxIcon::Information), UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(MessageBoxStyle(TBoxIcon::Error), UINT(MB_OK | MB_ICONERROR));
}

// What a real box showed, taken down while it was open.
struct TSeenBox {
    bool found = false;
    std::wstring caption;
    std::wstring text;
    HWND owner = nullptr;
    bool ownerTookInput = true;
};

TSeenBox seenBox;
HWND boxOwner = nullptr;

BOOL CALLBACK NoteBox(HWND window, LPARAM /*unused*/) {
    wchar_t windowClass[16] = {};
    GetClassNameW(window, windowClass, 16);
    if (std::wstring(windowClass) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    seenBox.found = true;
    seenBox.caption = Text(window);
    seenBox.text = Text(GetDlgItem(window, 0xFFFF));  // the box's message text
    seenBox.owner = GetWindow(window, GW_OWNER);
    seenBox.ownerTookInput = IsWindowEnabled(boxOwner) != FALSE;
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK AnswerBox(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
    EnumThreadWindows(GetCurrentThreadId(), NoteBox, 0);
    if (seenBox.found) KillTimer(nullptr, timer);
}

// The real box, once: owned by the window, which takes no input while it is open, and the
// focus is back on the start button afterwards, so Enter starts the next run.
TEST_F(StartTest, RealBoxIsModalAndFocusReturns) {
    TWin32UserDialogs dialogs;
    TForm1 form(dialogs, L"Vexaron");
    form.Show();
    PumpMessages(form.Handle());
    HWND start = GetDlgItem(form.Handle(), ControlId(TControl::Button4));
    SetFocus(start);
    boxOwner = form.Handle();
    seenBox = {};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerBox);

    SendMessageW(start, BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    PumpMessages(form.Handle());

    ASSERT_TRUE(seenBox.found);
    EXPECT_EQ(seenBox.caption, L"Fehler");
    EXPECT_EQ(seenBox.text, kSourcesMissing);
    EXPECT_EQ(seenBox.owner, form.Handle());
    EXPECT_FALSE(seenBox.ownerTookInput);
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));
    EXPECT_EQ(GetFocus(), start);
}

}  // namespace
