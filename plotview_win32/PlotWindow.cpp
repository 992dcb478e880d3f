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

constexpr wchar_t kWindowClass[] = L"VexaronPlotWindow";
constexpr UINT_PTR kMessageTimer = 1;
// The window's size at 96 dpi, as the Qt viewer opens.
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 760;
// Lengths of the strip above the plot and of the status bar's busy part, at 96 dpi.
constexpr int kStripPadding = 4;
constexpr int kProgressWidth = 160;
constexpr int kCancelWidth = 75;
constexpr int kRunFieldWidth = 70;
constexpr int kStatusTextPadding = 16;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

std::wstring Wide(std::string_view utf8) { return WideFromUtf8(utf8); }

void RegisterWindowClass(WNDPROC procedure) {
    // The controls in the system's current look: the common controls of version 6, which the
    // program's manifest names.
    const INITCOMMONCONTROLSEX controls{
        sizeof(INITCOMMONCONTROLSEX),
        ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = Instance();
    window_class.hIcon = static_cast<HICON>(
        LoadImageW(Instance(), L"MAINICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    window_class.hIconSm = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    window_class.lpszClassName = kWindowClass;
    if (RegisterClassExW(&window_class) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The window class cannot be registered");
}

// The system's font for messages and controls at `dpi`.
TFont MakeControlFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                    static_cast<UINT>(dpi))) {
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    }
    return TFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

// A count in the user's way of writing numbers: "12,345", "12.345".
std::string LocaleCount(std::uint64_t count) {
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
    format.Grouping = 3;
    format.lpDecimalSep = decimal;
    format.lpThousandSep = thousands;
    wchar_t formatted[64] = {};
    if (GetNumberFormatEx(LOCALE_NAME_USER_DEFAULT, 0, digits.c_str(), &format, formatted, 64) ==
            0 ||
        formatted[0] == L'\0')
        return std::to_string(count);
    return Utf8FromWide(formatted);
}

// Where the legend's switch is kept between runs.
constexpr wchar_t kSettingsKey[] = L"Software\\Vexaron\\vexaron-plot";
constexpr wchar_t kLegendValue[] = L"legendShown";

bool LegendSetting() {
    DWORD shown = 1;
    DWORD size = sizeof shown;
    RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kLegendValue, RRF_RT_REG_DWORD, nullptr, &shown,
                 &size);
    return shown != 0;
}

void KeepLegendSetting(bool shown) {
    const DWORD value = shown ? 1 : 0;
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kLegendValue, REG_DWORD, &value, sizeof value);
}

// A menu item's state flags, by command.
UINT MenuState(long flags) { return static_cast<UINT>(MF_BYCOMMAND | flags); }

// The recent files, one name a string of the value.
constexpr wchar_t kRecentValue[] = L"recentFiles";

std::vector<std::filesystem::path> RecentSetting() {
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kRecentValue, RRF_RT_REG_MULTI_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::wstring names(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kRecentValue, RRF_RT_REG_MULTI_SZ, nullptr,
                     names.data(), &size) != ERROR_SUCCESS)
        return {};
    std::vector<std::filesystem::path> files;
    for (std::size_t start = 0; start < names.size() && names[start] != L'\0';) {
        const std::size_t end = names.find(L'\0', start);
        files.emplace_back(names.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

void KeepRecentSetting(const std::vector<std::filesystem::path>& files) {
    std::wstring names;
    for (const std::filesystem::path& file : files) names += file.wstring() + L'\0';
    names += L'\0';
    RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, kRecentValue, REG_MULTI_SZ, names.data(),
                    static_cast<DWORD>(names.size() * sizeof(wchar_t)));
}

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

TPlotWindow::TPlotWindow(TPlotUserDialogs& dialogs, TPlotOnDestroy on_destroy,
                         dotplot::PlotWork work)
    : dialogs_(dialogs),
      on_destroy_(on_destroy),
      keys_(MakeKeys(false)),
      keys_in_field_(MakeKeys(true)) {
    RegisterWindowClass(&TWindowProcedure<TPlotWindow>::Procedure);
    CreateWindowExW(WS_EX_ACCEPTFILES, kWindowClass, Wide(dotplot::kViewerTitle).c_str(),
                    WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                    kWindowWidth, kWindowHeight, nullptr, nullptr, Instance(), this);
    if (handle_ == nullptr) throw std::runtime_error("The window cannot be created");
    // The workers' reports wait until the window's thread takes them.
    const HWND window = handle_;
    jobs_ = std::make_unique<dotplot::PlotJobs>(
        static_cast<dotplot::PlotJobsListener&>(*this),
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
        width = std::min<int>(width, area.right - area.left);
        height = std::min<int>(height, area.bottom - area.top);
        frame.left = std::clamp<LONG>(frame.left, area.left, area.right - width);
        frame.top = std::clamp<LONG>(frame.top, area.top, area.bottom - height);
    }
    SetWindowPos(handle_, nullptr, frame.left, frame.top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Files dropped from Explorer are opened.
    DragAcceptFiles(handle_, TRUE);
    UpdateCommands();
    UpdateStatus();
    UpdateTitle();
}

TPlotWindow::~TPlotWindow() {
    // The workers report to nobody once the jobs are gone; they are let go, not waited for.
    jobs_.reset();
    canvas_.reset();
    if (handle_ != nullptr) DestroyWindow(handle_);
    DestroyAcceleratorTable(keys_);
    DestroyAcceleratorTable(keys_in_field_);
}

void TPlotWindow::Show(int show_command) {
    ShowWindow(handle_, show_command);
    UpdateWindow(handle_);
    SetForegroundWindow(handle_);
    SetFocus(canvas_->Handle());
}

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
    HMENU help = CreatePopupMenu();
    add(help, kAboutCommand, menu::kAbout);
    for (const auto& [popup, title] : {std::pair{file, menu::kFile}, std::pair{edit, menu::kEdit},
                                       std::pair{view, menu::kView}, std::pair{help, menu::kHelp}})
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), Wide(title).c_str());
    SetMenu(handle_, menu_);
    RebuildRecentMenu();
}

std::vector<std::filesystem::path> TPlotWindow::RecentFiles() const { return RecentSetting(); }

void TPlotWindow::RememberRecent(const std::filesystem::path& file) {
    KeepRecentSetting(dotplot::WithRecentFile(RecentSetting(), file));
    RebuildRecentMenu();
}

void TPlotWindow::RebuildRecentMenu() {
    while (GetMenuItemCount(recent_menu_) > 0) DeleteMenu(recent_menu_, 0, MF_BYPOSITION);
    const std::vector<std::filesystem::path> files = RecentSetting();
    for (std::size_t index = 0; index < files.size() && index < dotplot::kRecentFiles; ++index)
        AppendMenuW(recent_menu_, MF_STRING, kRecentFileCommand + index,
                    Wide(dotplot::RecentMenuText(index, files[index])).c_str());
    // The submenu is the file menu's third entry.
    EnableMenuItem(file_menu_, 2,
                   static_cast<UINT>(MF_BYPOSITION | (files.empty() ? MF_GRAYED : MF_ENABLED)));
}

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
    std::erase(fit_text, L'&');
    fit_button_ = child(L"BUTTON", fit_text, WS_TABSTOP | BS_PUSHBUTTON, kFitButtonId);
    run_label_ = child(L"STATIC", Wide(dotplot::kMinimumRunLabel), SS_LEFT | SS_CENTERIMAGE,
                       kMinimumRunLabelId);
    run_edit_ =
        child(L"EDIT", L"1", WS_TABSTOP | ES_NUMBER | ES_LEFT, kMinimumRunEditId, WS_EX_CLIENTEDGE);
    run_spin_ = child(UPDOWN_CLASSW, L"",
                      UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                      kMinimumRunSpinId);
    SendMessageW(run_spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(run_edit_), 0);
    SendMessageW(run_spin_, UDM_SETRANGE32, 1, static_cast<LPARAM>(dotplot::kLargestMinimumRun));
    SendMessageW(run_spin_, UDM_SETPOS32, 0, 1);
    SendMessageW(run_edit_, EM_LIMITTEXT, 6, 0);
    canvas_ = std::make_unique<TPlotCanvas>(handle_, kPlotCanvasId, dpi_);
    canvas_->SetLegendShown(LegendSetting());
    canvas_->pointer_changed = [this] {
        if (message_.empty()) UpdateStatus();
    };
    status_bar_ = child(STATUSCLASSNAMEW, L"", SBARS_SIZEGRIP | WS_CLIPSIBLINGS, kStatusBarId);
    progress_ = child(PROGRESS_CLASSW, L"", 0, kProgressBarId);
    cancel_ = child(L"BUTTON", Wide(dotplot::kCancelText), BS_PUSHBUTTON, kCancelButtonId);
    SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    ShowWindow(progress_, SW_HIDE);
    ShowWindow(cancel_, SW_HIDE);
    // Over the status bar, not under it.
    SetWindowPos(progress_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(cancel_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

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
    ApplyDpi(dpi_);
}

void TPlotWindow::ApplyDpi(int dpi) {
    dpi_ = dpi;
    TFont font = MakeControlFont(dpi);
    for (HWND control : {fit_button_, run_label_, run_edit_, status_bar_, cancel_})
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    font_ = std::move(font);
    canvas_->SetDpi(dpi);
    LayOut();
}

void TPlotWindow::LayOut() {
    if (canvas_ == nullptr) return;
    RECT client{};
    GetClientRect(handle_, &client);
    const int pad = ScaledToDpi(kStripPadding, dpi_);
    const int line = FontHeight(handle_, font_.get());
    const int control_height = line + ScaledToDpi(10, dpi_);
    const int fit_width =
        TextWidth(handle_, font_.get(), WindowText(fit_button_)) + ScaledToDpi(28, dpi_);
    const int label_width = TextWidth(handle_, font_.get(), WindowText(run_label_));
    const int field_width = ScaledToDpi(kRunFieldWidth, dpi_);
    int x = pad;
    MoveWindow(fit_button_, x, pad, fit_width, control_height, TRUE);
    x += fit_width + 2 * pad;
    MoveWindow(run_label_, x, pad, label_width, control_height, TRUE);
    x += label_width;
    // The spin's arrows take the field's right end once it is its buddy again.
    MoveWindow(run_edit_, x, pad, field_width, control_height, TRUE);
    SendMessageW(run_spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(run_edit_), 0);
    const int strip = control_height + 2 * pad;

    SendMessageW(status_bar_, WM_SIZE, 0, 0);
    RECT status{};
    GetWindowRect(status_bar_, &status);
    const int status_height = status.bottom - status.top;
    MoveWindow(canvas_->Handle(), 0, strip, client.right,
               std::max(1, static_cast<int>(client.bottom) - strip - status_height), TRUE);
    UpdateStatus();
}

void TPlotWindow::UpdateStatus() {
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
    const bool busy = IsBusy();
    // The last part keeps room for the size grip.
    const int grip = GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi_));
    const int busy_width =
        busy ? ScaledToDpi(kProgressWidth + kCancelWidth + 3 * kStripPadding, dpi_) + grip : grip;
    const dotplot::StatusFit fit = dotplot::FitStatusTexts(
        {static_cast<int>(client.right) - busy_width, width(left), width(plot), width(note_text_)});
    const int note_width = fit.note_shown ? width(note_text_) : 0;
    const int plot_width = fit.plot_shown ? width(plot) : 0;
    int edges[kStatusParts];
    edges[kBusyPart] = -1;
    edges[kPlotPart] = std::max(0, static_cast<int>(client.right) - busy_width);
    edges[kNotePart] = std::max(0, edges[kPlotPart] - plot_width);
    edges[kCellPart] = std::max(0, edges[kNotePart] - note_width);
    SendMessageW(status_bar_, SB_SETPARTS, kStatusParts, reinterpret_cast<LPARAM>(edges));
    const auto set = [this](int part, const std::string& text, bool shown) {
        const std::wstring wide = shown ? Wide(text) : std::wstring();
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
    ShowWindow(progress_, busy ? SW_SHOWNA : SW_HIDE);
    ShowWindow(cancel_, busy ? SW_SHOWNA : SW_HIDE);
}

void TPlotWindow::ShowMessage(const std::string& text, int milliseconds) {
    message_ = text;
    SetTimer(handle_, kMessageTimer, static_cast<UINT>(milliseconds), nullptr);
    UpdateStatus();
}

void TPlotWindow::UpdateTitle() {
    const std::string title = dotplot::WindowTitle(
        canvas_->Plot() != nullptr, canvas_->Sequence1(), canvas_->Sequence2(),
        canvas_->Plot() != nullptr ? files_.coordinate_file : std::filesystem::path());
    SetWindowTextW(handle_, Wide(title).c_str());
}

void TPlotWindow::UpdateCommands() {
    const bool plot = canvas_->Plot() != nullptr;
    for (const int id : {kExportCommand, kCopyCellCommand, kCopyPictureCommand, kZoomInCommand,
                         kZoomOutCommand, kGoToCommand})
        EnableMenuItem(menu_, static_cast<UINT>(id), MenuState(plot ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu_, kAttachCommand,
                   MenuState(plot && !files_.ComparesSequences() ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu_, kLegendCommand,
                  MenuState(canvas_->LegendShown() ? MF_CHECKED : MF_UNCHECKED));
}

dotplot::PlotSource TPlotWindow::WithMinimumRun(dotplot::PlotSource files) const {
    // Two sequences are searched for their runs at the field's minimum run; a refusal of a
    // plot too slow to make points to the field.
    if (files.ComparesSequences()) {
        files.minimum_run = wanted_minimum_run_;
        files.minimum_run_option = "a minimum run of";
    }
    return files;
}

void TPlotWindow::OpenFiles(const dotplot::PlotSource& files) {
    jobs_->StartLoad(WithMinimumRun(files));
    UpdateBusy();
}

void TPlotWindow::AttachChains(const std::wstring& chain1, const std::wstring& chain2) {
    const dotplot::DotPlot* plot = canvas_->Plot();
    if (plot == nullptr || files_.ComparesSequences()) return;
    dotplot::PlotSource files = files_;
    files.sequence_file1 = chain1;
    files.sequence_file2 = chain2;
    // Two sequence files are read at once; only the coordinate file is worth a worker.
    auto attached = std::make_shared<dotplot::LoadedPlot>(dotplot::AttachSequences(files, *plot));
    if (attached->read.status != dotplot::ReadStatus::Loaded) {
        dialogs_.ShowError(handle_, Wide(attached->read.message));
        return;
    }
    files_ = files;
    ShowSequences(std::move(attached));
    UpdateTitle();
}

void TPlotWindow::ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    note_text_ = sequences->note;
    canvas_->SetSequences(std::move(sequences));
    UpdateStatus();
}

void TPlotWindow::SetMinimumRun(std::uint32_t minimum_run) {
    ShowMinimumRun(std::clamp<std::uint32_t>(minimum_run, 1, dotplot::kLargestMinimumRun));
    MinimumRunChanged(wanted_minimum_run_);
}

void TPlotWindow::ShowMinimumRun(std::uint32_t minimum_run) {
    wanted_minimum_run_ = minimum_run;
    setting_run_text_ = true;
    SendMessageW(run_spin_, UDM_SETPOS32, 0, static_cast<LPARAM>(minimum_run));
    SetWindowTextW(run_edit_, std::to_wstring(minimum_run).c_str());
    setting_run_text_ = false;
}

void TPlotWindow::MinimumRunTyped() {
    if (setting_run_text_) return;
    // Only a whole number within the spin's range counts; anything else waits for more
    // typing, and the field shows the value in force again when it loses the focus.
    const std::wstring text = WindowText(run_edit_);
    std::uint64_t value = 0;
    for (const wchar_t character : text) {
        if (character < L'0' || character > L'9') return;
        value = value * 10 + static_cast<std::uint64_t>(character - L'0');
        if (value > dotplot::kLargestMinimumRun) return;
    }
    if (text.empty() || value < 1) return;
    wanted_minimum_run_ = static_cast<std::uint32_t>(value);
    MinimumRunChanged(wanted_minimum_run_);
}

void TPlotWindow::SequenceRunChanged(std::uint32_t minimum_run) {
    if (searched_runs_ && minimum_run >= 2 && minimum_run >= searched_runs_->minimum_run) {
        // The runs found hold those of every larger minimum run.
        if (canvas_->Runs() != nullptr && canvas_->Runs()->minimum_run == minimum_run) return;
        auto kept = std::make_shared<const dotplot::RunPlot>(
            dotplot::RunPlotOfAtLeast(*searched_runs_, minimum_run));
        plot_text_ = dotplot::DescribeRunPlot(*kept, LocaleCount);
        canvas_->SetRuns(std::move(kept));
        ++filters_ended_;
        UpdateStatus();
        return;
    }
    if (!searched_runs_ && minimum_run < 2) return;  // the identity plot shows already
    // Shorter runs than were searched for, or the identity plot: found anew on the worker,
    // with progress and Cancel.
    jobs_->StartLoad(WithMinimumRun(files_));
    UpdateBusy();
}

void TPlotWindow::MinimumRunChanged(std::uint32_t minimum_run) {
    const std::shared_ptr<const dotplot::DotPlot>& plot = canvas_->SharedPlot();
    if (!plot) return;
    if (files_.ComparesSequences()) {
        SequenceRunChanged(minimum_run);
        return;
    }
    if (std::shared_ptr<const dotplot::CellStore> cells = filtered_.Find(minimum_run)) {
        jobs_->CancelFilter();
        canvas_->SetShownCells(minimum_run, std::move(cells));
        ++filters_ended_;
        UpdateBusy();
        return;
    }
    jobs_->StartFilter(plot, minimum_run);
    UpdateBusy();
}

void TPlotWindow::UpdateBusy() {
    const bool busy = IsBusy();
    // A filter tells no progress until its first report, nor a load before its first.
    if (busy && (!IsWindowVisible(progress_) || !IsLoading())) progress_known_ = false;
    if (!progress_known_) {
        SetWindowLongPtrW(progress_, GWL_STYLE,
                          GetWindowLongPtrW(progress_, GWL_STYLE) | PBS_MARQUEE);
        SendMessageW(progress_, PBM_SETMARQUEE, busy, 30);
    }
    UpdateStatus();
}

void TPlotWindow::ShowProgress(std::uint64_t done, std::uint64_t total) {
    const std::optional<int> permille = dotplot::ProgressPermille(done, total);
    if (!permille) return;
    if (!progress_known_) {
        progress_known_ = true;
        SendMessageW(progress_, PBM_SETMARQUEE, FALSE, 0);
        SetWindowLongPtrW(
            progress_, GWL_STYLE,
            GetWindowLongPtrW(progress_, GWL_STYLE) & ~static_cast<LONG_PTR>(PBS_MARQUEE));
        SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
    }
    SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(*permille), 0);
}

void TPlotWindow::CancelWork() {
    if (jobs_->IsLoading()) {
        jobs_->CancelLoad();  // reports the cancelled load before it returns
    } else if (jobs_->IsFiltering()) {
        jobs_->CancelFilter();
        // The field shows what the plot shows.
        ShowMinimumRun(canvas_->MinimumRun());
        ShowMessage(dotplot::kFilteringCancelledText, dotplot::kStatusMessageMs);
        ++filters_ended_;
    }
    UpdateBusy();
}

void TPlotWindow::OnLoadProgress(std::uint64_t done, std::uint64_t total) {
    ShowProgress(done, total);
}

void TPlotWindow::OnFilterProgress(std::uint64_t done, std::uint64_t total) {
    if (!jobs_->IsLoading()) ShowProgress(done, total);
}

void TPlotWindow::OnLoadFinished(const dotplot::PlotSource& source,
                                 std::shared_ptr<dotplot::LoadedPlot> result) {
    switch (result->read.status) {
        case dotplot::ReadStatus::Loaded: {
            auto plot = std::shared_ptr<const dotplot::DotPlot>(result, &result->read.plot);
            jobs_->CancelFilter();
            filtered_.Reset(plot);
            const bool same_files = source.sequence_file1 == files_.sequence_file1 &&
                                    source.sequence_file2 == files_.sequence_file2 &&
                                    source.record1 == files_.record1 &&
                                    source.record2 == files_.record2 &&
                                    source.coordinate_file == files_.coordinate_file;
            files_ = source;
            searched_runs_ = result->runs;
            if (searched_runs_) {
                // A plot made of runs: its field stays on, and changing it filters or searches.
                plot_text_ = dotplot::DescribeRunPlot(*searched_runs_, LocaleCount);
                EnableWindow(run_edit_, TRUE);
                EnableWindow(run_spin_, TRUE);
                canvas_->SetRunPlot(std::move(plot), searched_runs_, same_files);
                ShowSequences(std::move(result));
                UpdateCommands();
                UpdateTitle();
                SetFocus(canvas_->Handle());
                // The field may have moved on while the search ran.
                SequenceRunChanged(wanted_minimum_run_);
                break;
            }
            // Recent files reopen coordinate files; a comparison is made again from its files.
            if (!source.ComparesSequences()) RememberRecent(source.coordinate_file);
            plot_text_ = dotplot::DescribePlot(*plot, LocaleCount);
            // Runs need the exact cells: a coarse plot shows all its cells, its field says 1
            // and is off, and both say why.
            const dotplot::MinimumRunBox box = dotplot::MinimumRunBoxFor(*plot);
            if (!box.enabled) ShowMinimumRun(1);
            EnableWindow(run_edit_, box.enabled);
            EnableWindow(run_spin_, box.enabled);
            TTTOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.hwnd = handle_;
            tool.uId = reinterpret_cast<UINT_PTR>(run_edit_);
            const std::wstring tip = Wide(box.tool_tip);
            tool.lpszText = const_cast<wchar_t*>(tip.c_str());
            SendMessageW(tooltips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
            if (!box.refusal.empty()) ShowMessage(box.refusal, dotplot::kRefusalMessageMs);
            canvas_->SetPlot(std::move(plot));
            // The proteins' names and residues where known, else "chain 1" and "chain 2".
            ShowSequences(std::move(result));
            UpdateCommands();
            UpdateTitle();
            SetFocus(canvas_->Handle());
            MinimumRunChanged(wanted_minimum_run_);
            break;
        }
        case dotplot::ReadStatus::Refused:
            UpdateBusy();
            dialogs_.ShowError(handle_, Wide(result->read.message));
            // The field shows what the plot shows.
            if (canvas_->Plot() != nullptr && source.ComparesSequences())
                ShowMinimumRun(canvas_->MinimumRun());
            break;
        case dotplot::ReadStatus::Cancelled:
            ShowMessage(dotplot::LoadCancelledText(source), dotplot::kStatusMessageMs);
            if (canvas_->Plot() != nullptr && source.ComparesSequences())
                ShowMinimumRun(canvas_->MinimumRun());
            break;
    }
    ++loads_ended_;
    UpdateBusy();
}

void TPlotWindow::OnFilterFinished(std::shared_ptr<const dotplot::DotPlot> plot,
                                   std::uint32_t minimum_run,
                                   std::shared_ptr<const dotplot::CellStore> cells) {
    if (!filtered_.Keep(plot, minimum_run, cells)) return;
    if (wanted_minimum_run_ == minimum_run) canvas_->SetShownCells(minimum_run, std::move(cells));
    ++filters_ended_;
    UpdateBusy();
}

void TPlotWindow::ExportTo(const std::wstring& file_name) {
    if (canvas_->Plot() == nullptr) return;
    const TGdiPictureToolkit toolkit;
    const std::string failure = dotplot::WritePicture(std::filesystem::path(file_name),
                                                      canvas_->CurrentPicture(), toolkit, files_);
    if (!failure.empty()) dialogs_.ShowError(handle_, Wide(failure));
}

void TPlotWindow::ChooseAndOpen() {
    if (const std::optional<std::wstring> name = dialogs_.ChooseFileToOpen(handle_)) {
        dotplot::PlotSource files;
        files.coordinate_file = *name;
        OpenFiles(files);
    }
}

void TPlotWindow::ChooseAndCompare() {
    if (const auto names = dialogs_.ChooseSequenceFiles(handle_, Wide(dotplot::kCompareTitle))) {
        dotplot::PlotSource files;
        files.sequence_file1 = names->first;
        files.sequence_file2 = names->second;
        OpenFiles(files);
    }
}

void TPlotWindow::ChooseAndAttach() {
    if (canvas_->Plot() == nullptr || files_.ComparesSequences()) return;
    if (const auto names = dialogs_.ChooseSequenceFiles(handle_, Wide(dotplot::kAttachTitle)))
        AttachChains(names->first, names->second);
}

void TPlotWindow::ChooseAndExport() {
    if (canvas_->Plot() == nullptr) return;
    if (const std::optional<std::wstring> name = dialogs_.ChooseExportFile(handle_))
        ExportTo(*name);
}

void TPlotWindow::ChooseAndGoTo() {
    const dotplot::DotPlot* plot = canvas_->Plot();
    if (plot == nullptr) return;
    static const std::vector<dotplot::RecordSpan> kNoRecords;
    const auto& sequence1 = canvas_->Sequence1();
    const auto& sequence2 = canvas_->Sequence2();
    if (const auto target = dialogs_.ChooseGoTo(handle_, plot->length1, plot->length2,
                                                sequence1 ? sequence1->records : kNoRecords,
                                                sequence2 ? sequence2->records : kNoRecords))
        canvas_->GoTo(target->p1, target->p2);
}

void TPlotWindow::CopyCell() {
    const dotplot::DotPlot* plot = canvas_->Plot();
    if (plot == nullptr) return;
    const std::optional<dotplot::StoredCell> cell = canvas_->PointerCell();
    if (!cell) {
        ShowMessage(dotplot::kPointAtACellText, dotplot::kStatusMessageMs);
        return;
    }
    dialogs_.CopyText(handle_, Wide(dotplot::CellPositions(*plot, cell->x, cell->y)));
}

void TPlotWindow::CopyPicture() {
    if (canvas_->Plot() == nullptr) return;
    const TGdiPictureToolkit toolkit;
    const dotplot::PlotPicture picture = canvas_->CurrentPicture();
    const std::optional<dotplot::GreyImage> image = toolkit.Draw(
        dotplot::LayOutPicture(picture.content, dotplot::PictureMeasure(toolkit.Measure())),
        dotplot::PlotPixels(picture));
    if (image) dialogs_.CopyPicture(handle_, *image);
}

void TPlotWindow::ShowAbout() {
    dialogs_.ShowAbout(handle_, Wide(dotplot::AboutHeading(VEXARON_VERSION_STRING) + "\n\n" +
                                     dotplot::kAboutDescription + "\n\n" + dotplot::kLicenseText));
}

void TPlotWindow::ToggleLegend() {
    canvas_->SetLegendShown(!canvas_->LegendShown());
    KeepLegendSetting(canvas_->LegendShown());
    UpdateCommands();
}

void TPlotWindow::TakeDroppedFiles(HDROP drop) {
    std::vector<std::filesystem::path> dropped;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count; ++index) {
        std::wstring name(DragQueryFileW(drop, index, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size())));
        dropped.emplace_back(name);
    }
    DragFinish(drop);
    if (const std::optional<dotplot::PlotSource> files = dotplot::DroppedPlotSource(dropped))
        OpenFiles(*files);
}

void TPlotWindow::Command(int id, int code) {
    if (id == kMinimumRunEditId) {
        if (code == EN_CHANGE) MinimumRunTyped();
        if (code == EN_KILLFOCUS) ShowMinimumRun(wanted_minimum_run_);
        return;
    }
    switch (id) {
        case kOpenCommand:
            ChooseAndOpen();
            break;
        case kCompareCommand:
            ChooseAndCompare();
            break;
        case kExportCommand:
            ChooseAndExport();
            break;
        case kAttachCommand:
            ChooseAndAttach();
            break;
        case kQuitCommand:
            DestroyWindow(handle_);
            break;
        case kCopyCellCommand:
            CopyCell();
            break;
        case kCopyPictureCommand:
            CopyPicture();
            break;
        case kZoomInCommand:
            canvas_->ZoomIn();
            break;
        case kZoomOutCommand:
            canvas_->ZoomOut();
            break;
        case kFitCommand:
        case kFitButtonId:
            canvas_->Fit();
            if (id == kFitButtonId) SetFocus(canvas_->Handle());
            break;
        case kGoToCommand:
            ChooseAndGoTo();
            break;
        case kLegendCommand:
            ToggleLegend();
            break;
        case kAboutCommand:
            ShowAbout();
            break;
        case kCancelButtonId:
            CancelWork();
            break;
        default:
            if (id >= kRecentFileCommand &&
                id < kRecentFileCommand + static_cast<int>(dotplot::kRecentFiles)) {
                const std::vector<std::filesystem::path> files = RecentSetting();
                const auto index = static_cast<std::size_t>(id - kRecentFileCommand);
                if (index < files.size()) {
                    dotplot::PlotSource source;
                    source.coordinate_file = files[index];
                    OpenFiles(source);
                }
            }
            break;
    }
}

bool TPlotWindow::TranslateKeys(MSG& message) const {
    if (handle_ == nullptr) return false;
    const HACCEL keys = GetFocus() == run_edit_ ? keys_in_field_ : keys_;
    return TranslateAcceleratorW(handle_, keys, &message) != 0;
}

void TPlotWindow::ShowFailure(const std::exception& failure) {
    dialogs_.ShowError(handle_, WideFromUtf8(failure.what()));
}

LRESULT TPlotWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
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
            limits->ptMinTrackSize = {ScaledToDpi(480, dpi_), ScaledToDpi(360, dpi_)};
            return 0;
        }
        case WM_DPICHANGED: {
            ApplyDpi(HIWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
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
        case kJobsReportMessage:
            if (jobs_) jobs_->DeliverReports();
            return 0;
        case WM_DROPFILES:
            TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_SETFOCUS:
            if (canvas_ != nullptr) SetFocus(canvas_->Handle());
            return 0;
        case WM_DESTROY:
            if (on_destroy_ == TPlotOnDestroy::EndMessageLoop) PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void DispatchPlotMessage(const TPlotWindow& window, MSG& message) {
    if (window.TranslateKeys(message)) return;
    if (window.Handle() != nullptr && IsDialogMessageW(window.Handle(), &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunPlotMessageLoop(const TPlotWindow& window) {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got == -1) return 1;
        DispatchPlotMessage(window, message);
    }
}
