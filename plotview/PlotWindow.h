// SPDX-License-Identifier: MIT
// The viewer's window: the plot view, File > Open (also a dropped file or the command line's
// file), the minimum-run box, Fit, export of the view, and a status bar with the cell under
// the pointer, the plot's size and resolution, and the progress of a load.
#pragma once

#include <QMainWindow>
#include <QString>
#include <memory>

#include "coordinate_reader.h"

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

    // Starts loading `file_name`; the plot shown stays until the new one has loaded.
    void OpenFile(const QString& file_name);
    // Sets the minimum-run box.
    void SetMinimumRun(std::uint32_t minimum_run);
    // Writes what the view shows to a PNG or SVG file; reports failures in the error box.
    void ExportTo(const QString& file_name);

    [[nodiscard]] TPlotView* View() const { return view_; }
    [[nodiscard]] const QString& FileName() const { return file_name_; }

  signals:
    // A load ended, loaded, refused or cancelled.
    void LoadFinished();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void ChooseAndOpen();
    void ChooseAndExport();
    void ShowLoaded(const QString& file_name, std::shared_ptr<dotplot::ReadResult> result);
    void ShowProgress(qint64 bytes_read, qint64 bytes_total);
    void UpdateTitle();

    TPlotDialogs& dialogs_;
    TPlotLoader* loader_;
    TPlotView* view_;
    QSpinBox* minimum_run_;
    QLabel* cell_label_;
    QLabel* plot_label_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QAction* export_action_;
    QString file_name_;  // of the plot shown
};
