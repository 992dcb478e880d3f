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

namespace {

// The local files among dropped data.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    return files;
}

QString DescribePlot(const dotplot::DotPlot& plot) {
    const QLocale locale;
    QString text = QObject::tr("%1 × %2 positions, %3 cells")
                       .arg(locale.toString(static_cast<qulonglong>(plot.length1)),
                            locale.toString(static_cast<qulonglong>(plot.length2)),
                            locale.toString(static_cast<qulonglong>(plot.cells.CellCount())));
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
      note_label_(new QLabel(this)),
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
    QAction* compare_action = file_menu->addAction(tr("&Compare sequence files..."), this,
                                                   &TPlotWindow::ChooseAndCompare);
    compare_action->setObjectName(QStringLiteral("compareAction"));
    compare_action->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    attach_action_ =
        file_menu->addAction(tr("&Attach chains..."), this, &TPlotWindow::ChooseAndAttach);
    attach_action_->setObjectName(QStringLiteral("attachAction"));
    attach_action_->setEnabled(false);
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
    note_label_->setObjectName(QStringLiteral("noteLabel"));
    note_label_->hide();
    progress_->setObjectName(QStringLiteral("loadProgress"));
    cancel_->setObjectName(QStringLiteral("cancelLoadButton"));
    progress_->setMaximumWidth(200);
    progress_->hide();
    cancel_->hide();
    statusBar()->addWidget(cell_label_, 1);
    statusBar()->addPermanentWidget(note_label_);
    statusBar()->addPermanentWidget(plot_label_);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    plot_label_->setText(
        tr("No plot; open a coordinate file (Ctrl+O), compare two sequence "
           "files (Ctrl+Shift+O), or drop files here"));

    connect(view_, &TPlotView::PointerCellChanged, cell_label_, &QLabel::setText);
    connect(cancel_, &QPushButton::clicked, loader_, &TPlotLoader::Cancel);
    connect(loader_, &TPlotLoader::Progress, this, &TPlotWindow::ShowProgress);
    connect(loader_, &TPlotLoader::Finished, this, &TPlotWindow::ShowLoaded);

    UpdateTitle();
    resize(900, 760);
}

TPlotWindow::~TPlotWindow() = default;

void TPlotWindow::OpenFile(const QString& file_name) {
    TPlotFiles files;
    files.coordinate_file = file_name;
    OpenFiles(files);
}

void TPlotWindow::OpenFiles(const TPlotFiles& files) {
    progress_->setRange(0, 0);
    progress_->show();
    cancel_->show();
    loader_->Start(files);
}

void TPlotWindow::AttachChains(const QString& chain1, const QString& chain2) {
    const dotplot::DotPlot* plot = view_->Plot();
    if (plot == nullptr || files_.coordinate_file.isEmpty()) return;
    TPlotFiles files = files_;
    files.sequence_file1 = chain1;
    files.sequence_file2 = chain2;
    auto attached =
        std::make_shared<dotplot::LoadedPlot>(dotplot::AttachSequences(files.Source(), *plot));
    if (attached->read.status != dotplot::ReadStatus::Loaded) {
        dialogs_.ShowError(this,
                           QFile::decodeName(QByteArray::fromStdString(attached->read.message)));
        return;
    }
    files_ = files;
    ShowSequences(std::move(attached));
}

void TPlotWindow::ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    const QString note = QString::fromStdString(sequences->note);
    note_label_->setText(note);
    note_label_->setVisible(!note.isEmpty());
    view_->SetSequences(std::move(sequences));
    UpdateTitle();
}

void TPlotWindow::ShowProgress(qint64 bytes_read, qint64 bytes_total) {
    if (bytes_total <= 0) return;
    // Permille keeps the range within int for files of any size.
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(bytes_read * 1000 / bytes_total));
}

void TPlotWindow::ShowLoaded(const TPlotFiles& files, std::shared_ptr<dotplot::LoadedPlot> result) {
    progress_->hide();
    cancel_->hide();
    switch (result->read.status) {
        case dotplot::ReadStatus::Loaded: {
            auto plot = std::shared_ptr<const dotplot::DotPlot>(result, &result->read.plot);
            files_ = files;
            plot_label_->setText(DescribePlot(*plot));
            view_->SetPlot(std::move(plot));
            view_->SetMinimumRun(static_cast<std::uint32_t>(minimum_run_->value()));
            export_action_->setEnabled(true);
            attach_action_->setEnabled(!files.coordinate_file.isEmpty());
            ShowSequences(std::move(result));
            break;
        }
        case dotplot::ReadStatus::Refused:
            dialogs_.ShowError(this,
                               QFile::decodeName(QByteArray::fromStdString(result->read.message)));
            break;
        case dotplot::ReadStatus::Cancelled: {
            const QString shown = files.coordinate_file.isEmpty()
                                      ? tr("the comparison of %1 and %2")
                                            .arg(QFileInfo(files.sequence_file1).fileName(),
                                                 QFileInfo(files.sequence_file2).fileName())
                                      : QFileInfo(files.coordinate_file).fileName();
            statusBar()->showMessage(tr("Loading %1 cancelled").arg(shown), 4000);
            break;
        }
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

void TPlotWindow::ChooseAndCompare() {
    if (const auto names = dialogs_.ChooseSequenceFiles(this, tr("Compare"))) {
        TPlotFiles files;
        files.sequence_file1 = names->first;
        files.sequence_file2 = names->second;
        OpenFiles(files);
    }
}

void TPlotWindow::ChooseAndAttach() {
    if (const auto names = dialogs_.ChooseSequenceFiles(this, tr("Attach chains")))
        AttachChains(names->first, names->second);
}

void TPlotWindow::ChooseAndExport() {
    if (const std::optional<QString> name = dialogs_.ChooseExportFile(this)) ExportTo(*name);
}

void TPlotWindow::UpdateTitle() {
    const std::optional<dotplot::Sequence>& sequence1 = view_->Sequence1();
    const std::optional<dotplot::Sequence>& sequence2 = view_->Sequence2();
    if (view_->Plot() != nullptr && sequence1 && sequence2) {
        setWindowTitle(tr("%1 vs %2 – Vexaron Plot")
                           .arg(QString::fromStdString(sequence1->name),
                                QString::fromStdString(sequence2->name)));
    } else if (!files_.coordinate_file.isEmpty()) {
        setWindowTitle(tr("%1 – Vexaron Plot").arg(QFileInfo(files_.coordinate_file).fileName()));
    } else {
        setWindowTitle(tr("Vexaron Plot"));
    }
}

void TPlotWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TPlotWindow::dropEvent(QDropEvent* event) {
    const QStringList dropped = DroppedFiles(event->mimeData());
    if (dropped.isEmpty()) return;
    event->acceptProposedAction();
    // Two files dropped together are two sequences to compare, in the order given.
    if (dropped.size() == 2) {
        TPlotFiles files;
        files.sequence_file1 = dropped[0];
        files.sequence_file2 = dropped[1];
        OpenFiles(files);
        return;
    }
    OpenFile(dropped.front());
}
