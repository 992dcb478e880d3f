// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "conversion.h"
#include "dpi_scale.h"
#include "form/file_choice.h"
#include "form/label_width.h"
#include "form/outcome_box.h"
#include "form/screen_placement.h"
#include "form/symbol_list.h"
#include "form/wait_cursor.h"
#include "wide_text.h"
#include "window_text.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
// A dialog frame, which also keeps the icon out of the title bar.
constexpr DWORD kWindowExStyle = WS_EX_DLGMODALFRAME;
constexpr int kFirstControlId = 100;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// The program's icon, resource MAINICON, at the size of the given system metrics.
HICON LoadProgramIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), 0));
}

// The program's icon in the sizes WM_GETICON asks for, loaded once and kept for the life of
// the process. (Shared loading would hand out whichever size was loaded first.)
HICON ProgramIcon(WPARAM size) {
    static const HICON large = LoadProgramIcon(SM_CXICON, SM_CYICON);
    static const HICON small = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
    return size == ICON_BIG ? large : small;
}

void RegisterWindowClass(WNDPROC windowProc) {
    // The controls come from the common controls the program's manifest names (version 6,
    // the system's current look); this loads them and registers their classes.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = Instance();
    // No icon of the class's or the window's own: the title bar would show it, even under
    // the dialog frame. The taskbar and Alt+Tab ask with WM_GETICON, answered below.
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kWindowClass;
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw std::runtime_error("The window class cannot be registered");
    }
}

// The face the window's text is drawn in at `dpi`. At 96 dpi that is the table's face.
// "MS Sans Serif" is a bitmap face, which comes in a few sizes only: past them the text
// would stop growing with the layout. At any other density the text is drawn in its outline
// twin "Microsoft Sans Serif", made to the same widths, which every Windows has. (Wine has
// only the bitmap face, whose text stops growing past 150 %; it still fits.)
std::wstring FontFace(int dpi) {
    static const bool hasOutlineTwin = HasFontFamily(kOutlineFontFace);
    if (dpi != kLayoutDpi && hasOutlineTwin) return kOutlineFontFace;
    return WideFromUtf8(form::kWindow.fontFace);
}

TFont MakeFont(bool bold, int dpi) {
    const std::wstring face = FontFace(dpi);
    return TFont(CreateFontW(-ScaledToDpi(form::kWindow.fontPixelHeight, dpi), 0, 0, 0,
                             bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
}

// SetCursor's cursor stays until a WM_SETCURSOR puts the class's arrow back, and no message
// is handled during a run.
struct TWin32Cursor {
    static HCURSOR ShowWait() { return SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }
    static void Restore(HCURSOR replaced) { SetCursor(replaced); }
};

// The window's frame at its designed place, moved onto the work area (the screen less the
// task bar) of the monitor that holds that place, as far as needed to be wholly visible there.
RECT PlaceOnWorkArea(const RECT& designedFrame) {
    const form::TBounds designed{designedFrame.left, designedFrame.top,
                                 designedFrame.right - designedFrame.left,
                                 designedFrame.bottom - designedFrame.top};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR nearest =
        MonitorFromPoint(POINT{designed.left, designed.top}, MONITOR_DEFAULTTONEAREST);
    if (nearest == nullptr || !GetMonitorInfoW(nearest, &monitor)) return designedFrame;
    const RECT& work = monitor.rcWork;
    const form::TScreenPosition place = form::PlaceOnScreen(
        designed, {work.left, work.top, work.right - work.left, work.bottom - work.top});
    return {place.left, place.top, place.left + designed.width, place.top + designed.height};
}

// The keys and clicks that queued up while a run held the thread were meant for a window that
// could not answer. Left in the queue they would reach the outcome box, and Escape, Enter or
// Space would close it before it was seen.
void DropQueuedInput() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageW(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

// The window's frame on the screen for a client area of the table's size at `dpi`, its
// top-left corner at `left`, `top`.
RECT FrameAt(int dpi, int left, int top) {
    RECT frame{0, 0, ScaledToDpi(form::kWindow.clientWidth, dpi),
               ScaledToDpi(form::kWindow.clientHeight, dpi)};
    AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, static_cast<UINT>(dpi));
    return {left, top, left + frame.right - frame.left, top + frame.bottom - frame.top};
}

}  // namespace

int ControlId(form::TControl control) { return kFirstControlId + static_cast<int>(control); }

TForm1::TForm1(TUserDialogs& dialogs, std::wstring applicationTitle, TOnDestroy onDestroy)
    : dialogs_(dialogs),
      applicationTitle_(std::move(applicationTitle)),
      steps_(dialogs, *this, Utf8FromWide(applicationTitle_)),
      onDestroy_(onDestroy) {
    RegisterWindowClass(&TWindowProcedure<TForm1>::Procedure);
    const RECT frame = FrameAt(kLayoutDpi, form::kWindow.left, form::kWindow.top);
    const std::wstring caption = WideFromUtf8(form::kWindow.caption);
    // WM_NCCREATE ties the handle to this object; the controls are made in WM_CREATE, at the
    // density of the screen the window opens on.
    CreateWindowExW(kWindowExStyle, kWindowClass, caption.c_str(), kWindowStyle, frame.left,
                    frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                    Instance(), this);
    if (handle_ == nullptr) throw std::runtime_error("The window cannot be created");
    // The table's place is scaled with its sizes, so the window opens where it would at 96 dpi,
    // relative to the screen; then it moves onto the work area where that place is off it.
    const RECT designed = dpi_ == kLayoutDpi ? frame
                                             : FrameAt(dpi_, ScaledToDpi(form::kWindow.left, dpi_),
                                                       ScaledToDpi(form::kWindow.top, dpi_));
    const RECT placed = PlaceOnWorkArea(designed);
    if (dpi_ != kLayoutDpi || placed.left != frame.left || placed.top != frame.top)
        PlaceFrame(placed);
    // Files dropped from Explorer arrive at the window, which hands them to the field below.
    DragAcceptFiles(handle_, TRUE);
    focusWhileInactive_ = Button1;
}

TForm1::~TForm1() {
    if (handle_ != nullptr) DestroyWindow(handle_);
}

void TForm1::Show(int showCommand) {
    ShowWindow(handle_, showCommand);
    UpdateWindow(handle_);
    SetForegroundWindow(handle_);
    SetFocus(focusWhileInactive_);
}

HWND* TForm1::Component(form::TControl control) {
    using form::TControl;
    switch (control) {
        case TControl::Label1:
            return &Label1;
        case TControl::Label5:
            return &Label5;
        case TControl::Edit1:
            return &Edit1;
        case TControl::Button1:
            return &Button1;
        case TControl::Edit2:
            return &Edit2;
        case TControl::Button2:
            return &Button2;
        case TControl::Edit3:
            return &Edit3;
        case TControl::Button3:
            return &Button3;
        case TControl::Panel1:
            return &Panel1;
        case TControl::Label2:
            return &Label2;
        case TControl::Label3:
            return &Label3;
        case TControl::ListBox1:
            return &ListBox1;
        case TControl::Edit4:
            return &Edit4;
        case TControl::Button5:
            return &Button5;
        case TControl::Button6:
            return &Button6;
        case TControl::Panel2:
            return &Panel2;
        case TControl::Button4:
            return &Button4;
    }
    return nullptr;
}

void TForm1::CreateControls() {
    // Tab and Shift+Tab follow the order in which the controls are made, so the ones that
    // take the focus come first, in the layout's focus order.
    const std::vector<form::TControl> focusOrder = form::FocusOrder();
    for (const form::TControl control : focusOrder) {
        *Component(control) = CreateControl(form::Layout(control));
    }
    for (const form::TControlLayout& layout : form::Controls()) {
        if (std::ranges::find(focusOrder, layout.control) == focusOrder.end()) {
            *Component(layout.control) = CreateControl(layout);
        }
    }
    for (const char symbol : form::kDefaultSymbols) {
        const auto row = SendMessageW(ListBox1, LB_ADDSTRING, 0,
                                      reinterpret_cast<LPARAM>(SymbolText(symbol).c_str()));
        SendMessageW(ListBox1, LB_SETITEMDATA, static_cast<WPARAM>(row),
                     static_cast<LPARAM>(static_cast<unsigned char>(symbol)));
    }
}

HWND TForm1::CreateControl(const form::TControlLayout& layout) {
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (layout.kind) {
        case form::TControlKind::Label:
            style |= SS_LEFT | SS_NOPREFIX;
            break;
        case form::TControlKind::Panel:
            // Drawn as a raised line in WM_DRAWITEM.
            style |= SS_OWNERDRAW;
            break;
        case form::TControlKind::Edit:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
            exStyle |= WS_EX_CLIENTEDGE;
            // Takes effect only where the system reads right to left.
            if (layout.rightToLeftReading) exStyle |= WS_EX_RTLREADING;
            break;
        case form::TControlKind::Button:
            windowClass = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        case form::TControlKind::ListBox:
            windowClass = L"LISTBOX";
            style |= WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
            if (layout.extendedSelection) style |= LBS_EXTENDEDSEL;
            if (layout.sorted) style |= LBS_SORT;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
    }
    const std::wstring text = WideFromUtf8(layout.text);
    const HFONT font = layout.bold ? boldFont_.get() : font_.get();
    const form::TBounds bounds = ControlBounds(layout, font);
    HWND control =
        CreateWindowExW(exStyle, windowClass, text.c_str(), style, bounds.left, bounds.top,
                        bounds.width, bounds.height, handle_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(layout.control))),
                        Instance(), nullptr);
    if (control == nullptr) throw std::runtime_error("A control cannot be created");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (layout.kind == form::TControlKind::Edit) {
        // No limit of the table's (0) becomes the edit's largest, so that any name fits.
        SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(layout.maxLength), 0);
    }
    if (layout.itemHeight > 0) {
        SendMessageW(control, LB_SETITEMHEIGHT, 0,
                     static_cast<LPARAM>(ScaledToDpi(layout.itemHeight, dpi_)));
    }
    return control;
}

void TForm1::PlaceFrame(const RECT& frame) {
    SetWindowPos(handle_, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame's own parts (title bar, borders) are drawn at another density than the
    // one computed for (Wine draws them at the system's), the client area comes out another
    // size: the frame grows or shrinks by the difference.
    RECT client{};
    GetClientRect(handle_, &client);
    const int extraWidth = ScaledToDpi(form::kWindow.clientWidth, dpi_) - client.right;
    const int extraHeight = ScaledToDpi(form::kWindow.clientHeight, dpi_) - client.bottom;
    if (extraWidth == 0 && extraHeight == 0) return;
    SetWindowPos(handle_, nullptr, 0, 0, frame.right - frame.left + extraWidth,
                 frame.bottom - frame.top + extraHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

form::TBounds TForm1::ControlBounds(const form::TControlLayout& layout, HFONT font) const {
    form::TBounds bounds = ScaledToDpi(layout.bounds, dpi_);
    if (layout.kind == form::TControlKind::Label) {
        // Labels grow to their text, as far as the window's right edge.
        bounds.width = form::LabelWidth(bounds, TextWidth(handle_, font, WideFromUtf8(layout.text)),
                                        ScaledToDpi(form::kWindow.clientWidth, dpi_));
    }
    return bounds;
}

void TForm1::ApplyDpi(int dpi, const RECT& suggestedFrame) {
    dpi_ = dpi;
    TFont font = MakeFont(false, dpi);
    TFont boldFont = MakeFont(true, dpi);
    for (const form::TControlLayout& layout : form::Controls()) {
        HWND control = *Component(layout.control);
        const HFONT controlFont = layout.bold ? boldFont.get() : font.get();
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont), FALSE);
        const form::TBounds bounds = ControlBounds(layout, controlFont);
        SetWindowPos(control, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (layout.itemHeight > 0) {
            SendMessageW(control, LB_SETITEMHEIGHT, 0,
                         static_cast<LPARAM>(ScaledToDpi(layout.itemHeight, dpi)));
        }
    }
    // The old fonts go only now that no control draws with them.
    font_ = std::move(font);
    boldFont_ = std::move(boldFont);
    // The system suggests where the frame goes; its size follows from the scaled table.
    PlaceFrame(FrameAt(dpi, suggestedFrame.left, suggestedFrame.top));
    RedrawWindow(handle_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

bool TForm1::IsButton(HWND control) const {
    return control != nullptr && (control == Button1 || control == Button2 || control == Button3 ||
                                  control == Button4 || control == Button5 || control == Button6);
}

// One that gets as far as the window procedure (out of memory, say) is reported like a failed
// file operation and the window carries on.
void TForm1::ShowFailure(const std::exception& failure) {
    MessageBoxW(handle_, WideFromUtf8(failure.what()).c_str(), applicationTitle_.c_str(),
                MB_OK | MB_ICONERROR);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            try {
                dpi_ = static_cast<int>(GetDpiForWindow(handle_));
                if (dpi_ <= 0) dpi_ = kLayoutDpi;
                font_ = MakeFont(false, dpi_);
                boldFont_ = MakeFont(true, dpi_);
                CreateControls();
            } catch (const std::exception&) {
                return -1;
            }
            return 0;
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case DM_GETDEFID: {
            // No button is the default: Enter presses the focused button, as Space does,
            // and nothing while an edit field or the list has the focus.
            HWND focus = GetFocus();
            if (!IsButton(focus)) return 0;
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        }
        case WM_ACTIVATE:
            // The focus goes back where it was when the window lost the activation, to a box
            // or a dialog, say; the default would put it on the window itself.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus != nullptr && IsChild(handle_, focus)) focusWhileInactive_ = focus;
            } else if (focusWhileInactive_ != nullptr) {
                SetFocus(focusWhileInactive_);
            }
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType != ODT_STATIC) break;
            RECT line = item->rcItem;
            DrawEdge(item->hDC, &line, BDR_RAISEDINNER, BF_RECT);
            return TRUE;
        }
        case WM_GETICON:
            // The taskbar button and Alt+Tab show the program's icon; the title bar draws
            // only an icon set on the window or its class, so the dialog frame keeps none.
            return reinterpret_cast<LRESULT>(ProgramIcon(wParam));
        case WM_GETDPISCALEDSIZE: {
            // The frame at the new density, exactly: the client area scales as the table does.
            const RECT frame = FrameAt(static_cast<int>(wParam), 0, 0);
            *reinterpret_cast<SIZE*>(lParam) = {frame.right, frame.bottom};
            return TRUE;
        }
        case WM_DPICHANGED:
            // Moved to a screen of another density, or the screen's scale changed.
            ApplyDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DROPFILES:
            TakeDroppedFile(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_DESTROY:
            if (onDestroy_ == TOnDestroy::EndMessageLoop) PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TForm1::Command(int id, int code) {
    // IDOK and IDCANCEL, sent for Enter outside a button and for Escape, do nothing.
    if (id == ControlId(form::TControl::Edit4) && code == EN_CHANGE) {
        KeepSymbolFieldToOneByte();
        return;
    }
    if (code != BN_CLICKED) return;
    using form::TControl;
    if (id == ControlId(TControl::Button1)) Button1Click();
    if (id == ControlId(TControl::Button2)) Button2Click();
    if (id == ControlId(TControl::Button3)) Button3Click();
    if (id == ControlId(TControl::Button4)) Button4Click();
    if (id == ControlId(TControl::Button5)) Button5Click();
    if (id == ControlId(TControl::Button6)) Button6Click();
}

// A symbol is one byte in the chain files: Edit4 takes only a character that has a one-byte
// code in the system's ANSI code page, however it gets there (typed, pasted, set).
void TForm1::KeepSymbolFieldToOneByte() {
    const std::wstring text = WindowText(Edit4);
    if (text.empty() || AnsiSymbol(text)) {
        acceptedSymbolText_ = text;
        return;
    }
    SetWindowTextW(Edit4, acceptedSymbolText_.c_str());
    const auto end = static_cast<LPARAM>(acceptedSymbolText_.size());
    SendMessageW(Edit4, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void TForm1::TakeDroppedFile(HDROP drop) {
    POINT at{};
    DragQueryPoint(drop, &at);
    HWND target = ChildWindowFromPointEx(handle_, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    const bool isNameField =
        target != nullptr && (target == Edit1 || target == Edit2 || target == Edit3);
    // Only one file at a time names a field.
    if (isNameField && DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        std::wstring path(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
        // Replacing through the edit's own selection keeps the drop undoable.
        SendMessageW(target, EM_SETSEL, 0, -1);
        SendMessageW(target, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    }
    DragFinish(drop);
}

void TForm1::Button1Click() { steps_.ChooseFirstChain(handle_); }

void TForm1::Button2Click() { steps_.ChooseSecondChain(handle_); }

void TForm1::Button3Click() { steps_.ChooseTarget(handle_); }

void TForm1::Button4Click() { steps_.Convert<TWin32Cursor>(); }

void TForm1::Button5Click() { steps_.AddSymbol(); }

void TForm1::Button6Click() { steps_.RemoveMarkedSymbols(); }

HWND TForm1::Field(form::TNameField field) const {
    switch (field) {
        case form::TNameField::FirstChain:
            return Edit1;
        case form::TNameField::SecondChain:
            return Edit2;
        case form::TNameField::Target:
            break;
    }
    return Edit3;
}

void TForm1::SetFieldText(form::TNameField field, const std::wstring& text) {
    SetWindowTextW(Field(field), text.c_str());
}

std::wstring TForm1::FieldText(form::TNameField field) const { return WindowText(Field(field)); }

std::vector<std::string> TForm1::Symbols() const {
    std::vector<std::string> symbols;
    const auto count = SendMessageW(ListBox1, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        const auto byte = SendMessageW(ListBox1, LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        symbols.emplace_back(1, static_cast<char>(static_cast<unsigned char>(byte)));
    }
    return symbols;
}

bool TForm1::SymbolTyped() const { return AnsiSymbol(WindowText(Edit4)).has_value(); }

void TForm1::AppendTypedSymbol() {
    const std::optional<char> symbol = AnsiSymbol(WindowText(Edit4));
    if (!symbol) return;
    const auto row = SendMessageW(ListBox1, LB_ADDSTRING, 0,
                                  reinterpret_cast<LPARAM>(SymbolText(*symbol).c_str()));
    SendMessageW(ListBox1, LB_SETITEMDATA, static_cast<WPARAM>(row),
                 static_cast<LPARAM>(static_cast<unsigned char>(*symbol)));
}

std::vector<bool> TForm1::MarkedSymbols() const {
    const auto count = SendMessageW(ListBox1, LB_GETCOUNT, 0, 0);
    std::vector<bool> marked;
    for (LRESULT row = 0; row < count; ++row) {
        marked.push_back(SendMessageW(ListBox1, LB_GETSEL, static_cast<WPARAM>(row), 0) > 0);
    }
    return marked;
}

void TForm1::DeleteSymbol(std::size_t row) { SendMessageW(ListBox1, LB_DELETESTRING, row, 0); }

void TForm1::UnmarkSymbols() { SendMessageW(ListBox1, LB_SETSEL, FALSE, -1); }

void TForm1::ShowOutcome(const form::TOutcomeBox& box) {
    // The run held the thread: what was typed and clicked meanwhile is not for the box.
    DropQueuedInput();
    HWND focus = GetFocus();
    dialogs_.ShowMessageBox(handle_, {box.icon, WideFromUtf8(box.caption), WideFromUtf8(box.text)});
    if (focus != nullptr && IsWindow(focus)) SetFocus(focus);
}

void DispatchWindowMessage(HWND window, MSG& message) {
    if (window != nullptr && IsDialogMessageW(window, &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop(HWND window) {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        DispatchWindowMessage(window, message);
    }
}
