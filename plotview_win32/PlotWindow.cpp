// SPDX-License-Identifier: MIT
#include "PlotWindow.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "diagonal_run.h"
#include "dpi_scale.h"
#include "picture_export.h"
#include "utf8_text.h"
#include "vexaron_version.h"
#include "viewer_command_line.h"
#include "viewer_input.h"
#include "viewer_texts.h"
#include "wide_text.h"
#include "window_text.h"

namespace {

// Window class shared by every plot window; RegisterWindowClass accepts it being registered
// already, so a second window can be made in the same process.
constexpr wchar_t kWindowClass[] = L"VexaronPlotWindow";
// Id of the one timer, which ShowMessage sets and WM_TIMER handles by clearing the temporary
// status message; setting it again with the same id restarts the countdown.
constexpr UINT_PTR kMessageTimer = 1;
// The window's size at 96 dpi, as the Qt viewer opens.
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 760;
// Lengths of the strip above the plot and of the status bar's busy part, at 96 dpi.
constexpr int kStripPadding = 4;
// The busy part is kProgressWidth + kCancelWidth + 3 * kStripPadding = 160 + 75 + 12 = 247 pixels
// at 96 dpi, scaled with ScaledToDpi, plus the size grip's width.
constexpr int kProgressWidth = 160;
constexpr int kCancelWidth = 75;
// Width of the minimum-run field at 96 dpi; the spin's arrows sit inside this width, at its right
// end.
constexpr int kRunFieldWidth = 70;
// Added to each status text's measured width, so a part is a little wider than its text.
constexpr int kStatusTextPadding = 16;

// Module handle of the running program, used to register the class, load its icons and create
// every control.
HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::wstring Wide(std::string_view utf8) { return WideFromUtf8(utf8); }

// Called on each window's construction; it also initialises the common-control classes that
// CreateControls and the dialogs use.
void RegisterWindowClass(WNDPROC procedure) {
    // The controls in the system's current look: the common controls of version 6, which the
    // program's manifest names.
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS |
                                          ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES};
    // Registers the bar, progress, up-down and list-view classes; without it the status bar,
    // progress bar and spin could not be created by class name.
    InitCommonControlsEx(&controls);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = Instance();
    // Both icons come from the program's MAINICON resource; LR_SHARED lets the system own them, so
    // they are never destroyed here.
    window_class.hIcon = static_cast<HICON>(
        LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    window_class.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A system colour used as a class brush must be given as its index plus one.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    window_class.lpszClassName = kWindowClass;
    // A second registration of the same class fails with ERROR_CLASS_ALREADY_EXISTS, which is
    // taken as success; any other failure ends construction.
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The window class cannot be registered");
}

// The system's font for messages and controls at `dpi`.
TFont MakeControlFont(int dpi) {
    // Takes the message font of the non-client metrics, as scaled for the given dpi.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                    static_cast<UINT>(dpi))) {
        // Falls back to the metrics at the system's dpi when the per-dpi query fails.
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    }
    return TFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

// A count in the user's way of writing numbers: "12,345", "12.345".
std::string LocaleCount(std::uint64_t count) {
    // Digits without separators; GetNumberFormatEx takes them as the number to format, e.g.
    // "12345" for 12345.
    const std::wstring digits = std::to_wstring(count);
    wchar_t decimal[8] = L".";
    wchar_t thousands[8] = L",";
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, decimal, 8);
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_STHOUSAND, thousands, 8);
    NUMBERFMTW format{};
    format.NumDigits = 0;
    // Without it the count 0 comes back as no digit at all, its one digit taken for a
    // leading zero.
    format.LeadingZero = 1;
    // Groups of three digits, so 12345 becomes "12" separator "345"; the largest 64-bit count has
    // 20 digits and so at most 6 separators.
    format.Grouping = 3;
    format.lpDecimalSep = decimal;
    format.lpThousandSep = thousands;
    wchar_t formatted[64] = {};
    // A failed or empty result falls back to the plain digits, e.g. "12345", with no separators.
    if (GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, digits.c_str(), &format, formatted, 64) ==
            0 ||
        formatted[0] == L'\0')
        return std::to_string(count);
    return Utf8FromWide(formatted);
}

// Where the legend's switch is kept between runs.
constexpr wchar_t kSettingsKey[] = L"Software\\Vexaron\\vexaron-plot";
// Value names under kSettingsKey, one DWORD each, 1 for shown and 0 for hidden.
constexpr wchar_t kLegendValue[] = L"legendShown";
constexpr wchar_t kAnnotationsValue[] = L"annotationsShown";

// A switch kept between runs: the legend's, the annotation tracks'; on until switched off.
bool SwitchSetting(const wchar_t* name) {
    // Starts at 1 and the read's result is not checked, so a value never written leaves the switch
    // on.
    DWORD shown = 1;
    DWORD size = sizeof shown;
    RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, name, RRF_RT_REG_DWORD, nullptr, &shown, &size);
    return shown != 0;
}

// Writes 1 or 0 under kSettingsKey; the result is not checked, so a failed write only loses the
// setting for the next run.
void KeepSwitchSetting(const wchar_t* name, bool shown) {
    const DWORD value = shown ? 1 : 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &value, sizeof value);
}

// A menu item's state flags, by command.
UINT MenuState(long flags) { return static_cast<UINT>(MF_BYCOMMAND | flags); }

// The recent files, one name a string of the value.
constexpr wchar_t kRecentValue[] = L"recentFiles";

// Reads the recent files as a REG_MULTI_SZ value in two calls: the first asks only the size in
// bytes, the second fills the buffer; any failure gives an empty list.
std::vector<std::filesystem::path> RecentSetting() {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kRecentValue, RRF_RT_REG_MULTI_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS)
        return {};
    // One character more than the data, all zero, so the loop's find always meets a terminator
    // even if the stored value lacks its final one.
    std::wstring names(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kRecentValue, RRF_RT_REG_MULTI_SZ, nullptr,
                     names.data(), &size) != ERROR_SUCCESS)
        return {};
    std::vector<std::filesystem::path> files;
    // Each name ends at the next zero; the empty string after the last name stops the loop, e.g.
    // "a\0b\0\0" gives the paths a and b.
    for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
        const std::size_t end = names.find(L'\0', start);
        files.emplace_back(names.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

// Writes each name followed by a zero and then one more zero, the form REG_MULTI_SZ needs: files a
// and b give "a\0b\0\0", 5 characters or 10 bytes; an empty list gives a single zero.
void KeepRecentSetting(const std::vector<std::filesystem::path>& files) {
    std::wstring names;
    for (const std::filesystem::path& file : files) names += file.wstring() + L'\0';
    names += L'\0';
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kRecentValue, REG_MULTI_SZ, names.data(),
                    static_cast<DWORD>(names.size() * sizeof(wchar_t)));
}

// Makes one of the two accelerator tables; TranslateKeys picks keys_in_field_ while the
// minimum-run field has the focus and keys_ otherwise, and the destructor frees both.
HACCEL MakeKeys(bool in_field) {
    std::vector<ACCEL> keys = {
        {FCONTROL | FVIRTKEY, 'O', kOpenCommand},
        {FCONTROL | FSHIFT | FVIRTKEY, 'O', kCompareCommand},
        {FCONTROL | FVIRTKEY, 'E', kExportCommand},
        {FCONTROL | FVIRTKEY, 'Q', kQuitCommand},
        {FCONTROL | FSHIFT | FVIRTKEY, 'C', kCopyPictureCommand},
        {FCONTROL | FVIRTKEY, VK_OEM_PLUS, kZoomInCommand},           // Ctrl+=, Ctrl++
        {FCONTROL | FSHIFT | FVIRTKEY, VK_OEM_PLUS, kZoomInCommand},  // Ctrl++ on a US layout
        {FCONTROL | FVIRTKEY, VK_ADD, kZoomInCommand},
        {FCONTROL | FVIRTKEY, VK_OEM_MINUS, kZoomOutCommand},
        {FCONTROL | FVIRTKEY, VK_SUBTRACT, kZoomOutCommand},
        {FCONTROL | FVIRTKEY, '0', kFitCommand},
        {FCONTROL | FVIRTKEY, 'G', kGoToCommand},
    };
    // Keys that a field takes for typing or copying reach the field while it has the focus.
    if (!in_field) {
        // Plain +, -, Home, F and Ctrl+C would otherwise be taken from the field, so they are only
        // in the table used outside it; '+' and '-' without FVIRTKEY match the typed character,
        // whatever key made it.
        keys.insert(keys.end(), {
                                    {FCONTROL | FVIRTKEY, 'C', kCopyCellCommand},
                                    {0, '+', kZoomInCommand},
                                    {FVIRTKEY, VK_ADD, kZoomInCommand},
                                    {0, '-', kZoomOutCommand},
                                    {FVIRTKEY, VK_SUBTRACT, kZoomOutCommand},
                                    {FVIRTKEY, VK_HOME, kFitCommand},
                                    {FVIRTKEY, 'F', kFitCommand},
                                });
    }
    return CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

}  // namespace

// Order matters: CreateWindowExW runs WM_CREATE, which makes the menus, controls and canvas,
// before controller_ exists, so handlers that reach the controller first check that it is there.
TPlotWindow::TPlotWindow(TPlotUserDialogs& dialogs, TPlotOnDestroy on_destroy,
                         dotplot::PlotWork work)
    : dialogs_(dialogs),
      on_destroy_(on_destroy),
      keys_(MakeKeys(false)),
      keys_in_field_(MakeKeys(true)) {
    // The window procedure is a template over this class, and the window is created with this
    // object as its creation parameter.
    RegisterWindowClass(&TWindowProcedure<TPlotWindow>::Procedure);
    CreateWindowExW(WS_EX_ACCEPTFILES, kWindowClass, Wide(dotplot::kViewerTitle).c_str(),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                    kWindowWidth, kWindowHeight, nullptr, nullptr, Instance(), this);
    // When WM_CREATE returns -1, because a control could not be made, creation fails and
    // construction stops with an exception.
    if (handle_ == nullptr) throw std::runtime_error("The window cannot be created");
    // The workers' reports wait until the window's thread takes them.
    const HWND window = handle_;
    // The front end is this window; the callback may run on any worker thread and only posts
    // kJobsReportMessage, so HandleMessage calls DeliverReports on the window's own thread.
    controller_ = std::make_unique<dotplot::PlotController>(
        static_cast<dotplot::PlotFrontEnd&>(*this),
        [window] { PostMessageW(window, kJobsReportMessage, 0, 0); }, std::move(work));
    // The window opens at its size on the screen it opens on, within that screen's work area
    // (the screen less the task bar), wholly visible.
    int width = ScaledToDpi(kWindowWidth, dpi_);
    int height = ScaledToDpi(kWindowHeight, dpi_);
    RECT frame{};
    GetWindowRect(handle_, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(handle_, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& area = monitor.rcWork;
        // Shrinking first keeps each clamp's range non-empty: width is at most the work area's, so
        // area.right - width is never left of area.left.
        width = std::min<int>(width, area.right - area.left);
        height = std::min<int>(height, area.bottom - area.top);
        // E.g. a work area 0 to 1040 high and a 760-pixel window placed at top 400 moves up to
        // 1040 - 760 = 280, so its bottom edge stays on the screen.
        frame.left = std::clamp<LONG>(frame.left, area.left, area.right - width);
        frame.top = std::clamp<LONG>(frame.top, area.top, area.bottom - height);
    }
    // Moves and resizes together, keeping the z-order and not activating the window, which Show
    // does later.
    SetWindowPos(handle_, nullptr, frame.left, frame.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Files dropped from Explorer are opened.
    DragAcceptFiles(handle_, TRUE);
    // The check marks follow the switches CreateControls read from the registry into the canvas.
    CheckMenuItem(menu_, kLegendCommand,
                  MenuState(canvas_->LegendShown() ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(menu_, kAnnotationsCommand,
                  MenuState(canvas_->AnnotationsShown() ? MF_CHECKED : MF_UNCHECKED));
    // Started last, once the window is placed and its menus and controls exist to take the
    // controller's reports.
    controller_->Start();
}

// The controller goes first, so no report reaches the window while the canvas and controls are
// taken down.
TPlotWindow::~TPlotWindow() {
    // The workers report to nobody once the jobs are gone; they are let go, not waited for.
    controller_.reset();
    canvas_.reset();
    // Destroying the window sends WM_DESTROY, which may post the quit message that ends
    // RunPlotMessageLoop.
    if (handle_ != nullptr) DestroyWindow(handle_);
    DestroyAcceleratorTable(keys_);
    DestroyAcceleratorTable(keys_in_field_);
}

// Shows, paints at once, brings the window forward and gives the plot the focus, so keys reach the
// canvas from the start.
void TPlotWindow::Show(int show_command) {
    ShowWindow(handle_, show_command);
    UpdateWindow(handle_);
    SetForegroundWindow(handle_);
    SetFocus(canvas_->Handle());
}

// Builds the menu bar from the shared texts; the recent-files submenu must stay the File menu's
// third entry, as ShowRecentFiles enables it by that position.
void TPlotWindow::CreateMenus() {
    menu_ = CreateMenu();
    // The shared texts, each with its key after a tab, as Windows menus show it.
    const auto add = [](HMENU menu, int id, const char* text, const wchar_t* key = nullptr) {
        std::wstring item = Wide(text);
        if (key != nullptr) item += std::wstring(L"\t") + key;
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(id), item.c_str());
    };
    namespace menu = dotplot::menu;
    HMENU file = CreatePopupMenu();
    file_menu_ = file;
    add(file, kOpenCommand, menu::kOpen, L"Ctrl+O");
    add(file, kCompareCommand, menu::kCompare, L"Ctrl+Shift+O");
    recent_menu_ = CreatePopupMenu();
    AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_menu_),
                Wide(menu::kOpenRecent).c_str());
    add(file, kExportCommand, menu::kExport, L"Ctrl+E");
    add(file, kAttachCommand, menu::kAttach);
    add(file, kAddAnnotationsCommand, menu::kAddAnnotations);
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    add(file, kQuitCommand, menu::kQuit, L"Ctrl+Q");
    HMENU edit = CreatePopupMenu();
    add(edit, kCopyCellCommand, menu::kCopyCell, L"Ctrl+C");
    add(edit, kCopyPictureCommand, menu::kCopyPicture, L"Ctrl+Shift+C");
    HMENU view = CreatePopupMenu();
    add(view, kZoomInCommand, menu::kZoomIn, L"+");
    add(view, kZoomOutCommand, menu::kZoomOut, L"-");
    add(view, kFitCommand, menu::kFit, L"Home");
    add(view, kGoToCommand, menu::kGoTo, L"Ctrl+G");
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    add(view, kLegendCommand, menu::kLegend);
    add(view, kAnnotationsCommand, menu::kAnnotations);
    HMENU help = CreatePopupMenu();
    add(help, kAboutCommand, menu::kAbout);
    // The bar's order: File, Edit, View, Help.
    for (const auto& [popup, title] : {std::pair{file, menu::kFile}, std::pair{edit, menu::kEdit},
                                       std::pair{view, menu::kView}, std::pair{help, menu::kHelp}})
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(title).c_str());
    SetMenu(handle_, menu_);
}

std::vector<std::filesystem::path> TPlotWindow::RecentFiles() const { return RecentSetting(); }

void TPlotWindow::KeepRecentFiles(const std::vector<std::filesystem::path>& files) {
    KeepRecentSetting(files);
}

// Rebuilds the submenu from scratch: every item is deleted, then at most kRecentFiles are added
// with ids from kRecentFileCommand up, which Command maps back to an index.
void TPlotWindow::ShowRecentFiles(const std::vector<std::filesystem::path>& files) {
    while (GetMenuItemCount(recent_menu_) > 0) DeleteMenu(recent_menu_, 0, MF_BYPOSITION);
    // E.g. the third file gets kRecentFileCommand + 2, and choosing it calls OpenRecent(2).
    for (std::size_t index = 0; index < files.size() && index < dotplot::kRecentFiles; ++index)
        AppendMenuW(recent_menu_, MF_STRING, kRecentFileCommand + index,
                    Wide(dotplot::RecentMenuText(index, files[index])).c_str());
    // The submenu is the file menu's third entry.
    EnableMenuItem(file_menu_, 2,
                   static_cast<UINT>(MF_BYPOSITION | (files.empty() ? MF_GRAYED : MF_ENABLED)));
}

// Runs during WM_CREATE; any exception thrown here makes WM_CREATE return -1 and the window is not
// created.
void TPlotWindow::CreateControls() {
    CreateMenus();
    const auto child = [this](const wchar_t* window_class, const std::wstring& text, DWORD style,
                              int id, DWORD ex_style = 0) {
        HWND control = CreateWindowExW(
            ex_style, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 1, 1,
            handle_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
        if (control == nullptr) throw std::runtime_error("A control cannot be created");
        return control;
    };
    // Made in the order Tab goes: the Fit button, the minimum run, the plot.
    // The Fit button shows the command's text without its key letter, as a tool bar does:
    // Alt+F opens the File menu.
    std::wstring fit_text = Wide(dotplot::menu::kFit);
    // Each '&' marks a key letter in the menu text; removing them all leaves the button without
    // one.
    std::erase(fit_text, L'&');
    // Each control is made at size 1 by 1; LayOut places them all.
    fit_button_ = child(L"BUTTON", fit_text, WS_TABSTOP | BS_PUSHBUTTON, kFitButtonId);
    run_label_ = child(L"STATIC", Wide(dotplot::kMinimumRunLabel), SS_LEFT | SS_CENTERIMAGE,
                       kMinimumRunLabelId);
    // ES_NUMBER takes only digits as typed; MinimumRunTyped still checks the whole text.
    run_edit_ =
        child(L"EDIT", L"1", WS_TABSTOP | ES_NUMBER | ES_LEFT, kMinimumRunEditId, WS_EX_CLIENTEDGE);
    run_spin_ = child(UPDOWN_CLASSW, L"",
                      UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                      kMinimumRunSpinId);
    // With UDS_SETBUDDYINT the spin writes its position into the field, so setting the position to
    // 1 also sets the field's text.
    SendMessageW(run_spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(run_edit_), 0);
    // The spin's range is 1 to kLargestMinimumRun, the same bounds MinimumRunTyped accepts.
    SendMessageW(run_spin_, UDM_SETRANGE32, 1, static_cast<LPARAM>(dotplot::kLargestMinimumRun));
    SendMessageW(run_spin_, UDM_SETPOS32, 0, 1);
    // At most 6 characters can be typed in the field.
    SendMessageW(run_edit_, EM_LIMITTEXT, 6, 0);
    // Created after the field, so Tab goes from the field to the plot.
    canvas_ = std::make_unique<TPlotCanvas>(handle_, kPlotCanvasId, dpi_);
    canvas_->SetLegendShown(SwitchSetting(kLegendValue));
    canvas_->SetAnnotationsShown(SwitchSetting(kAnnotationsValue));
    // The pointer's description fills the first part only while no timed message is showing;
    // otherwise the message keeps it until its timer clears it.
    canvas_->pointer_changed = [this] {
        if (message_.empty()) UpdateStatus();
    };
    // The progress bar and Cancel are children of the main window, not of the status bar, so they
    // must be raised above it to be seen.
    status_bar_ = child(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | WS_CLIPSIBLINGS, kStatusBarId);
    progress_ = child(PROGRESS_CLASSW, L"", 0, kProgressBarId);
    cancel_ = child(L"BUTTON", Wide(dotplot::kCancelText), BS_PUSHBUTTON, kCancelButtonId);
    // Progress is counted in thousandths, 0 to 1000, as ShowProgress gives it.
    SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    ShowWindow(progress_, SW_HIDE);
    ShowWindow(cancel_, SW_HIDE);
    // Over the status bar, not under it.
    SetWindowPos(progress_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(cancel_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // One tooltip window for both tools; each tool is the control's own handle, and TTF_SUBCLASS
    // lets the tooltip watch that control's mouse messages.
    tooltips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                handle_, nullptr, Instance(), nullptr);
    const auto tip = [this](HWND control, const std::wstring& text) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle_;
        tool.uId = reinterpret_cast<UINT_PTR>(control);
        tool.lpszText = const_cast<wchar_t*>(text.c_str());
        SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    };
    tip(fit_button_, Wide(dotplot::kFitToolTip));
    tip(run_edit_, Wide(dotplot::kMinimumRunToolTip));
    // Sets the fonts and makes the first layout.
    ApplyDpi(dpi_);
}

// Used at creation and on WM_DPICHANGED; the new font reaches every control before it replaces
// font_, and the canvas gets the dpi through SetDpi rather than a font.
void TPlotWindow::ApplyDpi(int dpi) {
    dpi_ = dpi;
    TFont font = MakeControlFont(dpi);
    for (HWND control : {fit_button_, run_label_, run_edit_, status_bar_, cancel_})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
    canvas_->SetDpi(dpi);
    LayOut();
}

// Lays out a strip of Fit button, label and field at the top, the status bar at the bottom and the
// plot between; WM_SIZE can arrive before the canvas exists, hence the early return.
void TPlotWindow::LayOut() {
    if (canvas_ == nullptr) return;
    RECT client{};
    GetClientRect(handle_, &client);
    const int pad = ScaledToDpi(kStripPadding, dpi_);
    const int line = FontHeight(handle_, font_.get());
    // E.g. at 96 dpi with a 16-pixel line the controls are 26 high, and with padding 4 the strip
    // is 34 high.
    const int control_height = line + ScaledToDpi(10, dpi_);
    const int fit_width =
        TextWidth(handle_, font_.get(), WindowText(fit_button_)) + ScaledToDpi(28, dpi_);
    const int label_width = TextWidth(handle_, font_.get(), WindowText(run_label_));
    const int field_width = ScaledToDpi(kRunFieldWidth, dpi_);
    int x = pad;
    MoveWindow(fit_button_, x, pad, fit_width, control_height, TRUE);
    // The gap between button and label is two paddings, 8 pixels at 96 dpi.
    x += fit_width + 2 * pad;
    MoveWindow(run_label_, x, pad, label_width, control_height, TRUE);
    x += label_width;
    // The spin's arrows take the field's right end once it is its buddy again.
    MoveWindow(run_edit_, x, pad, field_width, control_height, TRUE);
    SendMessageW(run_spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(run_edit_), 0);
    const int strip = control_height + 2 * pad;

    // A status bar places and sizes itself when told WM_SIZE; its height is read only afterwards.
    SendMessageW(status_bar_, WM_SIZE, 0, 0);
    RECT status{};
    GetWindowRect(status_bar_, &status);
    const int status_height = status.bottom - status.top;
    // The plot takes the full width and whatever height is left, at least one pixel even when the
    // window is very short.
    MoveWindow(canvas_->Handle(), 0, strip, client.right,
               std::max(1, static_cast<int>(client.bottom) - strip - status_height), TRUE);
    UpdateStatus();
}

// Sets four status parts from right to left: the busy part, then plot text, note and pointer, each
// as wide as its text; the pointer part takes what is left.
void TPlotWindow::UpdateStatus() {
    // Returns while the status bar does not exist yet, as during creation.
    if (status_bar_ == nullptr) return;
    const std::string left = message_.empty() ? canvas_->DescribePointer() : message_;
    const std::string plot = canvas_->Plot() != nullptr ? plot_text_ : dotplot::kNoPlotText;
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(status_bar_, WM_GETFONT, 0, 0));
    const auto width = [&](const std::string& text) {
        return text.empty() ? 0
                            : TextWidth(status_bar_, font, Wide(text)) +
                                  ScaledToDpi(kStatusTextPadding, dpi_);
    };
    RECT client{};
    GetClientRect(status_bar_, &client);
    // IsBusy decides whether room is kept for the progress bar and Cancel.
    const bool busy = IsBusy();
    // The last part keeps room for the size grip.
    const int grip = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_));
    const int busy_width =
        busy ? ScaledToDpi(kProgressWidth + kCancelWidth + 3 * kStripPadding, dpi_) + grip : grip;
    // FitStatusTexts decides, from the room left, whether the plot and note texts are shown; a
    // text left out gets no width.
    const dotplot::StatusFit fit = dotplot::FitStatusTexts(
        {static_cast<int>(client.right) - busy_width, width(left), width(plot), width(note_text_)});
    const int note_width = fit.note_shown ? width(note_text_) : 0;
    const int plot_width = fit.plot_shown ? width(plot) : 0;
    int edges[kStatusParts];
    // -1 makes the busy part reach the status bar's right edge.
    edges[kBusyPart] = -1;
    // E.g. 800 pixels wide, not busy, grip 17: plot part ends at 783, a 200-pixel plot text moves
    // the note's end to 583, a 150-pixel note puts the pointer's end at 433.
    edges[kPlotPart] = std::max(0, static_cast<int>(client.right) - busy_width);
    edges[kNotePart] = std::max(0, edges[kPlotPart] - plot_width);
    edges[kCellPart] = std::max(0, edges[kNotePart] - note_width);
    SendMessageW(status_bar_, SB_SETPARTS, kStatusParts, reinterpret_cast<LPARAM>(edges));
    const auto set = [this](int part, const std::string& text, bool shown) {
        const std::wstring wide = shown ? Wide(text) : std::wstring();
        // A part that is not shown gets empty text and no border, so it looks like part of its
        // neighbour.
        const WPARAM style = shown ? 0 : SBT_NOBORDERS;
        SendMessageW(status_bar_, SB_SETTEXTW, static_cast<WPARAM>(part) | style,
                     reinterpret_cast<LPARAM>(wide.c_str()));
    };
    set(kCellPart, left, true);
    set(kNotePart, note_text_, fit.note_shown && !note_text_.empty());
    set(kPlotPart, plot, fit.plot_shown);
    set(kBusyPart, std::string(), busy);

    // The progress bar and Cancel sit in the busy part.
    if (busy) {
        RECT part{};
        // The part's rectangle is in the status bar's coordinates; mapping it to the main window's
        // places the two controls, which are the main window's children.
        SendMessageW(status_bar_, SB_GETRECT, kBusyPart, reinterpret_cast<LPARAM>(&part));
        MapWindowPoints(status_bar_, handle_, reinterpret_cast<POINT*>(&part), 2);
        const int pad = ScaledToDpi(kStripPadding, dpi_);
        const int progress_width = ScaledToDpi(kProgressWidth, dpi_);
        const int cancel_width = ScaledToDpi(kCancelWidth, dpi_);
        const int height = part.bottom - part.top;
        MoveWindow(progress_, part.left + pad, part.top + 2, progress_width, height - 4, TRUE);
        MoveWindow(cancel_, part.left + 2 * pad + progress_width, part.top, cancel_width, height,
                   TRUE);
    }
    // SW_SHOWNA shows them without taking the activation or focus.
    ShowWindow(progress_, busy ? SW_SHOWNA : SW_HIDE);
    ShowWindow(cancel_, busy ? SW_SHOWNA : SW_HIDE);
}

// The message replaces the pointer's description in the first part until the timer fires.
void TPlotWindow::ShowMessage(const std::string& text, int milliseconds) {
    message_ = text;
    SetTimer(handle_, kMessageTimer, static_cast<UINT>(milliseconds), nullptr);
    UpdateStatus();
}

void TPlotWindow::SetTitle(const std::string& title) {
    SetWindowTextW(handle_, Wide(title).c_str());
}

// Maps a front-end action to its menu command and grays or enables that item; accelerators keep
// their keys regardless.
void TPlotWindow::EnableAction(dotplot::PlotAction action, bool enabled) {
    using dotplot::PlotAction;
    int id = 0;
    switch (action) {
        case PlotAction::Export:
            id = kExportCommand;
            break;
        case PlotAction::CopyCell:
            id = kCopyCellCommand;
            break;
        case PlotAction::CopyPicture:
            id = kCopyPictureCommand;
            break;
        case PlotAction::ZoomIn:
            id = kZoomInCommand;
            break;
        case PlotAction::ZoomOut:
            id = kZoomOutCommand;
            break;
        case PlotAction::GoTo:
            id = kGoToCommand;
            break;
        case PlotAction::Attach:
            id = kAttachCommand;
            break;
        case PlotAction::AddAnnotations:
            id = kAddAnnotationsCommand;
            break;
    }
    EnableMenuItem(menu_, static_cast<UINT>(id), MenuState(enabled ? MF_ENABLED : MF_GRAYED));
}

void TPlotWindow::SetPlotText(const std::string& text) {
    plot_text_ = text;
    UpdateStatus();
}

void TPlotWindow::SetNoteText(const std::string& text) {
    note_text_ = text;
    UpdateStatus();
}

void TPlotWindow::ShowError(const std::string& text) { dialogs_.ShowError(handle_, Wide(text)); }

// The tool is found by the same window and control handle with which CreateControls added it, so
// only its text changes.
void TPlotWindow::EnableMinimumRun(bool enabled, const std::string& tool_tip) {
    EnableWindow(run_edit_, enabled);
    EnableWindow(run_spin_, enabled);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(run_edit_);
    const std::wstring tip = Wide(tool_tip);
    tool.lpszText = const_cast<wchar_t*>(tip.c_str());
    SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

const dotplot::PlotViewState& TPlotWindow::ViewState() const { return canvas_->State(); }

// Each Show call hands the controller's shared data to the canvas, which keeps its own reference.
void TPlotWindow::ShowPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    canvas_->SetPlot(std::move(plot));
}

void TPlotWindow::ShowRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                              std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region) {
    canvas_->SetRunPlot(std::move(plot), std::move(runs), keep_region);
}

void TPlotWindow::ShowRuns(std::shared_ptr<const dotplot::RunPlot> runs) {
    canvas_->SetRuns(std::move(runs));
}

void TPlotWindow::ShowCells(std::uint32_t minimum_run,
                            std::shared_ptr<const dotplot::CellStore> cells) {
    canvas_->SetShownCells(minimum_run, std::move(cells));
}

// The status is redrawn because the pointer's description comes from the canvas.
void TPlotWindow::ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    canvas_->SetSequences(std::move(sequences));
    UpdateStatus();
}

void TPlotWindow::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    canvas_->GoTo(p1, p2);
}

// Paints the canvas now if it has an invalid region, without waiting for the message queue.
void TPlotWindow::Repaint() { UpdateWindow(canvas_->Handle()); }

void TPlotWindow::FocusPlot() { SetFocus(canvas_->Handle()); }

// Turns the dialog's wide name into a path; a cancelled dialog gives nothing.
std::optional<std::filesystem::path> TPlotWindow::ChooseFileToOpen() {
    if (std::optional<std::wstring> name = dialogs_.ChooseFileToOpen(handle_))
        return std::filesystem::path(*name);
    return std::nullopt;
}

std::optional<std::pair<std::filesystem::path, std::filesystem::path>>
TPlotWindow::ChooseSequenceFiles(const std::string& title) {
    if (const auto names = dialogs_.ChooseSequenceFiles(handle_, Wide(title)))
        return std::pair{std::filesystem::path(names->first), std::filesystem::path(names->second)};
    return std::nullopt;
}

std::optional<std::size_t> TPlotWindow::ChooseRecord(const dotplot::RecordQuestion& question) {
    return dialogs_.ChooseRecord(handle_, Wide(question.title), question.rows);
}

std::optional<std::filesystem::path> TPlotWindow::ChooseAnnotationFile() {
    if (std::optional<std::wstring> name = dialogs_.ChooseAnnotationFile(handle_))
        return std::filesystem::path(*name);
    return std::nullopt;
}

std::optional<std::filesystem::path> TPlotWindow::ChooseExportFile() {
    if (std::optional<std::wstring> name = dialogs_.ChooseExportFile(handle_))
        return std::filesystem::path(*name);
    return std::nullopt;
}

std::optional<dotplot::GoToTarget> TPlotWindow::ChooseGoTo(
    std::uint64_t length1, std::uint64_t length2, const std::vector<dotplot::RecordSpan>& records1,
    const std::vector<dotplot::RecordSpan>& records2) {
    return dialogs_.ChooseGoTo(handle_, length1, length2, records1, records2);
}

std::string TPlotWindow::WritePicture(const std::filesystem::path& file,
                                      const dotplot::PlotSource& shown) {
    // Pictures for export and the clipboard are drawn with the same GDI toolkit, from the canvas's
    // current picture.
    const TGdiPictureToolkit toolkit;
    return dotplot::WritePicture(file, canvas_->CurrentPicture(), toolkit, shown);
}

void TPlotWindow::CopyText(const std::string& text) { dialogs_.CopyText(handle_, Wide(text)); }

// Lays the picture out with the toolkit's measurements, draws it, and copies it only when drawing
// gave an image; otherwise nothing is copied and nothing is reported.
void TPlotWindow::CopyPicture() {
    const TGdiPictureToolkit toolkit;
    const dotplot::PlotPicture picture = canvas_->CurrentPicture();
    const std::optional<dotplot::RgbImage> image = toolkit.Draw(
        dotplot::LayOutPicture(picture.content, dotplot::PictureMeasure(toolkit.Measure())),
        dotplot::PlotPixels(picture));
    if (image) dialogs_.CopyPicture(handle_, *image);
}

std::string TPlotWindow::FormatCount(std::uint64_t count) const { return LocaleCount(count); }

// Both hooks are optional; an empty one is skipped.
void TPlotWindow::OnLoadEnded() {
    if (load_ended) load_ended();
}

void TPlotWindow::OnShownCellsChanged() {
    UpdateStatus();
    if (shown_cells_changed) shown_cells_changed();
}

void TPlotWindow::OpenFiles(const dotplot::PlotSource& files) { controller_->OpenFiles(files); }

void TPlotWindow::AttachChains(const std::wstring& chain1, const std::wstring& chain2) {
    controller_->AttachChains(chain1, chain2);
}

void TPlotWindow::SetMinimumRun(std::uint32_t minimum_run) {
    controller_->SetMinimumRun(minimum_run);
}

void TPlotWindow::ExportTo(const std::wstring& file_name) { controller_->ExportTo(file_name); }

// Writing the spin's position and the field's text both make the field send EN_CHANGE; the flag
// makes MinimumRunTyped ignore them, so a value shown from the controller is not sent back to it.
void TPlotWindow::ShowMinimumRun(std::uint32_t minimum_run) {
    setting_run_text_ = true;
    SendMessageW(run_spin_, UDM_SETPOS32, 0, static_cast<LPARAM>(minimum_run));
    SetWindowTextW(run_edit_, std::to_wstring(minimum_run).c_str());
    setting_run_text_ = false;
}

// Reads the field's text as a number and passes it on only when it is 1 to kLargestMinimumRun;
// e.g. "12" gives 12, while "", "0" or a too large number are ignored.
void TPlotWindow::MinimumRunTyped() {
    if (setting_run_text_ || !controller_) return;
    // Only a whole number within the spin's range counts; anything else waits for more
    // typing, and the field shows the value in force again when it loses the focus.
    const std::wstring text = WindowText(run_edit_);
    std::uint64_t value = 0;
    for (const wchar_t character : text) {
        if (character < L'0' || character > L'9') return;
        value = value * 10 + static_cast<std::uint64_t>(character - L'0');
        // Stopping as soon as the value is too large keeps it far below the 64-bit limit, however
        // many digits are typed.
        if (value > dotplot::kLargestMinimumRun) return;
    }
    if (text.empty() || value < 1) return;
    controller_->MinimumRunChanged(static_cast<std::uint32_t>(value));
}

// An unknown share puts the bar into marquee mode, whose animation runs every 30 ms while busy and
// stops otherwise; with a known share the bar is left as it is and only the status is laid out
// again.
void TPlotWindow::ShowBusy(bool busy, bool share_unknown) {
    if (share_unknown) progress_known_ = false;
    if (!progress_known_) {
        SetWindowLongPtrW(progress_, GWL_STYLE,
                          GetWindowLongPtrW(progress_, GWL_STYLE) | PBS_MARQUEE);
        SendMessageW(progress_, PBM_SETMARQUEE, busy, 30);
    }
    UpdateStatus();
}

// The first known share leaves marquee mode: the animation stops, the style is removed and the
// range is set again to 0 to 1000, then the position is set; the text is not shown.
void TPlotWindow::ShowProgress(int permille, const std::string& /*text*/) {
    if (!progress_known_) {
        progress_known_ = true;
        SendMessageW(progress_, PBM_SETMARQUEE, FALSE, 0);
        SetWindowLongPtrW(
            progress_, GWL_STYLE,
            GetWindowLongPtrW(progress_, GWL_STYLE) & ~static_cast<LONG_PTR>(PBS_MARQUEE));
        SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    }
    SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(permille), 0);
}

// The box shows the heading with the program's version, the description and the licence, separated
// by blank lines.
void TPlotWindow::ShowAbout() {
    dialogs_.ShowAbout(handle_, Wide(dotplot::AboutHeading(VEXARON_VERSION_STRING) + "\n\n" +
                                     dotplot::kAboutDescription + "\n\n" + dotplot::kLicenseText));
}

// Flips the canvas's switch, keeps it for the next run and updates the check mark from the
// canvas's new state.
void TPlotWindow::ToggleLegend() {
    canvas_->SetLegendShown(!canvas_->LegendShown());
    KeepSwitchSetting(kLegendValue, canvas_->LegendShown());
    CheckMenuItem(menu_, kLegendCommand,
                  MenuState(canvas_->LegendShown() ? MF_CHECKED : MF_UNCHECKED));
}

void TPlotWindow::ToggleAnnotations() {
    canvas_->SetAnnotationsShown(!canvas_->AnnotationsShown());
    KeepSwitchSetting(kAnnotationsValue, canvas_->AnnotationsShown());
    CheckMenuItem(menu_, kAnnotationsCommand,
                  MenuState(canvas_->AnnotationsShown() ? MF_CHECKED : MF_UNCHECKED));
}

// Collects every dropped name, releases the drop with DragFinish, then hands all names to the
// controller at once.
void TPlotWindow::TakeDroppedFiles(HDROP drop) {
    std::vector<std::filesystem::path> dropped;
    // Asking for the index 0xFFFFFFFF returns the number of dropped files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        // The first query gives the name's length without its ending zero, hence the + 1; the
        // resize then cuts the string to the characters copied.
        std::wstring name(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size())));
        dropped.emplace_back(name);
    }
    DragFinish(drop);
    controller_->OpenDropped(dropped);
}

// The field's notifications come first and return early; EN_KILLFOCUS shows the controller's value
// again, so a rejected entry such as "0" is replaced when the focus leaves.
void TPlotWindow::Command(int id, int code) {
    if (id == kMinimumRunEditId) {
        if (code == EN_CHANGE) MinimumRunTyped();
        if (code == EN_KILLFOCUS && controller_) ShowMinimumRun(controller_->MinimumRun());
        return;
    }
    // Commands can come before the controller exists, while the window is still being created.
    if (!controller_) return;
    switch (id) {
        case kOpenCommand:
            controller_->ChooseAndOpen();
            break;
        case kCompareCommand:
            controller_->ChooseAndCompare();
            break;
        case kExportCommand:
            controller_->ChooseAndExport();
            break;
        case kAttachCommand:
            controller_->ChooseAndAttach();
            break;
        case kAddAnnotationsCommand:
            controller_->ChooseAndAddAnnotations();
            break;
        case kQuitCommand:
            DestroyWindow(handle_);
            break;
        case kCopyCellCommand:
            controller_->CopyCell();
            break;
        case kCopyPictureCommand:
            controller_->CopyPicture();
            break;
        case kZoomInCommand:
            canvas_->ZoomIn();
            break;
        case kZoomOutCommand:
            canvas_->ZoomOut();
            break;
        case kFitCommand:
        // The Fit button and the Fit command do the same; the button then gives the focus back to
        // the plot so its keys work again.
        case kFitButtonId:
            canvas_->Fit();
            if (id == kFitButtonId) SetFocus(canvas_->Handle());
            break;
        case kGoToCommand:
            controller_->ChooseAndGoTo();
            break;
        case kLegendCommand:
            ToggleLegend();
            break;
        case kAnnotationsCommand:
            ToggleAnnotations();
            break;
        case kAboutCommand:
            ShowAbout();
            break;
        case kCancelButtonId:
            controller_->Cancel();
            break;
        default:
            // Ids past the named commands are checked against the recent-file range; anything else
            // is ignored.
            if (id >= kRecentFileCommand &&
                id < kRecentFileCommand + static_cast<int>(dotplot::kRecentFiles)) {
                controller_->OpenRecent(static_cast<std::size_t>(id - kRecentFileCommand));
            }
            break;
    }
}

// Picks the table by where the focus is, so in the field plain +, - and Ctrl+C act on the text.
bool TPlotWindow::TranslateKeys(MSG& message) const {
    if (handle_ == nullptr) return false;
    const HACCEL keys = GetFocus() == run_edit_ ? keys_in_field_ : keys_;
    return TranslateAcceleratorW(handle_, keys, &message) != 0;
}

// The exception's text is taken as UTF-8.
void TPlotWindow::ShowFailure(const std::exception& failure) {
    dialogs_.ShowError(handle_, WideFromUtf8(failure.what()));
}

LRESULT TPlotWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // Reads the window's dpi, using kLayoutDpi if it reports none; returning -1 on any
        // exception makes CreateWindowExW fail.
        case WM_CREATE:
            try {
                dpi_ = static_cast<int>(GetDpiForWindow(handle_));
                if (dpi_ <= 0) dpi_ = kLayoutDpi;
                CreateControls();
            } catch (const std::exception&) {
                return -1;
            }
            return 0;
        case WM_SIZE:
            LayOut();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // The window cannot be made smaller than 480 by 360 at 96 dpi, scaled for the current
            // dpi.
            limits->ptMinTrackSize = {ScaledToDpi(480, dpi_), ScaledToDpi(360, dpi_)};
            return 0;
        }
        case WM_DPICHANGED: {
            // The high word is the new dpi; fonts and layout change before the move, and the
            // WM_SIZE the move causes lays out again at the new dpi.
            ApplyDpi(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            // Takes the size and place the system suggests for the new screen.
            SetWindowPos(handle_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_COMMAND:
            Command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            // The wheel zooms the plot under the pointer, whichever control has the focus.
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            RECT canvas{};
            GetWindowRect(canvas_->Handle(), &canvas);
            if (PtInRect(&canvas, at))
                return SendMessageW(canvas_->Handle(), message, wParam, lParam);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kMessageTimer) {
                KillTimer(handle_, kMessageTimer);
                message_.clear();
                UpdateStatus();
            }
            return 0;
        // Posted from the controller's callback; the reports are handled here, on the window's
        // thread.
        case kJobsReportMessage:
            if (controller_) controller_->DeliverReports();
            return 0;
        case WM_DROPFILES:
            TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_SETFOCUS:
            // The main window passes the focus to the plot whenever it gets it.
            if (canvas_ != nullptr) SetFocus(canvas_->Handle());
            return 0;
        case WM_DESTROY:
            // Only a window made to end the loop posts the quit message; others close without
            // stopping it.
            if (on_destroy_ == TPlotOnDestroy::EndMessageLoop) PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

// Accelerators first, then dialog navigation such as Tab between the Fit button, the field and the
// plot, then the usual translation and dispatch; IsDialogMessageW dispatches whatever it takes
// itself.
void DispatchPlotMessage(const TPlotWindow& window, MSG& message) {
    if (window.TranslateKeys(message)) return;
    if (window.Handle() != nullptr && IsDialogMessageW(window.Handle(), &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// Runs until WM_QUIT and returns its exit code, e.g. 0 after PostQuitMessage(0); if GetMessageW
// fails it returns 1.
int RunPlotMessageLoop(const TPlotWindow& window) {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        DispatchPlotMessage(window, message);
    }
}
