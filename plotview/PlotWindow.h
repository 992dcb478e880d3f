// SPDX-License-Identifier: MIT
// The viewer's window: the plot view, File > Open (also Open recent, a dropped file or the
// command line's file), File > Compare (two sequence files, also dropped together) and
// Attach chains, the minimum-run box, the View menu (zoom, fit, go to, legend), copy
// of the cell under the pointer or of the picture, export of the view, and a status bar
// with the cell under the pointer, the plot's size and resolution, and the progress of a
// load or a filter, either of which can be cancelled.
#pragma once

#include <QMainWindow>
#include <QString>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "PlotFiles.h"
#include "cell_store.h"
#include "coordinate_reader.h"
#include "plot_jobs.h"
#include "plot_source.h"
#include "run_plot.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TPlotDialogs;
class TPlotView;

// The loads and filters run on the plot library's workers (plot_jobs.h), whose reports the
// window hears on its own thread.
class TPlotWindow : public QMainWindow, private dotplot::PlotJobsListener {
    Q_OBJECT

  public:
    explicit TPlotWindow(TPlotDialogs& dialogs, QWidget* parent = nullptr);
    ~TPlotWindow() override;

    // Starts loading the coordinate file `file_name`; the plot shown stays until the new one
    // has loaded. Every name here is the system's bytes (PlotFiles.h).
    void OpenFile(const std::filesystem::path& file_name);
    // The same for any plot's files: a coordinate file with its chains or without, or two
    // sequence files to compare.
    void OpenFiles(const dotplot::PlotSource& files);
    // Reads two sequence files as the chains of the coordinate file shown; reports a refusal
    // in the error box and keeps what is shown.
    void AttachChains(const std::filesystem::path& chain1, const std::filesystem::path& chain2,
                      std::string record1 = {}, std::string record2 = {});
    // Sets the minimum-run box.
    void SetMinimumRun(std::uint32_t minimum_run);
    // Writes what the view shows to a PNG or SVG file; reports failures in the error box.
    void ExportTo(const std::filesystem::path& file_name);
    // The names the plot's picture shows: the axis titles and, where known, the residues of
    // each chain, one letter a position from position 1.
    struct TPlotNames {
        QString horizontal_title;
        QString vertical_title;
        QString horizontal_residues;
        QString vertical_residues;
    };
    void SetPlotNames(const TPlotNames& names);

    [[nodiscard]] TPlotView* View() const { return view_; }
    [[nodiscard]] const std::filesystem::path& FileName() const { return files_.coordinate_file; }
    [[nodiscard]] const dotplot::PlotSource& Files() const { return files_; }
    // The files last opened, the latest first.
    [[nodiscard]] std::vector<std::filesystem::path> RecentFiles() const;

  signals:
    // A load ended, loaded, refused or cancelled.
    void LoadFinished();
    // The view shows the cells of another minimum run, or a filter was cancelled.
    void ShownCellsChanged();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Asks for the record of each sequence file of `files` that holds several and has none
    // chosen yet; false when the user cancelled.
    bool AskForRecords(dotplot::PlotSource& files);
    void ChooseAndOpen();
    void ChooseAndCompare();
    void ChooseAndAttach();
    // Names the axes after the sequences, where known, and shows the note on their files;
    // the caller updates the title once the view is drawn.
    void ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences);
    void ChooseAndExport();
    void ChooseAndGoTo();
    void CopyCell();
    void CopyPicture();
    void ShowAbout();
    // What the workers report.
    void OnLoadProgress(std::uint64_t done, std::uint64_t total) override;
    void OnLoadFinished(const dotplot::PlotSource& source,
                        std::shared_ptr<dotplot::LoadedPlot> result) override;
    void OnFilterProgress(std::uint64_t done, std::uint64_t total) override;
    void OnFilterFinished(std::shared_ptr<const dotplot::DotPlot> plot, std::uint32_t minimum_run,
                          std::shared_ptr<const dotplot::CellStore> cells) override;
    void ShowProgress(std::uint64_t done, std::uint64_t total);
    void MinimumRunChanged(int value);
    // The minimum run of two sequences compared changed: the runs found filtered, or searched
    // anew on the worker.
    void SequenceRunChanged(std::uint32_t minimum_run);
    [[nodiscard]] dotplot::PlotSource WithMinimumRun(dotplot::PlotSource files) const;
    void CancelWork();
    void UpdateBusy();
    void UpdateTitle();
    void RememberRecent(const std::filesystem::path& file_name);
    void RebuildRecentMenu();
    void FitStatusTexts();

    TPlotDialogs& dialogs_;
    TPlotView* view_;
    QSpinBox* minimum_run_;
    QLabel* cell_label_;
    QLabel* plot_label_;
    QLabel* note_label_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QAction* export_action_;
    QAction* attach_action_;
    QMenu* recent_menu_;
    QList<QAction*> plot_actions_;     // enabled once a plot shows
    dotplot::PlotSource files_;        // of the plot shown
    dotplot::FilteredCells filtered_;  // of the plot shown, by minimum run
    // The runs of the sequences compared at the minimum run searched, which larger ones
    // filter; null where the plot shown is not made of runs.
    std::shared_ptr<const dotplot::RunPlot> searched_runs_;
    std::chrono::steady_clock::time_point load_started_;
    // Last, so that it goes first: no worker's report reaches a window half gone.
    std::unique_ptr<dotplot::PlotJobs> jobs_;
};
