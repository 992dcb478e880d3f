// SPDX-License-Identifier: MIT
// The viewer window's flow, written once for every toolkit: what a load finishing, the
// minimum run changing, Cancel, a filter finishing and the chains attached do; which
// commands are on; what the title and the status bar say; which job starts; which files
// File > Open recent lists. The window (Qt or Win32) implements PlotFrontEnd with its own
// controls and hands the user's events to PlotController; it holds no rule of its own.
//
// Adding a feature to both viewers:
//   - A command whose state follows the plot shown: a value in PlotAction (and in
//     kPlotActions), its rule in PlotController::Enabled, and in each front end the menu item
//     or button that EnableAction turns on and off.
//   - What the command does: a PlotController method (ChooseAndExport is the pattern), which
//     asks the user and reaches outside only through PlotFrontEnd; each front end calls it
//     from its menu item. Where it needs something of the toolkit (a dialog, a writer),
//     that is one more pure virtual of PlotFrontEnd, in the toolkit's terms nowhere: paths,
//     UTF-8 text, the plot library's types.
//   - Whatever changes the plot shown ends in UpdateActions, so the new command's state
//     follows. The flow is tested once, on the controller with a fake front end
//     (tests/plot/plot_controller_test.cpp); a front end's tests check only its wiring.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plot_jobs.h"
#include "plot_source.h"
#include "plot_view_state.h"
#include "record_list.h"
#include "run_plot.h"
#include "viewer_input.h"

namespace dotplot {

// The window's commands that need a plot shown.
enum class PlotAction {
    Export,
    CopyCell,
    CopyPicture,
    ZoomIn,
    ZoomOut,
    GoTo,
    Attach,
    AddAnnotations
};
inline constexpr std::array kPlotActions = {
    PlotAction::Export,  PlotAction::CopyCell, PlotAction::CopyPicture, PlotAction::ZoomIn,
    PlotAction::ZoomOut, PlotAction::GoTo,     PlotAction::Attach,      PlotAction::AddAnnotations};

// What the controller asks of the window. Texts are UTF-8, names the system's paths.
class PlotFrontEnd {
  public:
    // What the window shows.
    virtual void SetTitle(const std::string& title) = 0;
    virtual void EnableAction(PlotAction action, bool enabled) = 0;
    // The status bar's plot part (its size and resolution) and note on its sequence files.
    virtual void SetPlotText(const std::string& text) = 0;
    virtual void SetNoteText(const std::string& text) = 0;
    // A passing status message, in the pointer's cell's place, for `milliseconds`.
    virtual void ShowMessage(const std::string& text, int milliseconds) = 0;
    // A modal error box; returns once it is dismissed.
    virtual void ShowError(const std::string& text) = 0;
    // The minimum-run box's value, set without reporting it back as the user's change.
    virtual void ShowMinimumRun(std::uint32_t minimum_run) = 0;
    virtual void EnableMinimumRun(bool enabled, const std::string& tool_tip) = 0;
    // Work runs or not: the progress bar and Cancel show or go. `share_unknown`: the bar
    // shows only that work goes on, until ShowProgress gives a share.
    virtual void ShowBusy(bool busy, bool share_unknown) = 0;
    // `permille` of 1000 done; `text` says the share and the time left.
    virtual void ShowProgress(int permille, const std::string& text) = 0;
    // File > Open recent anew, the latest first.
    virtual void ShowRecentFiles(const std::vector<std::filesystem::path>& files) = 0;

    // The plot view (its canvas); each Show draws anew where needed.
    [[nodiscard]] virtual const PlotViewState& ViewState() const = 0;
    virtual void ShowPlot(std::shared_ptr<const DotPlot> plot) = 0;
    virtual void ShowRunPlot(std::shared_ptr<const DotPlot> plot,
                             std::shared_ptr<const RunPlot> runs, bool keep_region) = 0;
    virtual void ShowRuns(std::shared_ptr<const RunPlot> runs) = 0;
    virtual void ShowCells(std::uint32_t minimum_run, std::shared_ptr<const CellStore> cells) = 0;
    virtual void ShowSequences(std::shared_ptr<const LoadedPlot> sequences) = 0;
    virtual void GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) = 0;
    // Paints the view now, so that the title, set next, never names a plot not yet drawn.
    virtual void Repaint() = 0;
    virtual void FocusPlot() = 0;

    // The user asked; nothing where the user cancelled.
    virtual std::optional<std::filesystem::path> ChooseFileToOpen() = 0;
    virtual std::optional<std::pair<std::filesystem::path, std::filesystem::path>>
    ChooseSequenceFiles(const std::string& title) = 0;
    // Whether the window has a list to choose a record of a file of several with; without
    // one, the first record is used and the plot's note says so.
    [[nodiscard]] virtual bool ChoosesRecords() const = 0;
    // The record's number from 1.
    virtual std::optional<std::size_t> ChooseRecord(const RecordQuestion& question) = 0;
    virtual std::optional<std::filesystem::path> ChooseExportFile() = 0;
    // The GFF3 file of features to add (File > Add annotations...).
    virtual std::optional<std::filesystem::path> ChooseAnnotationFile() = 0;
    virtual std::optional<GoToTarget> ChooseGoTo(std::uint64_t length1, std::uint64_t length2,
                                                 const std::vector<RecordSpan>& records1,
                                                 const std::vector<RecordSpan>& records2) = 0;

    // Outside the window.
    // Writes the view's picture to `file` (the format by its name); why not, or empty.
    // `shown` are the files of the plot shown, which the picture must not replace.
    virtual std::string WritePicture(const std::filesystem::path& file,
                                     const PlotSource& shown) = 0;
    virtual void CopyText(const std::string& text) = 0;
    virtual void CopyPicture() = 0;
    // The user's settings: File > Open recent's files, the latest first.
    [[nodiscard]] virtual std::vector<std::filesystem::path> RecentFiles() const = 0;
    virtual void KeepRecentFiles(const std::vector<std::filesystem::path>& files) = 0;
    // A count as the user's locale writes it.
    [[nodiscard]] virtual std::string FormatCount(std::uint64_t count) const = 0;

    // Told after the fact: a load ended (loaded, refused or cancelled); the view shows the
    // cells of another minimum run, or a filter was cancelled.
    virtual void OnLoadEnded() = 0;
    virtual void OnShownCellsChanged() = 0;

  protected:
    ~PlotFrontEnd() = default;
};

class PlotController final : private PlotJobsListener {
  public:
    // `wake` and `work` as PlotJobs takes them: the front end then calls DeliverReports on
    // its own thread. Nothing is asked of `front` before Start.
    PlotController(PlotFrontEnd& front, std::function<void()> wake, PlotWork work = {});
    ~PlotController();
    PlotController(const PlotController&) = delete;
    PlotController& operator=(const PlotController&) = delete;

    // Shows the window without a plot: its title, texts, commands and recent files.
    void Start();
    // The workers' reports, on the front end's thread once woken.
    void DeliverReports() { jobs_.DeliverReports(); }

    // Starts loading on a worker; the plot shown stays until the new one has loaded.
    void OpenFiles(const PlotSource& files);
    void OpenFile(const std::filesystem::path& coordinate_file);
    // Files dropped on the window; false where they are no plot's.
    bool OpenDropped(const std::vector<std::filesystem::path>& files);
    // The recent file at `index` (from 0), as File > Open recent lists it.
    void OpenRecent(std::size_t index);
    // Reads two sequence files as the chains of the coordinate file shown; a refusal goes
    // to the error box and what is shown stays.
    void AttachChains(const std::filesystem::path& chain1, const std::filesystem::path& chain2,
                      std::string record1 = {}, std::string record2 = {});
    void ExportTo(const std::filesystem::path& file);

    // The menu's commands: each asks the user what it needs first.
    void ChooseAndOpen();
    void ChooseAndCompare();
    void ChooseAndAttach();
    void ChooseAndExport();
    // File > Add annotations...: a GFF3 file's features on the records of either axis that
    // it names, kept with the plot's files; a refusal goes to the error box.
    void ChooseAndAddAnnotations();
    void AddAnnotations(const std::filesystem::path& gff_file);
    void ChooseAndGoTo();
    void CopyCell();
    void CopyPicture();

    // Puts `minimum_run` into the box (within 1 to kLargestMinimumRun) and shows its cells.
    void SetMinimumRun(std::uint32_t minimum_run);
    // The user changed the box to `minimum_run` (at least 1).
    void MinimumRunChanged(std::uint32_t minimum_run);
    // Cancel: the load running, else the filter.
    void Cancel();

    [[nodiscard]] bool Enabled(PlotAction action) const;
    // The files of the plot shown.
    [[nodiscard]] const PlotSource& Files() const { return files_; }
    // What the box says.
    [[nodiscard]] std::uint32_t MinimumRun() const { return minimum_run_; }
    [[nodiscard]] bool IsLoading() const { return jobs_.IsLoading(); }
    [[nodiscard]] bool IsBusy() const { return jobs_.IsLoading() || jobs_.IsFiltering(); }

  private:
    void OnLoadProgress(std::uint64_t done, std::uint64_t total) override;
    void OnLoadFinished(const PlotSource& source, std::shared_ptr<LoadedPlot> result) override;
    void OnFilterProgress(std::uint64_t done, std::uint64_t total) override;
    void OnFilterFinished(std::shared_ptr<const DotPlot> plot, std::uint32_t minimum_run,
                          std::shared_ptr<const CellStore> cells) override;

    void ShowLoaded(const PlotSource& source, std::shared_ptr<LoadedPlot> result);
    // Asks for the record of each sequence file of `files` that holds several and has none
    // chosen yet; false when the user cancelled.
    bool AskForRecords(PlotSource& files);
    // The cells of `minimum_run` shown: known ones at once, others filtered on the worker.
    void ShowMinimumRunCells(std::uint32_t minimum_run);
    // For two sequences compared: the runs found filtered, or searched anew on the worker.
    void SequenceRunChanged(std::uint32_t minimum_run);
    [[nodiscard]] PlotSource WithMinimumRun(PlotSource files) const;
    void ShowBoxValue(std::uint32_t minimum_run);
    void ShowSequences(std::shared_ptr<const LoadedPlot> sequences);
    void ShowDrawnTitle();
    void UpdateActions();
    void UpdateBusy();
    void ShowProgress(std::uint64_t done, std::uint64_t total);
    void RememberRecent(const std::filesystem::path& file);
    void StartLoad(const PlotSource& files);

    PlotFrontEnd& front_;
    PlotSource files_;        // of the plot shown
    FilteredCells filtered_;  // of the plot shown, by minimum run
    // The runs of the sequences compared at the minimum run searched, which larger ones
    // filter; null where the plot shown is not made of runs.
    std::shared_ptr<const RunPlot> searched_runs_;
    std::uint32_t minimum_run_ = 1;  // what the box says
    bool busy_shown_ = false;
    std::chrono::steady_clock::time_point work_started_;
    // Last, so that it goes first: no worker's report reaches a controller half gone.
    PlotJobs jobs_;
};

}  // namespace dotplot
