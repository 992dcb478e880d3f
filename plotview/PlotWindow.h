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
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlotFiles.h"
#include "plot/viewer/plot_controller.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TPlotDialogs;
class TPlotView;

// The flow (what a load, a filter or Cancel shows, which commands are on) is the plot
// library's PlotController; this window gives it Qt's controls and dialogs.
class TPlotWindow : public QMainWindow, private dotplot::PlotFrontEnd {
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
    [[nodiscard]] const std::filesystem::path& FileName() const {
        return controller_->Files().coordinate_file;
    }
    [[nodiscard]] const dotplot::PlotSource& Files() const { return controller_->Files(); }
    // The files last opened, the latest first.
    [[nodiscard]] std::vector<std::filesystem::path> RecentFiles() const override;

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
    void ShowAbout();
    void FitStatusTexts();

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
    void OnLoadEnded() override { emit LoadFinished(); }
    void OnShownCellsChanged() override { emit ShownCellsChanged(); }

    TPlotDialogs& dialogs_;
    TPlotView* view_;
    QSpinBox* minimum_run_;
    QLabel* cell_label_;
    QLabel* plot_label_;
    QLabel* note_label_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QMenu* recent_menu_;
    std::map<dotplot::PlotAction, QAction*> actions_;  // those whose state follows the plot
    // Last, so that it goes first: no worker's report reaches a window half gone.
    std::unique_ptr<dotplot::PlotController> controller_;
};
