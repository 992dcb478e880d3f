// SPDX-License-Identifier: MIT
// vexaron-plot's window on the Win32 API: the menus, a strip with the Fit button and the
// minimum-run spin control, the plot itself (TPlotCanvas), and the status bar with the cell
// under the pointer, the plot's size and resolution, and a progress bar with Cancel while a
// load or a filter runs on a worker thread. The rules behind it (what loads, what the texts
// say, how the view moves, how a picture is made) are the plot library's, shared with the
// Qt viewer; this only wires them to the system's controls.
#pragma once

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlotCanvas.h"
#include "PlotUserDialogs.h"
#include "PlotWindowIds.h"
#include "plot/viewer/plot_controller.h"
#include "viewer_texts.h"
#include "win32_handles.h"
#include "window_procedure.h"

// Whether closing the window also ends the thread's message loop, as the program's window
// does.
enum class TPlotOnDestroy { KeepMessageLoop, EndMessageLoop };

// The message by which the workers ask the window to take their reports.
inline constexpr UINT kJobsReportMessage = WM_APP + 1;

// The flow (what a load, a filter or Cancel shows, which commands are on) is the plot
// library's PlotController; this window gives it the system's controls and dialogs.
class TPlotWindow final : private dotplot::PlotFrontEnd {
  public:
    // Created hidden; Show() puts it on screen.
    explicit TPlotWindow(TPlotUserDialogs& dialogs,
                         TPlotOnDestroy on_destroy = TPlotOnDestroy::KeepMessageLoop,
                         dotplot::PlotWork work = {});
    ~TPlotWindow();
    TPlotWindow(const TPlotWindow&) = delete;
    TPlotWindow& operator=(const TPlotWindow&) = delete;

    // Null once the window has been closed.
    [[nodiscard]] HWND Handle() const { return handle_; }
    void Show(int show_command = SW_SHOWNORMAL);

    // Loads a coordinate file (with its chains or without) or compares two sequence files,
    // on a worker; the plot shown stays until the new one has loaded.
    void OpenFiles(const dotplot::PlotSource& files);
    // Reads the two sequence files of the chains of the coordinate file shown.
    void AttachChains(const std::wstring& chain1, const std::wstring& chain2);
    // The spin control's value, and so the cells shown once a plot is loaded.
    void SetMinimumRun(std::uint32_t minimum_run);
    // Writes what the view shows as PNG or SVG, by the name's extension; a failure is shown
    // in an error box.
    void ExportTo(const std::wstring& file_name);

    [[nodiscard]] bool IsBusy() const { return controller_ && controller_->IsBusy(); }
    [[nodiscard]] bool IsLoading() const { return controller_ && controller_->IsLoading(); }
    [[nodiscard]] const TPlotCanvas& Canvas() const { return *canvas_; }
    [[nodiscard]] TPlotCanvas& Canvas() { return *canvas_; }
    [[nodiscard]] const dotplot::PlotSource& Files() const { return controller_->Files(); }
    // The coordinate files last opened, the latest first, as File > Open recent lists them.
    [[nodiscard]] std::vector<std::filesystem::path> RecentFiles() const override;
    // The keys of the menus, for the message loop.
    [[nodiscard]] bool TranslateKeys(MSG& message) const;

    // Called once a load has ended (loaded, refused or cancelled), and once the view shows
    // the cells of another minimum run or a filter was cancelled.
    std::function<void()> load_ended;
    std::function<void()> shown_cells_changed;

  private:
    friend struct TWindowProcedure<TPlotWindow>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // What no handler caught, shown to the user.
    void ShowFailure(const std::exception& failure);
    void CreateControls();
    void CreateMenus();
    void ApplyDpi(int dpi);
    void LayOut();
    void Command(int id, int code);

    void MinimumRunTyped();
    void UpdateStatus();
    void TakeDroppedFiles(HDROP drop);
    void ShowAbout();
    void ToggleLegend();
    void ToggleAnnotations();

    // dotplot::PlotFrontEnd
    void SetTitle(const std::string& title) override;
    void EnableAction(dotplot::PlotAction action, bool enabled) override;
    void SetPlotText(const std::string& text) override;
    void SetNoteText(const std::string& text) override;
    void ShowMessage(const std::string& text, int milliseconds) override;
    void ShowError(const std::string& text) override;
    void ShowMinimumRun(std::uint32_t minimum_run) override;
    void EnableMinimumRun(bool enabled, const std::string& tool_tip) override;
    void ShowBusy(bool busy, bool share_unknown) override;
    void ShowProgress(int permille, const std::string& text) override;
    void ShowRecentFiles(const std::vector<std::filesystem::path>& files) override;
    [[nodiscard]] const dotplot::PlotViewState& ViewState() const override;
    void ShowPlot(std::shared_ptr<const dotplot::DotPlot> plot) override;
    void ShowRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                     std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region) override;
    void ShowRuns(std::shared_ptr<const dotplot::RunPlot> runs) override;
    void ShowCells(std::uint32_t minimum_run,
                   std::shared_ptr<const dotplot::CellStore> cells) override;
    void ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) override;
    void GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) override;
    void Repaint() override;
    void FocusPlot() override;
    std::optional<std::filesystem::path> ChooseFileToOpen() override;
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> ChooseSequenceFiles(
        const std::string& title) override;
    // No record list yet: a file of several shows its first, and the note says so.
    [[nodiscard]] bool ChoosesRecords() const override { return true; }
    std::optional<std::size_t> ChooseRecord(const dotplot::RecordQuestion& question) override;
    std::optional<std::filesystem::path> ChooseExportFile() override;
    std::optional<std::filesystem::path> ChooseAnnotationFile() override;
    std::optional<dotplot::GoToTarget> ChooseGoTo(
        std::uint64_t length1, std::uint64_t length2,
        const std::vector<dotplot::RecordSpan>& records1,
        const std::vector<dotplot::RecordSpan>& records2) override;
    std::string WritePicture(const std::filesystem::path& file,
                             const dotplot::PlotSource& shown) override;
    void CopyText(const std::string& text) override;
    void CopyPicture() override;
    void KeepRecentFiles(const std::vector<std::filesystem::path>& files) override;
    [[nodiscard]] std::string FormatCount(std::uint64_t count) const override;
    void OnLoadEnded() override;
    void OnShownCellsChanged() override;

    TPlotUserDialogs& dialogs_;
    const TPlotOnDestroy on_destroy_;
    HWND handle_ = nullptr;
    HWND fit_button_ = nullptr;
    HWND run_label_ = nullptr;
    HWND run_edit_ = nullptr;
    HWND run_spin_ = nullptr;
    HWND status_bar_ = nullptr;
    HWND progress_ = nullptr;
    HWND cancel_ = nullptr;
    HWND tooltips_ = nullptr;
    HMENU menu_ = nullptr;
    HMENU file_menu_ = nullptr;
    HMENU recent_menu_ = nullptr;
    std::unique_ptr<TPlotCanvas> canvas_;
    TFont font_;
    int dpi_ = 96;
    HACCEL keys_ = nullptr;           // every key of the menus
    HACCEL keys_in_field_ = nullptr;  // those that leave typing into a field alone

    std::string plot_text_ = dotplot::kNoPlotText;  // the plot's size and resolution
    std::string note_text_;                         // the note on its sequence files
    std::string message_;                           // a passing message, in the cell's place
    bool setting_run_text_ = false;                 // the window itself changes the spin's field
    bool progress_known_ = false;                   // the progress bar shows a share, not a marquee
    // Last, so that it goes first: no worker's report reaches a window half gone.
    std::unique_ptr<dotplot::PlotController> controller_;
};

// Runs the thread's message loop, with the window's keys, until WM_QUIT; returns its code.
int RunPlotMessageLoop(const TPlotWindow& window);
// What the loop does with one message: the window's keys first, then the usual.
void DispatchPlotMessage(const TPlotWindow& window, MSG& message);
