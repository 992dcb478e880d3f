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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlotCanvas.h"
#include "PlotUserDialogs.h"
#include "PlotWindowIds.h"
#include "plot_jobs.h"
#include "plot_source.h"
#include "run_plot.h"
#include "win32_handles.h"
#include "window_procedure.h"

// Whether closing the window also ends the thread's message loop, as the program's window
// does.
enum class TPlotOnDestroy { KeepMessageLoop, EndMessageLoop };

// The message by which the workers ask the window to take their reports.
inline constexpr UINT kJobsReportMessage = WM_APP + 1;

class TPlotWindow final : private dotplot::PlotJobsListener {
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

    [[nodiscard]] bool IsBusy() const {
        return jobs_ && (jobs_->IsLoading() || jobs_->IsFiltering());
    }
    [[nodiscard]] bool IsLoading() const { return jobs_ && jobs_->IsLoading(); }
    [[nodiscard]] const TPlotCanvas& Canvas() const { return *canvas_; }
    [[nodiscard]] TPlotCanvas& Canvas() { return *canvas_; }
    [[nodiscard]] const dotplot::PlotSource& Files() const { return files_; }
    // The coordinate files last opened, the latest first, as File > Open recent lists them.
    [[nodiscard]] std::vector<std::filesystem::path> RecentFiles() const;
    // The keys of the menus, for the message loop.
    [[nodiscard]] bool TranslateKeys(MSG& message) const;

    // How many loads and filters have ended (loaded, refused, cancelled, filtered) since the
    // window was made, so a caller can wait for the next.
    [[nodiscard]] std::uint64_t LoadsEnded() const { return loads_ended_; }
    [[nodiscard]] std::uint64_t FiltersEnded() const { return filters_ended_; }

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

    // dotplot::PlotJobsListener
    void OnLoadProgress(std::uint64_t done, std::uint64_t total) override;
    void OnLoadFinished(const dotplot::PlotSource& source,
                        std::shared_ptr<dotplot::LoadedPlot> result) override;
    void OnFilterProgress(std::uint64_t done, std::uint64_t total) override;
    void OnFilterFinished(std::shared_ptr<const dotplot::DotPlot> plot, std::uint32_t minimum_run,
                          std::shared_ptr<const dotplot::CellStore> cells) override;

    void ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences);
    void ShowProgress(std::uint64_t done, std::uint64_t total);
    void MinimumRunTyped();
    void MinimumRunChanged(std::uint32_t minimum_run);
    // The minimum run of two sequences compared changed: the runs found filtered, or searched
    // anew on the worker.
    void SequenceRunChanged(std::uint32_t minimum_run);
    [[nodiscard]] dotplot::PlotSource WithMinimumRun(dotplot::PlotSource files) const;
    void ShowMinimumRun(std::uint32_t minimum_run);
    void CancelWork();
    void UpdateBusy();
    void UpdateTitle();
    void UpdateCommands();
    void UpdateStatus();
    void ShowMessage(const std::string& text, int milliseconds);
    void TakeDroppedFiles(HDROP drop);

    void ChooseAndOpen();
    void ChooseAndCompare();
    void ChooseAndAttach();
    void ChooseAndExport();
    void ChooseAndGoTo();
    void CopyCell();
    void CopyPicture();
    void ShowAbout();
    void ToggleLegend();
    void RememberRecent(const std::filesystem::path& file);
    void RebuildRecentMenu();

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

    std::unique_ptr<dotplot::PlotJobs> jobs_;
    dotplot::FilteredCells filtered_;
    dotplot::PlotSource files_;  // of the plot shown
    // The runs of the sequences compared at the minimum run searched, which larger ones
    // filter; null where the plot shown is not made of runs.
    std::shared_ptr<const dotplot::RunPlot> searched_runs_;
    std::string plot_text_;                 // the plot's size and resolution
    std::string note_text_;                 // the note on its sequence files
    std::string message_;                   // a passing message, shown in the cell's place
    std::uint32_t wanted_minimum_run_ = 1;  // what the spin control says
    bool setting_run_text_ = false;         // the window itself changes the spin's field
    bool progress_known_ = false;           // the progress bar shows a share, not a marquee
    std::uint64_t loads_ended_ = 0;
    std::uint64_t filters_ended_ = 0;
};

// Runs the thread's message loop, with the window's keys, until WM_QUIT; returns its code.
int RunPlotMessageLoop(const TPlotWindow& window);
// What the loop does with one message: the window's keys first, then the usual.
void DispatchPlotMessage(const TPlotWindow& window, MSG& message);
