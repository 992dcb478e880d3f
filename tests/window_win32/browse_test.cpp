// SPDX-License-Identifier: MIT
// The three Browse buttons: what each dialog is asked to show and offer, what the fields hold
// after the user confirms or cancels, the settings the system's dialogs get, and files
// dropped onto the fields.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "Win32UserDialogs.h"
#include "temp_folder.h"
#include "window_test_support.h"

namespace {

using form::TControl;
const std::optional<std::wstring> kCancel;

void ExpectChainFilter(const TFileDialogRequest& request) {
    EXPECT_EQ(request.kind, TFileDialogKind::Open);
    EXPECT_EQ(request.filter.description, "Proteinkettendatei (*.ptn)");
    EXPECT_EQ(request.filter.pattern, "*.PTN");
}

TEST(BrowseTest, FirstChainFile) {
    TShownForm shown;
    shown.dialogs.fileAnswers = {kCancel, L"C:\\data\\alpha.ptn", kCancel};
    HWND edit1 = shown.Control(TControl::Edit1);
    HWND edit3 = shown.Control(TControl::Edit3);

    // Cancelled before any choice: the dialog has no name to give, so Edit3 keeps its text.
    shown.Click(TControl::Button1);
    EXPECT_EQ(Text(edit1), L"");
    EXPECT_EQ(Text(edit3), L"<Koordinatendatei>");

    shown.Click(TControl::Button1);
    EXPECT_EQ(Text(edit1), L"C:\\data\\alpha.ptn");
    EXPECT_EQ(Text(edit3), L"C:\\data\\alpha.cor");

    // Cancelled after a choice: the earlier choice comes back, and so does its proposal, over
    // whatever was typed meanwhile.
    SetText(edit1, L"C:\\typed\\one.ptn");
    SetText(edit3, L"C:\\typed\\mine.cor");
    shown.Click(TControl::Button1);
    EXPECT_EQ(Text(edit1), L"C:\\data\\alpha.ptn");
    EXPECT_EQ(Text(edit3), L"C:\\data\\alpha.cor");

    ASSERT_EQ(shown.dialogs.fileRequests.size(), 3u);
    const std::wstring offered[] = {L"", L"", L"C:\\data\\alpha.ptn"};
    for (std::size_t i = 0; i < 3; ++i) {
        ExpectChainFilter(shown.dialogs.fileRequests[i]);
        EXPECT_EQ(shown.dialogs.fileRequests[i].fileName, offered[i]);
        EXPECT_EQ(shown.dialogs.owners[i], shown.Handle());
    }
}

// The proposal never leaves the chain file's folder, whatever separator the name uses.
TEST(BrowseTest, ProposalStaysInTheChainFilesFolder) {
    TShownForm shown;
    shown.dialogs.fileAnswers = {L"C:\\my.dir\\alpha", L"D:/x.y/beta", L"C:gamma"};
    const std::wstring proposed[] = {L"C:\\my.dir\\alpha.cor", L"D:/x.y/beta.cor", L"C:gamma.cor"};
    for (const std::wstring& expected : proposed) {
        shown.Click(TControl::Button1);
        EXPECT_EQ(Text(shown.Control(TControl::Edit3)), expected);
    }
}

TEST(BrowseTest, SecondChainFile) {
    TShownForm shown;
    shown.dialogs.fileAnswers = {kCancel, L"C:\\data\\beta.ptn", kCancel};
    HWND edit2 = shown.Control(TControl::Edit2);

    shown.Click(TControl::Button2);
    EXPECT_EQ(Text(edit2), L"");
    shown.Click(TControl::Button2);
    EXPECT_EQ(Text(edit2), L"C:\\data\\beta.ptn");
    SetText(edit2, L"C:\\typed\\two.ptn");
    shown.Click(TControl::Button2);
    EXPECT_EQ(Text(edit2), L"C:\\data\\beta.ptn");

    // The second chain file never proposes a coordinate file.
    EXPECT_EQ(Text(shown.Control(TControl::Edit3)), L"<Koordinatendatei>");
    EXPECT_EQ(Text(shown.Control(TControl::Edit1)), L"<Quelldatei1>");
    ASSERT_EQ(shown.dialogs.fileRequests.size(), 3u);
    ExpectChainFilter(shown.dialogs.fileRequests[2]);
    EXPECT_EQ(shown.dialogs.fileRequests[2].fileName, L"C:\\data\\beta.ptn");
}

struct TSaveCase {
    const char* label;
    std::wstring chosen;
    std::wstring shown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TSaveCase& c, std::ostream* out) { *out << c.label; }

class CoordinateFileTest : public testing::TestWithParam<TSaveCase> {};

// The suffixed name is what the field shows, what the dialog offers next time, and what a
// later cancel brings back, with nothing appended twice.
TEST_P(CoordinateFileTest, EndsInCor) {
    TShownForm shown;
    shown.dialogs.fileAnswers = {GetParam().chosen, kCancel};
    HWND edit3 = shown.Control(TControl::Edit3);

    shown.Click(TControl::Button3);
    EXPECT_EQ(Text(edit3), GetParam().shown);
    SetText(edit3, L"C:\\typed\\mine.cor");
    shown.Click(TControl::Button3);
    EXPECT_EQ(Text(edit3), GetParam().shown);

    ASSERT_EQ(shown.dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(shown.dialogs.fileRequests[0].kind, TFileDialogKind::Save);
    EXPECT_EQ(shown.dialogs.fileRequests[0].filter.description, "Koordinatendatei (*.cor)");
    EXPECT_EQ(shown.dialogs.fileRequests[0].filter.pattern, "*.COR");
    EXPECT_EQ(shown.dialogs.fileRequests[0].fileName, L"");
    EXPECT_EQ(shown.dialogs.fileRequests[1].fileName, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CoordinateFileTest,
    testing::Values(TSaveCase{"SuffixAdded", L"C:\\out\\result", L"C:\\out\\result.cor"},
                    TSaveCase{"SuffixPresent", L"C:\\out\\result.cor", L"C:\\out\\result.cor"},
                    // Windows compares names without regard to case: no second suffix.
                    TSaveCase{"SuffixInCapitals", L"C:\\out\\SV3.COR", L"C:\\out\\SV3.COR"}),
    [](const testing::TestParamInfo<TSaveCase>& test) { return std::string(test.param.label); });

TEST(BrowseTest, CoordinateFileCancelledFirstChangesNothing) {
    TShownForm shown;
    SetText(shown.Control(TControl::Edit3), L"C:\\typed\\mine.cor");

    shown.Click(TControl::Button3);

    EXPECT_EQ(shown.dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(Text(shown.Control(TControl::Edit3)), L"C:\\typed\\mine.cor");
}

// A dialog offers the name last chosen in it, never a name typed into a field or proposed
// by another dialog.
TEST(BrowseTest, EachDialogOffersOnlyItsOwnName) {
    TShownForm shown;
    shown.dialogs.fileAnswers = {L"C:\\data\\alpha.ptn", kCancel, kCancel, L"C:\\data\\beta.ptn",
                                 kCancel};
    SetText(shown.Control(TControl::Edit2), L"C:\\typed\\two.ptn");

    shown.Click(TControl::Button1);  // proposes C:\data\alpha.cor
    shown.Click(TControl::Button3);
    shown.Click(TControl::Button2);
    shown.Click(TControl::Button2);
    SetText(shown.Control(TControl::Edit2), L"C:\\typed\\again.ptn");
    shown.Click(TControl::Button2);

    ASSERT_EQ(shown.dialogs.fileRequests.size(), 5u);
    EXPECT_EQ(shown.dialogs.fileRequests[1].fileName, L"");
    EXPECT_EQ(shown.dialogs.fileRequests[2].fileName, L"");
    EXPECT_EQ(shown.dialogs.fileRequests[3].fileName, L"");
    EXPECT_EQ(shown.dialogs.fileRequests[4].fileName, L"C:\\data\\beta.ptn");
    EXPECT_EQ(Text(shown.Control(TControl::Edit3)), L"C:\\data\\alpha.cor");
}

// What GetOpenFileNameW and GetSaveFileNameW are given.
TEST(BrowseTest, SystemDialogSettings) {
    HWND owner = reinterpret_cast<HWND>(0x1234);
    for (const TFileDialogKind kind : {TFileDialogKind::Open, TFileDialogKind::Save}) {
        const TFileDialogSettings dialog(
            owner, {kind, form::kCoordinateFileFilter, L"C:\\out\\\u00e4lter.cor"});
        const OPENFILENAMEW& settings = dialog.Settings();

        EXPECT_EQ(settings.lStructSize, sizeof(OPENFILENAMEW));
        EXPECT_EQ(settings.hwndOwner, owner);
        const wchar_t filter[] = L"Koordinatendatei (*.cor)\0*.COR\0";
        EXPECT_EQ(std::memcmp(settings.lpstrFilter, filter, sizeof filter), 0);
        EXPECT_EQ(settings.nFilterIndex, 1u);
        // Read-only box hidden, resizable, and nothing more: no must-exist checks, no
        // overwrite question, and the working folder left where the dialog puts it.
        EXPECT_EQ(settings.Flags, DWORD(OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER));
        EXPECT_EQ(settings.lpstrTitle, nullptr);
        EXPECT_EQ(settings.lpstrInitialDir, nullptr);
        EXPECT_EQ(settings.lpstrDefExt, nullptr);
        EXPECT_EQ(std::wstring(settings.lpstrFile), L"C:\\out\\\u00e4lter.cor");
        EXPECT_GE(settings.nMaxFile, 32768u);
        EXPECT_EQ(dialog.FileName(), L"C:\\out\\\u00e4lter.cor");
    }
}

// A drop as Explorer sends it: the files at a point of the window's client area.
HGLOBAL DropOf(const std::vector<std::wstring>& files, POINT at) {
    std::wstring names;
    for (const std::wstring& file : files) names += file + L'\0';
    names += L'\0';
    const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    drop->fNC = FALSE;
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

POINT CentreOf(const form::TControlLayout& layout) {
    return {layout.bounds.left + layout.bounds.width / 2,
            layout.bounds.top + layout.bounds.height / 2};
}

struct TDropCase {
    const char* label;
    TControl droppedOn;
    std::vector<std::wstring> files;
    bool taken;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TDropCase& c, std::ostream* out) { *out << c.label; }

class DropTest : public testing::TestWithParam<TDropCase> {};

// A file dropped from Explorer counts as its path typed into the field under the drop: the
// whole text is replaced and no other field changes; anything but one file is refused.
TEST_P(DropTest, FillsTheFieldUnderTheDrop) {
    const TDropCase& c = GetParam();
    TShownForm shown;
    EXPECT_TRUE(GetWindowLongPtrW(shown.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    std::vector<std::wstring> before;
    for (const TControl field :
         {TControl::Edit1, TControl::Edit2, TControl::Edit3, TControl::Edit4}) {
        before.push_back(Text(shown.Control(field)));
    }

    SendMessageW(shown.Handle(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(DropOf(c.files, CentreOf(form::Layout(c.droppedOn)))), 0);

    const TControl fields[] = {TControl::Edit1, TControl::Edit2, TControl::Edit3, TControl::Edit4};
    for (std::size_t i = 0; i < 4; ++i) {
        const bool filled = c.taken && fields[i] == c.droppedOn;
        EXPECT_EQ(Text(shown.Control(fields[i])), filled ? c.files[0] : before[i])
            << form::Layout(fields[i]).name;
    }
    EXPECT_TRUE(shown.dialogs.fileRequests.empty());
}

const std::wstring kDropped = L"C:\\Daten\\gef\u00e4llte Kette.ptn";

INSTANTIATE_TEST_SUITE_P(
    Drops, DropTest,
    testing::Values(TDropCase{"OnEdit1", TControl::Edit1, {kDropped}, true},
                    TDropCase{"OnEdit2", TControl::Edit2, {kDropped}, true},
                    TDropCase{"OnEdit3", TControl::Edit3, {kDropped}, true},
                    TDropCase{"OnTheSymbolField", TControl::Edit4, {kDropped}, false},
                    TDropCase{"OnALabel", TControl::Label1, {kDropped}, false},
                    TDropCase{"TwoFiles", TControl::Edit1, {kDropped, L"C:\\b.ptn"}, false}),
    [](const testing::TestParamInfo<TDropCase>& test) { return std::string(test.param.label); });

}  // namespace

// Works the system's file dialogs from a timer while they are open: types the next answer
// into the first dialog that shows and confirms it; any further dialog (an overwrite
// question, say) is noted and cancelled.
struct TDialogScript {
    std::vector<std::wstring> answers;
    std::size_t dialogsAnswered = 0;
    std::size_t questionsAsked = 0;
    HWND answering = nullptr;
};

TDialogScript dialogScript;

BOOL CALLBACK AnswerDialog(HWND window, LPARAM /*unused*/) {
    wchar_t windowClass[16] = {};
    GetClassNameW(window, windowClass, 16);
    if (std::wstring(windowClass) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    if (window == dialogScript.answering) return TRUE;
    if (dialogScript.answering != nullptr && IsWindow(dialogScript.answering)) {
        ++dialogScript.questionsAsked;
        PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        return FALSE;
    }
    // The name field: a combo box in Explorer-style dialogs, an edit field in older ones.
    HWND nameField = GetDlgItem(window, 0x47C);
    if (nameField == nullptr) nameField = GetDlgItem(window, 0x480);
    if (nameField == nullptr || dialogScript.dialogsAnswered >= dialogScript.answers.size()) {
        return TRUE;
    }
    SetWindowTextW(nameField, dialogScript.answers[dialogScript.dialogsAnswered++].c_str());
    dialogScript.answering = window;
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK WorkDialogs(HWND /*window*/, UINT /*message*/, UINT_PTR /*timer*/, DWORD /*time*/) {
    if (dialogScript.answering != nullptr && !IsWindow(dialogScript.answering)) {
        dialogScript.answering = nullptr;
    }
    EnumThreadWindows(GetCurrentThreadId(), AnswerDialog, 0);
}

// The system's dialogs, once each: a chain file that does not exist yet is taken, and an
// existing coordinate file is taken without a question. (Where the dialog leaves the
// working folder is the dialog's own business; Wine's leaves it alone for a typed name.)
TEST(BrowseTest, SystemDialogsTakeTheNamesAsChosen) {
    test_support::TempFolder folder;
    folder.Write(L"existing.cor", "old");
    const std::wstring chainFile = (folder / L"not-yet-written.ptn").wstring();
    const std::wstring coordinateFile = (folder / L"existing.cor").wstring();
    std::wstring workingFolder(MAX_PATH, L'\0');
    workingFolder.resize(GetCurrentDirectoryW(MAX_PATH, workingFolder.data()));
    TWin32UserDialogs dialogs;
    TForm1 form(dialogs, L"Vexaron");
    form.Show();
    PumpMessages(form.Handle());
    dialogScript = {{chainFile, coordinateFile}};
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, WorkDialogs);

    SendMessageW(GetDlgItem(form.Handle(), ControlId(TControl::Button1)), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(form.Handle(), ControlId(TControl::Button3)), BM_CLICK, 0, 0);
    KillTimer(nullptr, timer);
    SetCurrentDirectoryW(workingFolder.c_str());  // for the tests after this one

    EXPECT_EQ(dialogScript.dialogsAnswered, 2u);
    EXPECT_EQ(dialogScript.questionsAsked, 0u);
    EXPECT_EQ(Text(GetDlgItem(form.Handle(), ControlId(TControl::Edit1))), chainFile);
    EXPECT_EQ(Text(GetDlgItem(form.Handle(), ControlId(TControl::Edit3))), coordinateFile);
    EXPECT_EQ(test_support::ReadBytes(folder / L"existing.cor"), "old");
}
