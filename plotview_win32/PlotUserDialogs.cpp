// SPDX-License-Identifier: MIT
#include "PlotUserDialogs.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstring>
#include <string_view>
#include <tuple>
#include <vector>

#include "record_list.h"
#include "viewer_texts.h"
#include "wide_text.h"

namespace {

// Room for the longest names Windows takes, several of them for a multiple choice.
constexpr std::size_t kFileNameCapacity = 65536;

// Returns everything before the last backslash or slash, so "C:\data\a.fa" gives "C:\data"; a bare
// name gives an empty string, which TFileChoice passes on as no initial folder.
std::wstring FolderOf(const std::wstring& file) {
    const std::size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash);
}

// A dialog's filter: each description and its patterns ended by a NUL, then the string's
// own. "*" alone is every file, which Windows writes "*.*".
template <std::size_t count>
std::wstring Filter(const dotplot::DialogFilter (&filters)[count]) {
    // Each pair adds its own NULs. The list's closing NUL is the one c_str() puts after the
    // string's end, which gives the double NUL the dialog needs. For example, {"FASTA", "*.fa"}
    // becomes "FASTA\0*.fa\0" plus that terminator.
    std::wstring filter;
    for (const dotplot::DialogFilter& entry : filters) {
        filter += WideFromUtf8(entry.description);
        filter += L'\0';
        filter += std::string_view(entry.patterns) == "*" ? L"*.*" : WideFromUtf8(entry.patterns);
        filter += L'\0';
    }
    return filter;
}

// One showing of the open or save dialog. `filter` holds "description\0pattern\0" pairs.
struct TFileChoice {
    // The strings and buffer below are owned here because `settings` points into them, so a
    // TFileChoice is used where it was built and kept alive until the dialog returns.
    std::wstring filter;
    std::wstring title;
    std::wstring folder;
    // The buffer starts all NULs, so whatever the dialog writes is followed by the double NUL that
    // Chosen() stops at.
    std::vector<wchar_t> names = std::vector<wchar_t>(kFileNameCapacity, L'\0');
    OPENFILENAMEW settings{};

    TFileChoice(HWND owner, std::wstring filter_pairs, std::wstring dialog_title,
                std::wstring initial_folder, DWORD flags)
        : filter(std::move(filter_pairs)),
          title(std::move(dialog_title)),
          folder(std::move(initial_folder)) {
        settings.lStructSize = sizeof settings;
        settings.hwndOwner = owner;
        settings.lpstrFilter = filter.c_str();
        // The dialog counts filters from 1, so this preselects the first pair; after a save it
        // holds the user's choice, still counted from 1.
        settings.nFilterIndex = 1;
        settings.lpstrFile = names.data();
        settings.nMaxFile = static_cast<DWORD>(names.size());
        settings.lpstrTitle = title.c_str();
        // An empty folder, as before any file was chosen, leaves the starting folder to Windows.
        settings.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
        // OFN_NOCHANGEDIR keeps the process's current directory unchanged; the folder to reopen is
        // remembered by the caller in last_folder_ instead.
        settings.Flags =
            OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR | flags;
    }

    // The names chosen: one full name, or for a multiple choice the folder followed by the
    // names in it.
    [[nodiscard]] std::vector<std::wstring> Chosen() const {
        // Walks the NUL-separated strings until an empty one. For example, "C:\d\0a.fa\0b.fa\0\0"
        // gives three parts and the result "C:\d\a.fa" and "C:\d\b.fa"; a single choice is one
        // full name and is returned as is.
        std::vector<std::wstring> parts;
        for (const wchar_t* part = names.data(); *part != L'\0'; part += std::wcslen(part) + 1)
            parts.emplace_back(part);
        if (parts.size() <= 1) return parts;
        std::vector<std::wstring> files;
        for (std::size_t index = 1; index < parts.size(); ++index)
            files.push_back(parts[0] + L"\\" + parts[index]);
        return files;
    }
};

// Filled by ChooseGoTo and handed to GoToProc through the dialog's lParam; the lengths and record
// lists feed ParseGoTo, and `answer` carries the parsed target back after the dialog closes.
struct TGoToState {
    std::uint64_t length1 = 0;
    std::uint64_t length2 = 0;
    const std::vector<dotplot::RecordSpan>* records1 = nullptr;
    const std::vector<dotplot::RecordSpan>* records2 = nullptr;
    std::optional<dotplot::GoToTarget> answer;
};

constexpr int kP1Edit = 101;
constexpr int kP2Edit = 102;

// Sizes the buffer from the text length plus room for the NUL, then trims it to the count
// GetWindowTextW actually copied.
std::wstring ItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

INT_PTR CALLBACK GoToProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state pointer lives in the dialog's DWLP_USER slot, set at WM_INITDIALOG, so every later
    // message finds it there.
    auto* state = reinterpret_cast<TGoToState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // The fields tell of their first text while they are made, before WM_INITDIALOG.
    if (state == nullptr && message != WM_INITDIALOG) return FALSE;
    // `state` is captured by reference, so a lambda called after WM_INITDIALOG below reassigns it
    // sees the pointer just stored rather than the null read above.
    const auto target = [dialog, &state] {
        return dotplot::ParseGoTo(Utf8FromWide(ItemText(dialog, kP1Edit)),
                                  Utf8FromWide(ItemText(dialog, kP2Edit)), state->length1,
                                  state->length2, *state->records1, *state->records2);
    };
    // Enables OK only while both fields parse into a target; called on every edit change and once
    // at start, so the button never offers an unparseable entry.
    const auto check = [dialog, &target] {
        EnableWindow(GetDlgItem(dialog, IDOK), target().has_value());
    };
    switch (message) {
        case WM_INITDIALOG: {
            state = reinterpret_cast<TGoToState*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            const std::wstring range1 = WideFromUtf8(dotplot::GoToPlaceholder(state->length1));
            const std::wstring range2 = WideFromUtf8(dotplot::GoToPlaceholder(state->length2));
            // With TRUE the grey range hint stays visible even while the empty field has focus.
            SendDlgItemMessageW(dialog, kP1Edit, EM_SETCUEBANNER, TRUE,
                                reinterpret_cast<LPARAM>(range1.c_str()));
            SendDlgItemMessageW(dialog, kP2Edit, EM_SETCUEBANNER, TRUE,
                                reinterpret_cast<LPARAM>(range2.c_str()));
            check();
            return TRUE;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == EN_CHANGE) {
                check();
            } else if (LOWORD(wParam) == IDOK) {
                // OK parses the fields once more; if that yields nothing the dialog stays open and
                // `answer` stays empty.
                state->answer = target();
                if (state->answer) EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// A dialog template in memory: the header, then each item on a 32-bit boundary.
class TDialogTemplate {
  public:
    // Writes the header, then the menu, class, title, point size and font name that DS_SHELLFONT
    // requires in that order; items are appended after this and counted in cdit.
    TDialogTemplate(const wchar_t* title, short width, short height) {
        DLGTEMPLATE header{};
        header.style =
            DS_MODALFRAME | DS_SHELLFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        header.cx = width;
        header.cy = height;
        Append(&header, sizeof header);
        AppendWord(0);  // no menu
        AppendWord(0);  // the dialog class
        AppendText(title);
        AppendWord(8);
        AppendText(L"MS Shell Dlg");
    }

    // `kind`: 0x0080 button, 0x0081 edit, 0x0082 static.
    void Add(WORD kind, const wchar_t* text, int id, DWORD style, short x, short y, short width,
             short height, DWORD ex_style = 0) {
        // 0xFFFF followed by `kind` names a predefined window class by its ordinal rather than by
        // a string.
        AddItem(style, ex_style, x, y, width, height, id);
        AppendWord(0xFFFF);
        AppendWord(kind);
        AppendText(text);
        AppendWord(0);  // no creation data
    }

    // A control of a window class named by its name (a common control's).
    void AddOfClass(const wchar_t* window_class, int id, DWORD style, short x, short y, short width,
                    short height, DWORD ex_style = 0) {
        // Here the class is spelled out as a string, followed by an empty window title.
        AddItem(style, ex_style, x, y, width, height, id);
        AppendText(window_class);
        AppendText(L"");
        AppendWord(0);  // no creation data
    }

    // The pointer is taken from the vector's storage, which each Add may reallocate, so it is
    // fetched only after the last item is added.
    [[nodiscard]] const DLGTEMPLATE* Get() const {
        return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data());
    }

  private:
    void AddItem(DWORD style, DWORD ex_style, short x, short y, short width, short height, int id) {
        while (bytes_.size() % 4 != 0) bytes_.push_back(0);
        DLGITEMTEMPLATE item{};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.dwExtendedStyle = ex_style;
        item.x = x;
        item.y = y;
        item.cx = width;
        item.cy = height;
        // Labels pass -1, which becomes 0xFFFF here.
        item.id = static_cast<WORD>(id);
        Append(&item, sizeof item);
        // The header sits at the vector's start, so its item count is bumped in place for each
        // item added.
        ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
    }
    void Append(const void* data, std::size_t size) {
        const auto* first = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), first, first + size);
    }
    void AppendWord(WORD word) { Append(&word, sizeof word); }
    void AppendText(const wchar_t* text) {
        Append(text, (std::wcslen(text) + 1) * sizeof(wchar_t));
    }

    // DWORD elements keep the template itself on a 32-bit boundary.
    std::vector<unsigned char> bytes_;
};

// Filled by ChooseRecord; `rows` is the full list the filter narrows, and `answer` returns the
// chosen row's record number, not its position in the shown list.
struct TRecordState {
    const std::vector<dotplot::RecordRow>* rows = nullptr;
    std::optional<std::size_t> answer;
};

constexpr int kRecordFilterEdit = 201;
constexpr int kRecordList = 202;

// The list's rows for what the filter holds, the first selected; OK only with a row.
void FillRecordList(HWND dialog, const TRecordState& state) {
    HWND list = GetDlgItem(dialog, kRecordList);
    // Redrawing is held off while the list is emptied and refilled, then turned back on and the
    // whole list repainted at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    int index = 0;
    for (const dotplot::RecordRow& row : dotplot::FilterRecordRows(
             *state.rows, Utf8FromWide(ItemText(dialog, kRecordFilterEdit)))) {
        std::wstring name = WideFromUtf8(row.name);
        std::wstring length = std::to_wstring(row.length);
        std::wstring description = WideFromUtf8(row.description);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = index;
        item.pszText = name.data();
        // The record number rides in lParam, so a selection maps back to the right record however
        // the filter has narrowed or reordered the rows.
        item.lParam = static_cast<LPARAM>(row.number);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // The name went in with the item; the length and description fill subitem columns 1 and 2
        // of the same row.
        for (auto [column, text] : {std::pair{1, &length}, std::pair{2, &description}}) {
            LVITEMW cell{};
            cell.iSubItem = column;
            cell.pszText = text->data();
            SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&cell));
        }
        ++index;
    }
    if (index > 0) {
        LVITEMW selected{};
        selected.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        selected.state = LVIS_SELECTED | LVIS_FOCUSED;
        // wParam 0 targets the first row, so Enter or OK takes the best remaining match without a
        // click.
        SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    // With no matching rows OK is disabled, so the dialog cannot end with an empty answer from a
    // filtered-out list.
    EnableWindow(GetDlgItem(dialog, IDOK), index > 0);
}

// The record number of the row selected, or nothing.
std::optional<std::size_t> SelectedRecord(HWND dialog) {
    HWND list = GetDlgItem(dialog, kRecordList);
    // Starting from -1 searches from the top for the first selected row; the single-selection
    // style means there is at most one.
    const auto index = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (index < 0) return std::nullopt;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return std::nullopt;
    return static_cast<std::size_t>(item.lParam);
}

// Follows GoToProc's pattern: the state is set at WM_INITDIALOG and the filter edit refills the
// list on each change.
INT_PTR CALLBACK RecordProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<TRecordState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (state == nullptr && message != WM_INITDIALOG) return FALSE;
    switch (message) {
        case WM_INITDIALOG: {
            state = reinterpret_cast<TRecordState*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            const std::wstring placeholder = WideFromUtf8(dotplot::kRecordFilterPlaceholder);
            SendDlgItemMessageW(dialog, kRecordFilterEdit, EM_SETCUEBANNER, TRUE,
                                reinterpret_cast<LPARAM>(placeholder.c_str()));
            HWND list = GetDlgItem(dialog, kRecordList);
            // Full-row selection lets a click anywhere on a row pick it; double buffering keeps
            // refills from flickering.
            SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                         LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
            int column = 0;
            for (auto [title, width, format] :
                 {std::tuple{dotplot::kRecordNameColumn, 150, LVCFMT_LEFT},
                  std::tuple{dotplot::kRecordLengthColumn, 70, LVCFMT_RIGHT},
                  std::tuple{dotplot::kRecordDescriptionColumn, 340, LVCFMT_LEFT}}) {
                std::wstring text = WideFromUtf8(title);
                LVCOLUMNW entry{};
                entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
                entry.fmt = format;
                entry.cx = width;
                entry.pszText = text.data();
                entry.iSubItem = column;
                SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                             reinterpret_cast<LPARAM>(&entry));
                ++column;
            }
            FillRecordList(dialog, *state);
            return TRUE;  // the filter, first in the tab order, takes the keys
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom != kRecordList) return FALSE;
            if (header->code == LVN_ITEMACTIVATE) {
                // Double-clicking or pressing Enter on a row is routed through the OK path, so
                // both ways end the dialog the same way.
                PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            } else if (header->code == LVN_ITEMCHANGED) {
                // Keeps OK in step with whether any row is still selected after each selection
                // change.
                EnableWindow(GetDlgItem(dialog, IDOK), SelectedRecord(dialog).has_value());
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == kRecordFilterEdit && HIWORD(wParam) == EN_CHANGE) {
                FillRecordList(dialog, *state);
            } else if (LOWORD(wParam) == IDOK) {
                state->answer = SelectedRecord(dialog);
                if (state->answer) EndDialog(dialog, IDOK);
            } else if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
            }
            return TRUE;
        default:
            return FALSE;
    }
}

// Puts `bytes` on the clipboard as `format`.
void PutOnClipboard(HWND owner, UINT format, const void* bytes, std::size_t size) {
    if (!OpenClipboard(owner)) return;
    // Emptying the clipboard also makes `owner` its owner. If a later step fails, the clipboard is
    // left empty rather than holding the old contents.
    EmptyClipboard();
    // The clipboard takes only movable global memory, which is locked just for the copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory != nullptr) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, bytes, size);
            GlobalUnlock(memory);
            // Once set, the clipboard owns the memory.
            if (SetClipboardData(format, memory) == nullptr) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

}  // namespace

// Builds a CF_DIB block: a BITMAPINFOHEADER followed by 32-bit pixels. For a 3×2 picture that is
// 24 pixel bytes after the header, and no row padding is needed since each row is a multiple of 4
// bytes.
std::string PictureAsDib(const dotplot::RgbImage& picture) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(picture.width);
    header.biHeight = static_cast<LONG>(picture.height);  // bottom row first
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    const std::size_t pixels = std::size_t{picture.width} * picture.height;
    header.biSizeImage = static_cast<DWORD>(pixels * 4);
    std::string dib(sizeof header + pixels * 4, '\0');
    std::memcpy(dib.data(), &header, sizeof header);
    char* row = dib.data() + sizeof header;
    // A positive height means bottom-up rows, so y counts down from height-1 to 0; with height 0
    // the loop body never runs.
    for (std::uint32_t y = picture.height; y-- > 0;) {
        for (std::uint32_t x = 0; x < picture.width; ++x) {
            const dotplot::Rgb pixel = picture.At(x, y);
            *row++ = static_cast<char>(pixel.blue);
            *row++ = static_cast<char>(pixel.green);
            *row++ = static_cast<char>(pixel.red);
            *row++ = 0;
        }
    }
    return dib;
}

std::optional<std::wstring> TWin32PlotDialogs::ChooseFileToOpen(HWND owner) {
    TFileChoice choice(owner, Filter(dotplot::kOpenFilters),
                       WideFromUtf8(dotplot::kOpenDialogTitle), last_folder_, OFN_FILEMUSTEXIST);
    // Cancelling or a dialog error returns nothing and leaves last_folder_ as it was.
    if (!GetOpenFileNameW(&choice.settings)) return std::nullopt;
    std::vector<std::wstring> chosen = choice.Chosen();
    if (chosen.empty()) return std::nullopt;
    last_folder_ = FolderOf(chosen.front());
    return chosen.front();
}

std::optional<std::wstring> TWin32PlotDialogs::ChooseAnnotationFile(HWND owner) {
    TFileChoice choice(owner, Filter(dotplot::kAnnotationFilters),
                       WideFromUtf8(dotplot::kAnnotationsDialogTitle), last_folder_,
                       OFN_FILEMUSTEXIST);
    if (!GetOpenFileNameW(&choice.settings)) return std::nullopt;
    std::vector<std::wstring> chosen = choice.Chosen();
    if (chosen.empty()) return std::nullopt;
    last_folder_ = FolderOf(chosen.front());
    return chosen.front();
}

std::optional<std::wstring> TWin32PlotDialogs::ChooseExportFile(HWND owner) {
    TFileChoice choice(owner, Filter(dotplot::kExportFilters),
                       WideFromUtf8(dotplot::kExportDialogTitle), last_folder_,
                       OFN_OVERWRITEPROMPT);
    // OFN_OVERWRITEPROMPT has the dialog itself ask before an existing file is replaced.
    if (!GetSaveFileNameW(&choice.settings)) return std::nullopt;
    std::vector<std::wstring> chosen = choice.Chosen();
    if (chosen.empty()) return std::nullopt;
    // A name typed without a known extension gets the one of the chosen filter.
    const std::wstring name =
        dotplot::ExportFileName(chosen.front(), choice.settings.nFilterIndex - 1).wstring();
    last_folder_ = FolderOf(name);
    return name;
}

std::optional<std::pair<std::wstring, std::wstring>> TWin32PlotDialogs::ChooseSequenceFiles(
    HWND owner, const std::wstring& title) {
    const std::wstring filter = Filter(dotplot::kSequenceFilters);
    const std::string purpose = Utf8FromWide(title);
    // Both at once, or the first and then the second in a dialog of its own.
    TFileChoice first(owner, filter, WideFromUtf8(dotplot::BothSequencesDialogTitle(purpose)),
                      last_folder_, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
    // Multi-select returns either one name or several. Choosing one opens a second dialog for the
    // other, and cancelling either dialog cancels the whole choice.
    if (!GetOpenFileNameW(&first.settings)) return std::nullopt;
    std::vector<std::wstring> names = first.Chosen();
    if (names.empty()) return std::nullopt;
    last_folder_ = FolderOf(names.front());
    if (names.size() == 1) {
        TFileChoice second(owner, filter, WideFromUtf8(dotplot::SecondSequenceDialogTitle(purpose)),
                           last_folder_, OFN_FILEMUSTEXIST);
        if (!GetOpenFileNameW(&second.settings)) return std::nullopt;
        std::vector<std::wstring> more = second.Chosen();
        if (more.empty()) return std::nullopt;
        names.push_back(more.front());
    }
    // Only exactly two names pass. Picking three at once, for example, shows
    // WrongSequenceCountText(3) and returns nothing.
    if (names.size() != 2) {
        ShowError(owner, WideFromUtf8(dotplot::WrongSequenceCountText(names.size())));
        return std::nullopt;
    }
    return std::make_pair(names[0], names[1]);
}

std::optional<dotplot::GoToTarget> TWin32PlotDialogs::ChooseGoTo(
    HWND owner, std::uint64_t length1, std::uint64_t length2,
    const std::vector<dotplot::RecordSpan>& records1,
    const std::vector<dotplot::RecordSpan>& records2) {
    const std::wstring title = WideFromUtf8(dotplot::kGoToTitle);
    // Alt and the position's digit reach its field: "p&1 (chain 1):".
    const auto label = [](const char* text) {
        std::wstring wide = WideFromUtf8(text);
        wide.insert(1, 1, L'&');
        return wide;
    };
    const std::wstring p1_label = label(dotplot::kGoToP1Label);
    const std::wstring p2_label = label(dotplot::kGoToP2Label);
    const std::wstring note = WideFromUtf8(dotplot::kGoToNote);
    const std::wstring cancel = WideFromUtf8(dotplot::kCancelText);
    TDialogTemplate dialog(title.c_str(), 186, 82);
    constexpr WORD kButton = 0x0080;
    constexpr WORD kEdit = 0x0081;
    constexpr WORD kStatic = 0x0082;
    // Each label comes just before its edit in the template, so its Alt mnemonic moves focus to
    // the next tab stop, which is that edit.
    dialog.Add(kStatic, p1_label.c_str(), -1, SS_LEFT, 7, 9, 62, 8);
    dialog.Add(kEdit, L"", kP1Edit, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 72, 7, 107, 12);
    dialog.Add(kStatic, p2_label.c_str(), -1, SS_LEFT, 7, 27, 62, 8);
    dialog.Add(kEdit, L"", kP2Edit, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 72, 25, 107, 12);
    dialog.Add(kStatic, note.c_str(), -1, SS_LEFT, 7, 44, 172, 8);
    dialog.Add(kButton, L"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 75, 61, 50, 14);
    dialog.Add(kButton, cancel.c_str(), IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 129, 61, 50, 14);
    // The state lives on this stack frame for the whole modal call, which is as long as GoToProc
    // reads it through DWLP_USER.
    TGoToState state{length1, length2, &records1, &records2, {}};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner,
                                                   GoToProc, reinterpret_cast<LPARAM>(&state));
    // Cancel, closing the window, or a failure to create the dialog all return something other
    // than IDOK and give no target.
    if (result != IDOK) return std::nullopt;
    return state.answer;
}

std::optional<std::size_t> TWin32PlotDialogs::ChooseRecord(
    HWND owner, const std::wstring& title, const std::vector<dotplot::RecordRow>& rows) {
    // The list's window class, registered here too for a caller without the main window.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const std::wstring cancel = WideFromUtf8(dotplot::kCancelText);
    TDialogTemplate dialog(title.c_str(), 330, 212);
    constexpr WORD kButton = 0x0080;
    constexpr WORD kEdit = 0x0081;
    dialog.Add(kEdit, L"", kRecordFilterEdit, WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 7, 7, 316,
               12);
    // The list view is named by class string, so its class must already be registered when the
    // dialog is created, which is why InitCommonControlsEx runs first.
    dialog.AddOfClass(WC_LISTVIEWW, kRecordList,
                      WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 7,
                      24, 316, 160);
    dialog.Add(kButton, L"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 219, 191, 50, 14);
    dialog.Add(kButton, cancel.c_str(), IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 273, 191, 50, 14);
    TRecordState state{&rows, {}};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner,
                                                   RecordProc, reinterpret_cast<LPARAM>(&state));
    if (result != IDOK) return std::nullopt;
    return state.answer;
}

void TWin32PlotDialogs::ShowError(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), WideFromUtf8(dotplot::kViewerTitle).c_str(),
                MB_OK | MB_ICONERROR);
}

void TWin32PlotDialogs::ShowAbout(HWND owner, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), WideFromUtf8(dotplot::kAboutTitle).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

void TWin32PlotDialogs::CopyText(HWND owner, const std::wstring& text) {
    // The byte count includes the terminating NUL that CF_UNICODETEXT expects.
    PutOnClipboard(owner, CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

void TWin32PlotDialogs::CopyPicture(HWND owner, const dotplot::RgbImage& picture) {
    // The DIB string stays alive across the call because PutOnClipboard copies its bytes into
    // clipboard memory.
    const std::string dib = PictureAsDib(picture);
    PutOnClipboard(owner, CF_DIB, dib.data(), dib.size());
}
