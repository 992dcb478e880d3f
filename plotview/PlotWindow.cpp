// SPDX-License-Identifier: MIT
#include "PlotWindow.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "CommandLine.h"
#include "PlotDialogs.h"
#include "PlotLoader.h"
#include "PlotView.h"
#include "run_filter.h"

namespace {

// The first local file among dropped data, if any.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr) return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}

QString DescribePlot(const dotplot::DotPlot& plot) {
    const QLocale locale;
    const dotplot::CellTally tally = plot.Tally();
    QString text = (tally.distinct ? QObject::tr("%1 × %2 positions, %3 cells")
                                   : QObject::tr("%1 × %2 positions, %3 pair lines (repeated "
                                                 "cells counted each time)"))
                       .arg(locale.toString(static_cast<qulonglong>(plot.length1)),
                            locale.toString(static_cast<qulonglong>(plot.length2)),
                            locale.toString(static_cast<qulonglong>(tally.count)));
    if (!plot.exact())
        text += QObject::tr("; too large to keep exactly, shown at %1 × %1 positions a cell")
                    .arg(locale.toString(static_cast<qulonglong>(plot.scale)));
    return text;
}

}  // namespace

TPlotWindow::TPlotWindow(TPlotDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      loader_(new TPlotLoader(this)),
      view_(new TPlotView(this)),
      minimum_run_(new QSpinBox(this)),
      cell_label_(new QLabel(this)),
      plot_label_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      cancel_(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("plotWindow"));
    setAcceptDrops(true);
    setCentralWidget(view_);
    view_->setObjectName(QStringLiteral("plotView"));

    QMenu* file_menu = menuBar()->addMenu(tr("&File"));
    QAction* open_action = file_menu->addAction(tr("&Open..."), this, &TPlotWindow::ChooseAndOpen);
    open_action->setObjectName(QStringLiteral("openAction"));
    open_action->setShortcut(QKeySequence::Open);
    export_action_ =
        file_menu->addAction(tr("&Export view..."), this, &TPlotWindow::ChooseAndExport);
    export_action_->setObjectName(QStringLiteral("exportAction"));
    export_action_->setShortcut(QKeySequence(tr("Ctrl+E")));
    export_action_->setEnabled(false);
    file_menu->addSeparator();
    QAction* quit_action = file_menu->addAction(tr("&Quit"), this, &QWidget::close);
    quit_action->setShortcut(QKeySequence::Quit);

    QToolBar* tools = addToolBar(tr("View"));
    tools->setObjectName(QStringLiteral("viewToolBar"));
    tools->setMovable(false);
    QAction* fit_action = tools->addAction(tr("Fit"), view_, &TPlotView::Fit);
    fit_action->setObjectName(QStringLiteral("fitAction"));
    fit_action->setShortcuts({QKeySequence(Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_0)});
    fit_action->setToolTip(tr("Show the whole plot (F)"));
    tools->addSeparator();
    auto* run_label = new QLabel(tr(" Minimum run: "), this);
    tools->addWidget(run_label);
    minimum_run_->setObjectName(QStringLiteral("minimumRunSpinBox"));
    minimum_run_->setRange(1, kLargestMinimumRun);
    minimum_run_->setValue(1);
    minimum_run_->setToolTip(
        tr("Show only cells on diagonal runs of at least this many set cells"));
    run_label->setBuddy(minimum_run_);
    tools->addWidget(minimum_run_);
    connect(minimum_run_, &QSpinBox::valueChanged, this,
            [this](int value) { view_->SetMinimumRun(static_cast<std::uint32_t>(value)); });

    cell_label_->setObjectName(QStringLiteral("cellLabel"));
    plot_label_->setObjectName(QStringLiteral("plotLabel"));
    progress_->setObjectName(QStringLiteral("loadProgress"));
    cancel_->setObjectName(QStringLiteral("cancelLoadButton"));
    progress_->setMaximumWidth(200);
    progress_->hide();
    cancel_->hide();
    statusBar()->addWidget(cell_label_, 1);
    statusBar()->addPermanentWidget(plot_label_);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    plot_label_->setText(tr("No plot; open a coordinate file (Ctrl+O) or drop one here"));

    connect(view_, &TPlotView::PointerCellChanged, cell_label_, &QLabel::setText);
    connect(cancel_, &QPushButton::clicked, loader_, &TPlotLoader::Cancel);
    connect(loader_, &TPlotLoader::Progress, this, &TPlotWindow::ShowProgress);
    connect(loader_, &TPlotLoader::Finished, this, &TPlotWindow::ShowLoaded);

    UpdateTitle();
    resize(900, 760);
}

TPlotWindow::~TPlotWindow() = default;

void TPlotWindow::OpenFile(const QString& file_name) {
    progress_->setRange(0, 0);
    progress_->show();
    cancel_->show();
    loader_->Start(file_name);
}

void TPlotWindow::ShowProgress(qint64 bytes_read, qint64 bytes_total) {
    if (bytes_total <= 0) return;
    // Permille keeps the range within int for files of any size.
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(bytes_read * 1000 / bytes_total));
}

void TPlotWindow::ShowLoaded(const QString& file_name,
                             std::shared_ptr<dotplot::ReadResult> result) {
    progress_->hide();
    cancel_->hide();
    switch (result->status) {
        case dotplot::ReadStatus::Loaded: {
            auto plot = std::shared_ptr<const dotplot::DotPlot>(result, &result->plot);
            file_name_ = file_name;
            plot_label_->setText(DescribePlot(*plot));
            // Runs need the exact cells: a coarse plot shows all its cells and says why.
            const std::string refusal = dotplot::MinimumRunRefusal(*plot, 2);
            if (!refusal.empty()) minimum_run_->setValue(1);
            minimum_run_->setEnabled(refusal.empty());
            if (!refusal.empty()) statusBar()->showMessage(QString::fromStdString(refusal));
            view_->SetPlot(std::move(plot));
            view_->SetMinimumRun(static_cast<std::uint32_t>(minimum_run_->value()));
            export_action_->setEnabled(true);
            UpdateTitle();
            break;
        }
        case dotplot::ReadStatus::Refused:
            dialogs_.ShowError(this, QFile::decodeName(QByteArray::fromStdString(result->message)));
            break;
        case dotplot::ReadStatus::Cancelled:
            statusBar()->showMessage(
                tr("Loading %1 cancelled").arg(QFileInfo(file_name).fileName()), 4000);
            break;
    }
    emit LoadFinished();
}

void TPlotWindow::SetMinimumRun(std::uint32_t minimum_run) {
    minimum_run_->setValue(static_cast<int>(
        std::min<std::uint32_t>(minimum_run, static_cast<std::uint32_t>(minimum_run_->maximum()))));
}

void TPlotWindow::ExportTo(const QString& file_name) {
    if (view_->Plot() == nullptr) return;
    const QString failure = WritePicture(file_name, view_->CurrentPicture());
    if (!failure.isEmpty()) dialogs_.ShowError(this, failure);
}

void TPlotWindow::ChooseAndOpen() {
    if (const std::optional<QString> name = dialogs_.ChooseFileToOpen(this)) OpenFile(*name);
}

void TPlotWindow::ChooseAndExport() {
    if (const std::optional<QString> name = dialogs_.ChooseExportFile(this)) ExportTo(*name);
}

void TPlotWindow::UpdateTitle() {
    setWindowTitle(file_name_.isEmpty()
                       ? tr("Vexaron Plot")
                       : tr("%1 – Vexaron Plot").arg(QFileInfo(file_name_).fileName()));
}

void TPlotWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TPlotWindow::dropEvent(QDropEvent* event) {
    const QString file_name = DroppedFile(event->mimeData());
    if (file_name.isEmpty()) return;
    event->acceptProposedAction();
    OpenFile(file_name);
}
