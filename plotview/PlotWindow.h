// SPDX-License-Identifier: MIT
// The viewer's window: the plot view, File > Open (also a dropped file or the command line's
// file), File > Compare (two sequence files, also dropped together), File > Attach chains, the
// minimum-run box, Fit, export of the view, and a status bar with the cell under the pointer, the
// plot's size and resolution, and the progress of a load.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "PlotFiles.h"
#include "plot_source.h"

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class TPlotDialogs;
class TPlotLoader;
class TPlotView;

class TPlotWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit TPlotWindow(TPlotDialogs& dialogs, QWidget* parent = nullptr);
    ~TPlotWindow() override;

    // Starts loading the coordinate file `file_name`; the plot shown stays until the new one
    // has loaded.
    void OpenFile(const QString& file_name);
    // The same for any plot's files: a coordinate file with its chains or without, or two
    // sequence files to compare.
    void OpenFiles(const TPlotFiles& files);
    // Reads two sequence files as the chains of the coordinate file shown; reports a refusal
    // in the error box and keeps what is shown.
    void AttachChains(const QString& chain1, const QString& chain2);
    // Sets the minimum-run box.
    void SetMinimumRun(std::uint32_t minimum_run);
    // Writes what the view shows to a PNG or SVG file; reports failures in the error box.
    void ExportTo(const QString& file_name);

    [[nodiscard]] TPlotView* View() const { return view_; }
    [[nodiscard]] const QString& FileName() const { return files_.coordinate_file; }
    [[nodiscard]] const TPlotFiles& Files() const { return files_; }

  signals:
    // A load ended, loaded, refused or cancelled.
    void LoadFinished();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ChooseAndOpen();
    void ChooseAndExport();
    void ChooseAndCompare();
    void ChooseAndAttach();
    void ShowLoaded(const TPlotFiles& files, std::shared_ptr<dotplot::LoadedPlot> result);
    void ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences);
    void ShowProgress(qint64 bytes_read, qint64 bytes_total);
    void UpdateTitle();

    TPlotDialogs& dialogs_;
    TPlotLoader* loader_;
    TPlotView* view_;
    QSpinBox* minimum_run_;
    QLabel* cell_label_;
    QLabel* plot_label_;
    QLabel* note_label_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QAction* export_action_;
    QAction* attach_action_;
    TPlotFiles files_;  // of the plot shown
};
