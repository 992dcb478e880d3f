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
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "CommandLine.h"
#include "PlotDialogs.h"
#include "PlotLoader.h"
#include "PlotView.h"
#include "diagonal_run.h"
#include "picture_layout.h"
#include "run_filter.h"
#include "vexaron_version.h"

namespace {

const char kRecentFilesKey[] = "recentFiles";
const char kLegendKey[] = "legendShown";
// Filter results kept besides the plot's own cells, and the memory they may take.
constexpr std::size_t kKeptFilters = 4;
constexpr std::size_t kKeptFilterBytes = std::size_t{256} << 20;

// The local files among dropped data.
QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    return files;
}

QString MinimumRunToolTip() {
    return QObject::tr("Show only cells on diagonal runs of at least this many set cells");
}

QString DescribePlot(const dotplot::DotPlot& plot) {
    const QLocale locale;
    const dotplot::CellTally tally = plot.Tally();
    // A coarse plot that may repeat a cell can only count its lines, and says so.
    const QString count =
        tally.distinct
            ? QObject::tr("%1 cells").arg(locale.toString(static_cast<qulonglong>(tally.count)))
            : QObject::tr("%1 pair lines (repeated cells counted each time)")
                  .arg(locale.toString(static_cast<qulonglong>(tally.count)));
    QString text = QObject::tr("%1 × %2 positions, %3")
                       .arg(locale.toString(static_cast<qulonglong>(plot.length1)),
                            locale.toString(static_cast<qulonglong>(plot.length2)), count);
    if (!plot.exact())
        text += QObject::tr("; too large to keep exactly: %1")
                    .arg(QString::fromStdString(dotplot::CoarseNote(plot.scale)));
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

    const auto add = [this](QMenu* menu, const QString& text, const char* name, auto slot_object,
                            auto slot, QList<QKeySequence> keys, bool needs_plot) {
        QAction* action = menu->addAction(text, slot_object, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        if (needs_plot) {
            action->setEnabled(false);
            plot_actions_.append(action);
        }
        return action;
    };

    QMenu* file_menu = menuBar()->addMenu(tr("&File"));
    add(file_menu, tr("&Open..."), "openAction", this, &TPlotWindow::ChooseAndOpen,
        {QKeySequence::Open}, false);
    add(file_menu, tr("&Compare sequence files..."), "compareAction", this,
        &TPlotWindow::ChooseAndCompare, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, false);
    recent_menu_ = file_menu->addMenu(tr("Open &recent"));
    recent_menu_->setObjectName(QStringLiteral("recentMenu"));
    export_action_ = add(file_menu, tr("&Export view..."), "exportAction", this,
                         &TPlotWindow::ChooseAndExport, {QKeySequence(tr("Ctrl+E"))}, true);
    attach_action_ = add(file_menu, tr("&Attach chains..."), "attachAction", this,
                         &TPlotWindow::ChooseAndAttach, {}, false);
    attach_action_->setEnabled(false);
    file_menu->addSeparator();
    add(file_menu, tr("&Quit"), "quitAction", this, &QWidget::close, {QKeySequence::Quit}, false);

    QMenu* edit_menu = menuBar()->addMenu(tr("&Edit"));
    add(edit_menu, tr("&Copy cell"), "copyCellAction", this, &TPlotWindow::CopyCell,
        {QKeySequence::Copy}, true);
    add(edit_menu, tr("Copy &picture"), "copyPictureAction", this, &TPlotWindow::CopyPicture,
        {QKeySequence(tr("Ctrl+Shift+C"))}, true);

    QMenu* view_menu = menuBar()->addMenu(tr("&View"));
    QAction* zoom_in =
        add(view_menu, tr("Zoom &in"), "zoomInAction", view_, &TPlotView::ZoomIn,
            {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
             QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal),
             QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
            true);
    add(view_menu, tr("Zoom &out"), "zoomOutAction", view_, &TPlotView::ZoomOut,
        {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
         QKeySequence::ZoomOut,
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        true);
    QAction* fit_action = add(
        view_menu, tr("&Fit"), "fitAction", view_, &TPlotView::Fit,
        {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_0)},
        false);
    fit_action->setToolTip(tr("Show the whole plot (Home, F)"));
    add(view_menu, tr("&Go to position..."), "goToAction", this, &TPlotWindow::ChooseAndGoTo,
        {QKeySequence(tr("Ctrl+G"))}, true);
    view_menu->addSeparator();
    QAction* legend_action = view_menu->addAction(tr("&Legend"));
    legend_action->setObjectName(QStringLiteral("legendAction"));
    legend_action->setCheckable(true);
    // The legend stays as the user last left it.
    view_->SetLegendShown(QSettings().value(QLatin1String(kLegendKey), true).toBool());
    legend_action->setChecked(view_->LegendShown());
    connect(legend_action, &QAction::toggled, this, [this](bool shown) {
        view_->SetLegendShown(shown);
        QSettings().setValue(QLatin1String(kLegendKey), shown);
    });
    (void)zoom_in;

    QMenu* help_menu = menuBar()->addMenu(tr("&Help"));
    add(help_menu, tr("&About Vexaron Plot"), "aboutAction", this, &TPlotWindow::ShowAbout, {},
        false);

    QToolBar* tools = addToolBar(tr("View"));
    tools->setObjectName(QStringLiteral("viewToolBar"));
    tools->setMovable(false);
    tools->addAction(fit_action);
    tools->addSeparator();
    auto* run_label = new QLabel(tr(" Minimum run: "), this);
    tools->addWidget(run_label);
    minimum_run_->setObjectName(QStringLiteral("minimumRunSpinBox"));
    minimum_run_->setRange(1, kLargestMinimumRun);
    minimum_run_->setValue(1);
    minimum_run_->setToolTip(MinimumRunToolTip());
    run_label->setBuddy(minimum_run_);
    tools->addWidget(minimum_run_);
    connect(minimum_run_, &QSpinBox::valueChanged, this, &TPlotWindow::MinimumRunChanged);

    cell_label_->setObjectName(QStringLiteral("cellLabel"));
    plot_label_->setObjectName(QStringLiteral("plotLabel"));
    note_label_->setObjectName(QStringLiteral("noteLabel"));
    note_label_->setContentsMargins(8, 0, 4, 0);
    note_label_->hide();
    progress_->setObjectName(QStringLiteral("loadProgress"));
    cancel_->setObjectName(QStringLiteral("cancelLoadButton"));
    // Apart from each other, and never squeezed into each other: where both do not fit,
    // the plot's size gives way to the pointer's cell (it is in the tooltip too).
    cell_label_->setContentsMargins(4, 0, 16, 0);
    cell_label_->setMinimumWidth(0);
    cell_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    plot_label_->setContentsMargins(8, 0, 4, 0);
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

    connect(view_, &TPlotView::PointerCellChanged, this, [this](const QString& text) {
        cell_label_->setText(text);
        FitStatusTexts();
    });
    connect(statusBar(), &QStatusBar::messageChanged, this, &TPlotWindow::FitStatusTexts);
    connect(cancel_, &QPushButton::clicked, this, &TPlotWindow::CancelWork);
    connect(loader_, &TPlotLoader::Progress, this, &TPlotWindow::ShowProgress);
    connect(loader_, &TPlotLoader::Finished, this, &TPlotWindow::ShowLoaded);
    connect(loader_, &TPlotLoader::FilterFinished, this, &TPlotWindow::ShowFiltered);
    connect(loader_, &TPlotLoader::FilterProgress, this, [this](qint64 done, qint64 total) {
        if (!loader_->IsLoading()) ShowProgress(done, total);
    });

    RebuildRecentMenu();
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
    loader_->Start(files);
    UpdateBusy();
}

void TPlotWindow::AttachChains(const QString& chain1, const QString& chain2) {
    const dotplot::DotPlot* plot = view_->Plot();
    if (plot == nullptr || files_.coordinate_file.isEmpty()) return;
    TPlotFiles files = files_;
    files.sequence_file1 = chain1;
    files.sequence_file2 = chain2;
    // Two sequence files are read at once; only the coordinate file is worth a worker.
    auto attached =
        std::make_shared<dotplot::LoadedPlot>(dotplot::AttachSequences(files.Source(), *plot));
    if (attached->read.status != dotplot::ReadStatus::Loaded) {
        dialogs_.ShowError(this,
                           QFile::decodeName(QByteArray::fromStdString(attached->read.message)));
        return;
    }
    files_ = files;
    ShowSequences(std::move(attached));
    // The title names the proteins once their names are drawn.
    view_->repaint();
    UpdateTitle();
}

void TPlotWindow::ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    const QString note = QString::fromStdString(sequences->note);
    note_label_->setText(note);
    note_label_->setToolTip(note);
    note_label_->setVisible(!note.isEmpty());
    view_->SetSequences(std::move(sequences));
    FitStatusTexts();
}

void TPlotWindow::SetPlotNames(const TPlotNames& names) {
    view_->SetNames(names.horizontal_title, names.vertical_title, names.horizontal_residues,
                    names.vertical_residues);
}

void TPlotWindow::ShowProgress(qint64 bytes_read, qint64 bytes_total) {
    if (bytes_total <= 0) return;
    // Permille keeps the range within int for files of any size.
    progress_->setRange(0, 1000);
    progress_->setValue(static_cast<int>(bytes_read * 1000 / bytes_total));
}

void TPlotWindow::UpdateBusy() {
    const bool busy = loader_->IsLoading() || loader_->IsFiltering();
    if (busy && !progress_->isVisible()) progress_->setRange(0, 0);
    if (!loader_->IsLoading()) progress_->setRange(0, 0);  // a filter tells no progress yet
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    FitStatusTexts();
}

void TPlotWindow::CancelWork() {
    if (loader_->IsLoading()) {
        loader_->Cancel();
    } else if (loader_->IsFiltering()) {
        loader_->CancelFilter();
        // The box shows what the view shows.
        const QSignalBlocker blocker(minimum_run_);
        minimum_run_->setValue(static_cast<int>(view_->MinimumRun()));
        statusBar()->showMessage(tr("Filtering cancelled"), 4000);
        emit ShownCellsChanged();
    }
    UpdateBusy();
}

void TPlotWindow::ShowLoaded(const TPlotFiles& files, std::shared_ptr<dotplot::LoadedPlot> result) {
    switch (result->read.status) {
        case dotplot::ReadStatus::Loaded: {
            auto plot = std::shared_ptr<const dotplot::DotPlot>(result, &result->read.plot);
            loader_->CancelFilter();
            filtered_.clear();
            files_ = files;
            plot_label_->setText(DescribePlot(*plot));
            plot_label_->setToolTip(plot_label_->text());
            // Runs need the exact cells: a coarse plot shows all its cells, its box says 1
            // and is off, and both say why.
            const QString refusal = QString::fromStdString(dotplot::MinimumRunRefusal(*plot, 2));
            {
                const QSignalBlocker blocker(minimum_run_);
                if (!refusal.isEmpty()) minimum_run_->setValue(1);
            }
            minimum_run_->setEnabled(refusal.isEmpty());
            minimum_run_->setToolTip(refusal.isEmpty() ? MinimumRunToolTip() : refusal);
            if (!refusal.isEmpty()) statusBar()->showMessage(refusal, 10000);
            view_->SetPlot(std::move(plot));
            // The proteins' names and residues where known, else "chain 1" and "chain 2".
            ShowSequences(std::move(result));
            for (QAction* action : plot_actions_) action->setEnabled(true);
            attach_action_->setEnabled(!files.coordinate_file.isEmpty());
            // The title changes once the new plot is drawn, not before.
            view_->repaint();
            UpdateTitle();
            // Recent files reopen coordinate files; a comparison is made again from its files.
            if (!files.coordinate_file.isEmpty()) RememberRecent(files.coordinate_file);
            view_->setFocus();
            MinimumRunChanged(minimum_run_->value());
            break;
        }
        case dotplot::ReadStatus::Refused:
            UpdateBusy();
            dialogs_.ShowError(this,
                               QFile::decodeName(QByteArray::fromStdString(result->read.message)));
            break;
        case dotplot::ReadStatus::Cancelled: {
            const QString what = files.coordinate_file.isEmpty()
                                     ? tr("the comparison of %1 and %2")
                                           .arg(QFileInfo(files.sequence_file1).fileName(),
                                                QFileInfo(files.sequence_file2).fileName())
                                     : QFileInfo(files.coordinate_file).fileName();
            statusBar()->showMessage(tr("Loading %1 cancelled").arg(what), 4000);
            break;
        }
    }
    UpdateBusy();
    emit LoadFinished();
}

void TPlotWindow::MinimumRunChanged(int value) {
    const auto minimum_run = static_cast<std::uint32_t>(std::max(value, 1));
    const std::shared_ptr<const dotplot::DotPlot>& plot = view_->SharedPlot();
    if (!plot) return;
    if (minimum_run == 1) {
        loader_->CancelFilter();
        view_->SetShownCells(1, std::shared_ptr<const dotplot::CellStore>(plot, &plot->cells));
        UpdateBusy();
        emit ShownCellsChanged();
        return;
    }
    const auto kept =
        std::find_if(filtered_.begin(), filtered_.end(),
                     [minimum_run](const auto& entry) { return entry.first == minimum_run; });
    if (kept != filtered_.end()) {
        loader_->CancelFilter();
        filtered_.splice(filtered_.begin(), filtered_, kept);
        view_->SetShownCells(minimum_run, filtered_.front().second);
        UpdateBusy();
        emit ShownCellsChanged();
        return;
    }
    loader_->StartFilter(plot, minimum_run);
    UpdateBusy();
}

void TPlotWindow::ShowFiltered(std::shared_ptr<const dotplot::DotPlot> plot,
                               std::uint32_t minimum_run,
                               std::shared_ptr<const dotplot::CellStore> cells) {
    if (plot != view_->SharedPlot()) return;
    filtered_.emplace_front(minimum_run, cells);
    std::size_t bytes = 0;
    std::size_t kept = 0;
    for (auto entry = filtered_.begin(); entry != filtered_.end();) {
        bytes += entry->second->MemoryBytes();
        // The latest always stays.
        if (kept > 0 && (kept >= kKeptFilters || bytes > kKeptFilterBytes)) {
            entry = filtered_.erase(entry);
        } else {
            ++kept;
            ++entry;
        }
    }
    if (static_cast<std::uint32_t>(minimum_run_->value()) == minimum_run)
        view_->SetShownCells(minimum_run, std::move(cells));
    UpdateBusy();
    emit ShownCellsChanged();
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

void TPlotWindow::ChooseAndGoTo() {
    const dotplot::DotPlot* plot = view_->Plot();
    if (plot == nullptr) return;
    if (const std::optional<TGoToAnswer> answer =
            dialogs_.ChooseGoTo(this, plot->length1, plot->length2))
        view_->GoTo(answer->p1, answer->p2);
}

void TPlotWindow::CopyCell() {
    const std::optional<QPoint> cell = view_->PointerCell();
    if (!cell) {
        statusBar()->showMessage(tr("Point at a cell of the plot to copy it"), 4000);
        return;
    }
    dialogs_.CopyText(QString::fromStdString(
        dotplot::CellPositions(*view_->Plot(), static_cast<std::uint32_t>(cell->x()),
                               static_cast<std::uint32_t>(cell->y()))));
}

void TPlotWindow::CopyPicture() { dialogs_.CopyImage(RenderPicture(view_->CurrentPicture())); }

void TPlotWindow::ShowAbout() {
    dialogs_.ShowAbout(this,
                       tr("<h3>Vexaron Plot %1</h3>"
                          "<p>Shows the dot plot of a Vexaron coordinate file, or of two sequence "
                          "files compared directly, and exports it as a PNG or SVG "
                          "picture.</p><p>License: MIT</p>")
                           .arg(QStringLiteral(VEXARON_VERSION_STRING)));
}

QStringList TPlotWindow::RecentFiles() const {
    return QSettings().value(QLatin1String(kRecentFilesKey)).toStringList();
}

void TPlotWindow::RememberRecent(const QString& file_name) {
    const QString absolute = QFileInfo(file_name).absoluteFilePath();
    QStringList files = RecentFiles();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kRecentFiles) files.removeLast();
    QSettings().setValue(QLatin1String(kRecentFilesKey), files);
    RebuildRecentMenu();
}

void TPlotWindow::RebuildRecentMenu() {
    recent_menu_->clear();
    const QStringList files = RecentFiles();
    for (qsizetype index = 0; index < files.size(); ++index) {
        const QString& file = files[index];
        QAction* action = recent_menu_->addAction(
            QStringLiteral("&%1 %2").arg(index + 1).arg(QFileInfo(file).fileName()), this,
            [this, file] { OpenFile(file); });
        action->setToolTip(file);
        action->setStatusTip(file);
    }
    recent_menu_->setEnabled(!files.isEmpty());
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

void TPlotWindow::FitStatusTexts() {
    int others = 0;
    for (QWidget* widget : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_)})
        if (!widget->isHidden()) others += widget->sizeHint().width() + 8;
    const int room = statusBar()->width() - others - 24;
    // A passing message takes the pointer's place, and needs the same room.
    const QString message = statusBar()->currentMessage();
    const int left = message.isEmpty()
                         ? (cell_label_->text().isEmpty() ? 0 : cell_label_->sizeHint().width())
                         : statusBar()->fontMetrics().horizontalAdvance(message) + 16;
    plot_label_->setVisible(left == 0 || left + plot_label_->sizeHint().width() <= room);
    // The note of a first record gives way as well, and stays in its tooltip.
    const int with_note = left + plot_label_->sizeHint().width() + note_label_->sizeHint().width();
    note_label_->setVisible(!note_label_->text().isEmpty() && (left == 0 || with_note <= room));
}

void TPlotWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitStatusTexts();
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
