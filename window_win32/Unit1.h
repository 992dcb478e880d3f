// SPDX-License-Identifier: MIT
// The program's one window on the Win32 API: three file-name fields with their Browse
// buttons, the symbol list with its editing controls, and the start button, all placed
// from the shared layout table.
#pragma once

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "Win32UserDialogs.h"
#include "form/layout.h"
#include "form/window_steps.h"
#include "win32_handles.h"
#include "window_procedure.h"

// The child-window ID of a control: its row in the layout table, well above IDOK and
// IDCANCEL, which the dialog keyboard handling sends for Enter and Escape.
int ControlId(form::TControl control);

// Whether closing the window also ends the thread's message loop, as the program's main
// window does.
enum class TOnDestroy { KeepMessageLoop, EndMessageLoop };

// What the buttons do is form::TWindowSteps'; this gives it the system's controls.
class TForm1 final : private form::TWindowControls<std::wstring> {
  public:
    // `applicationTitle` captions the boxes that report a failed file operation. The window
    // is created hidden; Show() puts it on screen with the focus on its first control.
    TForm1(TUserDialogs& dialogs, std::wstring applicationTitle,
           TOnDestroy onDestroy = TOnDestroy::KeepMessageLoop);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Null once the window has been closed.
    HWND Handle() const { return handle_; }
    void Show(int showCommand = SW_SHOWNORMAL);

    void Button1Click();  // choose the first chain file, propose the coordinate file
    void Button2Click();  // choose the second chain file
    void Button3Click();  // choose the coordinate file
    void Button4Click();  // run the conversion and show its outcome
    void Button5Click();  // append the symbol typed into Edit4
    void Button6Click();  // remove the marked symbols

  private:
    friend struct TWindowProcedure<TForm1>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // What no handler caught, shown to the user.
    void ShowFailure(const std::exception& failure);
    void CreateControls();
    HWND CreateControl(const form::TControlLayout& layout);
    // Where a control goes at the window's density, a label widened to its text in `font`.
    form::TBounds ControlBounds(const form::TControlLayout& layout, HFONT font) const;
    // Lays the window out anew for `dpi`: fonts, every control, the frame's size; the frame's
    // top-left corner goes where the system suggests.
    void ApplyDpi(int dpi, const RECT& suggestedFrame);
    // Moves the window's frame to `frame`, sized so that the client area is the table's at
    // the window's density.
    void PlaceFrame(const RECT& frame);
    HWND* Component(form::TControl control);
    void Command(int id, int code);
    void KeepSymbolFieldToOneByte();
    void TakeDroppedFile(HDROP drop);
    bool IsButton(HWND control) const;

    // form::TWindowControls
    void SetFieldText(form::TNameField field, const std::wstring& text) override;
    [[nodiscard]] std::wstring FieldText(form::TNameField field) const override;
    [[nodiscard]] std::vector<std::string> Symbols() const override;
    [[nodiscard]] bool SymbolTyped() const override;
    void AppendTypedSymbol() override;
    [[nodiscard]] std::vector<bool> MarkedSymbols() const override;
    void DeleteSymbol(std::size_t row) override;
    void UnmarkSymbols() override;
    void ShowOutcome(const form::TOutcomeBox& box) override;
    [[nodiscard]] HWND Field(form::TNameField field) const;

    // The components. The controls are child windows, destroyed with the window.
    HWND Button1 = nullptr;
    HWND Edit1 = nullptr;
    HWND Button2 = nullptr;
    HWND Edit2 = nullptr;
    HWND Button4 = nullptr;
    HWND Label1 = nullptr;
    HWND Label5 = nullptr;
    HWND Button3 = nullptr;
    HWND Edit3 = nullptr;
    HWND Panel1 = nullptr;
    HWND Panel2 = nullptr;
    HWND ListBox1 = nullptr;
    HWND Label2 = nullptr;
    HWND Edit4 = nullptr;
    HWND Button5 = nullptr;
    HWND Button6 = nullptr;
    HWND Label3 = nullptr;

    TUserDialogs& dialogs_;
    const std::wstring applicationTitle_;
    form::TWindowSteps<HWND, std::wstring> steps_;
    const TOnDestroy onDestroy_;
    TFont font_;
    TFont boldFont_;
    HWND handle_ = nullptr;
    int dpi_ = 96;                       // the density the window is laid out for
    HWND focusWhileInactive_ = nullptr;  // where the focus goes back when the window is active
    std::wstring acceptedSymbolText_;    // what Edit4 held last with a one-byte code
};

// What the program's message loop does with each message: the window's dialog keyboard
// handling (Tab, Shift+Tab, Enter, Space, Escape) gets it first, everything else is
// translated and dispatched.
void DispatchWindowMessage(HWND window, MSG& message);

// Runs the thread's message loop until WM_QUIT and returns its exit code.
int RunMessageLoop(HWND window);
