// SPDX-License-Identifier: MIT
#include "PlotWindow.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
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
#include <utility>

#include "PlotDialogs.h"
#include "PlotView.h"
#include "diagonal_run.h"
#include "record_list.h"
#include "terminal_progress.h"
#include "vexaron_version.h"
#include "viewer_command_line.h"
#include "viewer_input.h"
#include "viewer_texts.h"

namespace {

const char kRecentFilesKey[] = "recentFiles";
const char kLegendKey[] = "legendShown";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The local files among dropped data, their names' bytes as the URLs give them.
std::vector<std::filesystem::path> DroppedFiles(const QMimeData* data) {
    std::vector<std::filesystem::path> files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls())
        if (std::filesystem::path file = LocalPath(url); !file.empty())
            files.push_back(std::move(file));
    return files;
}

// Counts as the user's locale writes them.
std::string LocaleCount(std::uint64_t count) {
    return QLocale().toString(static_cast<qulonglong>(count)).toStdString();
}

}  // namespace

TPlotWindow::TPlotWindow(TPlotDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      view_(new TPlotView(this)),
      minimum_run_(new QSpinBox(this)),
      cell_label_(new QLabel(this)),
      plot_label_(new QLabel(this)),
      note_label_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      cancel_(new QPushButton(Text(dotplot::kCancelText), this)),
      // Woken on a worker's thread; the reports are delivered on this one. Once the window
      // is gone, Qt drops the call with it.
      jobs_(std::make_unique<dotplot::PlotJobs>(
          static_cast<dotplot::PlotJobsListener&>(*this), [this] {
              QMetaObject::invokeMethod(
                  this, [this] { jobs_->DeliverReports(); }, Qt::QueuedConnection);
          })) {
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

    QMenu* file_menu = menuBar()->addMenu(Text(dotplot::menu::kFile));
    add(file_menu, Text(dotplot::menu::kOpen), "openAction", this, &TPlotWindow::ChooseAndOpen,
        {QKeySequence::Open}, false);
    add(file_menu, Text(dotplot::menu::kCompare), "compareAction", this,
        &TPlotWindow::ChooseAndCompare, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)}, false);
    recent_menu_ = file_menu->addMenu(Text(dotplot::menu::kOpenRecent));
    recent_menu_->setObjectName(QStringLiteral("recentMenu"));
    export_action_ = add(file_menu, Text(dotplot::menu::kExport), "exportAction", this,
                         &TPlotWindow::ChooseAndExport, {QKeySequence(Qt::CTRL | Qt::Key_E)}, true);
    attach_action_ = add(file_menu, Text(dotplot::menu::kAttach), "attachAction", this,
                         &TPlotWindow::ChooseAndAttach, {}, false);
    attach_action_->setEnabled(false);
    file_menu->addSeparator();
    add(file_menu, Text(dotplot::menu::kQuit), "quitAction", this, &QWidget::close,
        {QKeySequence::Quit}, false);

    QMenu* edit_menu = menuBar()->addMenu(Text(dotplot::menu::kEdit));
    add(edit_menu, Text(dotplot::menu::kCopyCell), "copyCellAction", this, &TPlotWindow::CopyCell,
        {QKeySequence::Copy}, true);
    add(edit_menu, Text(dotplot::menu::kCopyPicture), "copyPictureAction", this,
        &TPlotWindow::CopyPicture, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, true);

    QMenu* view_menu = menuBar()->addMenu(Text(dotplot::menu::kView));
    add(view_menu, Text(dotplot::menu::kZoomIn), "zoomInAction", view_, &TPlotView::ZoomIn,
        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
         QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
        true);
    add(view_menu, Text(dotplot::menu::kZoomOut), "zoomOutAction", view_, &TPlotView::ZoomOut,
        {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
         QKeySequence::ZoomOut,
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        true);
    QAction* fit_action = add(
        view_menu, Text(dotplot::menu::kFit), "fitAction", view_, &TPlotView::Fit,
        {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_0)},
        false);
    fit_action->setToolTip(Text(dotplot::kFitToolTip));
    add(view_menu, Text(dotplot::menu::kGoTo), "goToAction", this, &TPlotWindow::ChooseAndGoTo,
        {QKeySequence(Qt::CTRL | Qt::Key_G)}, true);
    view_menu->addSeparator();
    QAction* legend_action = view_menu->addAction(Text(dotplot::menu::kLegend));
    legend_action->setObjectName(QStringLiteral("legendAction"));
    legend_action->setCheckable(true);
    // The legend stays as the user last left it.
    view_->SetLegendShown(QSettings().value(QLatin1String(kLegendKey), true).toBool());
    legend_action->setChecked(view_->LegendShown());
    connect(legend_action, &QAction::toggled, this, [this](bool shown) {
        view_->SetLegendShown(shown);
        QSettings().setValue(QLatin1String(kLegendKey), shown);
    });

    QMenu* help_menu = menuBar()->addMenu(Text(dotplot::menu::kHelp));
    add(help_menu, Text(dotplot::menu::kAbout), "aboutAction", this, &TPlotWindow::ShowAbout, {},
        false);

    QToolBar* tools = addToolBar(Text(dotplot::menu::kViewToolBar));
    tools->setObjectName(QStringLiteral("viewToolBar"));
    tools->setMovable(false);
    tools->addAction(fit_action);
    tools->addSeparator();
    auto* run_label = new QLabel(Text(dotplot::kMinimumRunLabel), this);
    tools->addWidget(run_label);
    minimum_run_->setObjectName(QStringLiteral("minimumRunSpinBox"));
    minimum_run_->setRange(1, static_cast<int>(dotplot::kLargestMinimumRun));
    minimum_run_->setValue(1);
    minimum_run_->setToolTip(Text(dotplot::kMinimumRunToolTip));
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
    plot_label_->setText(Text(dotplot::kNoPlotText));

    connect(view_, &TPlotView::PointerCellChanged, this, [this](const QString& text) {
        cell_label_->setText(text);
        FitStatusTexts();
    });
    connect(statusBar(), &QStatusBar::messageChanged, this, &TPlotWindow::FitStatusTexts);
    connect(cancel_, &QPushButton::clicked, this, &TPlotWindow::CancelWork);

    RebuildRecentMenu();
    UpdateTitle();
    resize(900, 760);
}

TPlotWindow::~TPlotWindow() = default;

void TPlotWindow::OpenFile(const std::filesystem::path& file_name) {
    dotplot::PlotSource files;
    files.coordinate_file = file_name;
    OpenFiles(files);
}

dotplot::PlotSource TPlotWindow::WithMinimumRun(dotplot::PlotSource files) const {
    // Two sequences are searched for their runs at the box's minimum run; a refusal of a
    // plot too slow to make points to the box.
    if (files.ComparesSequences()) {
        files.minimum_run = static_cast<std::uint32_t>(std::max(minimum_run_->value(), 1));
        files.minimum_run_option = "a minimum run of";
    }
    return files;
}

void TPlotWindow::OpenFiles(const dotplot::PlotSource& files) {
    load_started_ = std::chrono::steady_clock::now();
    jobs_->StartLoad(WithMinimumRun(files));
    UpdateBusy();
}

void TPlotWindow::AttachChains(const std::filesystem::path& chain1,
                               const std::filesystem::path& chain2, std::string record1,
                               std::string record2) {
    const dotplot::DotPlot* plot = view_->Plot();
    if (plot == nullptr || files_.coordinate_file.empty()) return;
    dotplot::PlotSource files = files_;
    files.sequence_file1 = chain1;
    files.sequence_file2 = chain2;
    files.record1 = std::move(record1);
    files.record2 = std::move(record2);
    // Two sequence files are read at once; only the coordinate file is worth a worker.
    auto attached = std::make_shared<dotplot::LoadedPlot>(dotplot::AttachSequences(files, *plot));
    if (attached->read.status != dotplot::ReadStatus::Loaded) {
        dialogs_.ShowError(this, QtText(attached->read.message));
        return;
    }
    files_ = files;
    ShowSequences(std::move(attached));
    // The title names the proteins once their names are drawn.
    view_->repaint();
    UpdateTitle();
}

void TPlotWindow::ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    const QString note = QtText(sequences->note);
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

void TPlotWindow::ShowProgress(std::uint64_t done, std::uint64_t total) {
    const std::optional<int> permille = dotplot::ProgressPermille(done, total);
    if (!permille) return;
    progress_->setRange(0, 1000);
    progress_->setValue(*permille);
    // The share done and the time left, as the command line tells them on a terminal.
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - load_started_).count();
    progress_->setFormat(QtText(dotplot::TerminalProgress::LineFor(done, total, elapsed)));
}

void TPlotWindow::OnLoadProgress(std::uint64_t done, std::uint64_t total) {
    ShowProgress(done, total);
}

void TPlotWindow::OnFilterProgress(std::uint64_t done, std::uint64_t total) {
    // The bar tells the load's progress while one runs.
    if (!jobs_->IsLoading()) ShowProgress(done, total);
}

void TPlotWindow::UpdateBusy() {
    const bool busy = jobs_->IsLoading() || jobs_->IsFiltering();
    if (busy && !progress_->isVisible()) progress_->setRange(0, 0);
    if (!jobs_->IsLoading()) progress_->setRange(0, 0);  // a filter tells no progress yet
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    FitStatusTexts();
}

void TPlotWindow::CancelWork() {
    if (jobs_->IsLoading()) {
        jobs_->CancelLoad();
    } else if (jobs_->IsFiltering()) {
        jobs_->CancelFilter();
        // The box shows what the view shows.
        const QSignalBlocker blocker(minimum_run_);
        minimum_run_->setValue(static_cast<int>(view_->MinimumRun()));
        statusBar()->showMessage(Text(dotplot::kFilteringCancelledText), dotplot::kStatusMessageMs);
        emit ShownCellsChanged();
    }
    UpdateBusy();
}

void TPlotWindow::OnLoadFinished(const dotplot::PlotSource& source,
                                 std::shared_ptr<dotplot::LoadedPlot> result) {
    const dotplot::PlotSource& files = source;
    switch (result->read.status) {
        case dotplot::ReadStatus::Loaded: {
            auto plot = std::shared_ptr<const dotplot::DotPlot>(result, &result->read.plot);
            jobs_->CancelFilter();
            filtered_.Reset(plot);
            const bool same_files =
                files.sequence_file1 == files_.sequence_file1 &&
                files.sequence_file2 == files_.sequence_file2 && files.record1 == files_.record1 &&
                files.record2 == files_.record2 && files.coordinate_file == files_.coordinate_file;
            files_ = files;
            searched_runs_ = result->runs;
            if (searched_runs_) {
                // A plot made of runs: its box stays on, and changing it filters or searches.
                plot_label_->setText(
                    QtText(dotplot::DescribeRunPlot(*searched_runs_, LocaleCount)));
                plot_label_->setToolTip(plot_label_->text());
                minimum_run_->setEnabled(true);
                minimum_run_->setToolTip(Text(dotplot::kMinimumRunToolTip));
                view_->SetRunPlot(std::move(plot), searched_runs_, same_files);
                ShowSequences(std::move(result));
                for (QAction* action : plot_actions_) action->setEnabled(true);
                attach_action_->setEnabled(false);
                view_->repaint();
                UpdateTitle();
                view_->setFocus();
                // The box may have moved on while the search ran.
                SequenceRunChanged(static_cast<std::uint32_t>(std::max(minimum_run_->value(), 1)));
                emit ShownCellsChanged();
                break;
            }
            plot_label_->setText(QtText(dotplot::DescribePlot(*plot, LocaleCount)));
            plot_label_->setToolTip(plot_label_->text());
            // A coarse plot shows all its cells; its box says 1 and is off, and both say why.
            const dotplot::MinimumRunBox box = dotplot::MinimumRunBoxFor(*plot);
            if (!box.enabled) {
                const QSignalBlocker blocker(minimum_run_);
                minimum_run_->setValue(1);
            }
            minimum_run_->setEnabled(box.enabled);
            minimum_run_->setToolTip(QtText(box.tool_tip));
            if (!box.refusal.empty())
                statusBar()->showMessage(QtText(box.refusal), dotplot::kRefusalMessageMs);
            view_->SetPlot(std::move(plot));
            // The proteins' names and residues where known, else "chain 1" and "chain 2".
            ShowSequences(std::move(result));
            for (QAction* action : plot_actions_) action->setEnabled(true);
            attach_action_->setEnabled(!files.coordinate_file.empty());
            // The title changes once the new plot is drawn, not before.
            view_->repaint();
            UpdateTitle();
            // Recent files reopen coordinate files; a comparison is made again from its files.
            if (!files.coordinate_file.empty()) RememberRecent(files.coordinate_file);
            view_->setFocus();
            MinimumRunChanged(minimum_run_->value());
            break;
        }
        case dotplot::ReadStatus::Refused:
            UpdateBusy();
            dialogs_.ShowError(this, QtText(result->read.message));
            if (view_->Plot() != nullptr && source.ComparesSequences()) {
                // The box shows what the view shows.
                const QSignalBlocker blocker(minimum_run_);
                minimum_run_->setValue(static_cast<int>(view_->MinimumRun()));
            }
            break;
        case dotplot::ReadStatus::Cancelled:
            if (view_->Plot() != nullptr && source.ComparesSequences()) {
                const QSignalBlocker blocker(minimum_run_);
                minimum_run_->setValue(static_cast<int>(view_->MinimumRun()));
            }
            statusBar()->showMessage(QtText(dotplot::LoadCancelledText(source)),
                                     dotplot::kStatusMessageMs);
            break;
    }
    UpdateBusy();
    emit LoadFinished();
}

void TPlotWindow::SequenceRunChanged(std::uint32_t minimum_run) {
    if (searched_runs_ && minimum_run >= 2 && minimum_run >= searched_runs_->minimum_run) {
        // The runs found hold those of every larger minimum run.
        if (view_->Runs() != nullptr && view_->Runs()->minimum_run == minimum_run) return;
        auto kept = std::make_shared<const dotplot::RunPlot>(
            dotplot::RunPlotOfAtLeast(*searched_runs_, minimum_run));
        plot_label_->setText(QtText(dotplot::DescribeRunPlot(*kept, LocaleCount)));
        plot_label_->setToolTip(plot_label_->text());
        view_->SetRuns(std::move(kept));
        emit ShownCellsChanged();
        return;
    }
    if (!searched_runs_ && minimum_run < 2) return;  // the identity plot shows already
    // Shorter runs than were searched for, or the identity plot: found anew on the worker,
    // with progress and Cancel.
    load_started_ = std::chrono::steady_clock::now();
    jobs_->StartLoad(WithMinimumRun(files_));
    UpdateBusy();
}

void TPlotWindow::MinimumRunChanged(int value) {
    const auto minimum_run = static_cast<std::uint32_t>(std::max(value, 1));
    const std::shared_ptr<const dotplot::DotPlot>& plot = view_->SharedPlot();
    if (!plot) return;
    if (files_.ComparesSequences()) {
        SequenceRunChanged(minimum_run);
        return;
    }
    if (std::shared_ptr<const dotplot::CellStore> known = filtered_.Find(minimum_run)) {
        jobs_->CancelFilter();
        view_->SetShownCells(minimum_run, std::move(known));
        UpdateBusy();
        emit ShownCellsChanged();
        return;
    }
    load_started_ = std::chrono::steady_clock::now();
    jobs_->StartFilter(plot, minimum_run);
    UpdateBusy();
}

void TPlotWindow::OnFilterFinished(std::shared_ptr<const dotplot::DotPlot> plot,
                                   std::uint32_t minimum_run,
                                   std::shared_ptr<const dotplot::CellStore> cells) {
    if (plot != view_->SharedPlot() || !filtered_.Keep(plot, minimum_run, cells)) return;
    if (static_cast<std::uint32_t>(minimum_run_->value()) == minimum_run)
        view_->SetShownCells(minimum_run, std::move(cells));
    UpdateBusy();
    emit ShownCellsChanged();
}

void TPlotWindow::SetMinimumRun(std::uint32_t minimum_run) {
    minimum_run_->setValue(static_cast<int>(
        std::min<std::uint32_t>(minimum_run, static_cast<std::uint32_t>(minimum_run_->maximum()))));
}

void TPlotWindow::ExportTo(const std::filesystem::path& file_name) {
    if (view_->Plot() == nullptr) return;
    const QString failure = WritePicture(file_name, view_->CurrentPicture(), files_);
    if (!failure.isEmpty()) dialogs_.ShowError(this, failure);
}

void TPlotWindow::ChooseAndOpen() {
    if (const std::optional<std::filesystem::path> name = dialogs_.ChooseFileToOpen(this))
        OpenFile(*name);
}

bool TPlotWindow::AskForRecords(dotplot::PlotSource& files) {
    for (auto [file, record] : {std::pair{&files.sequence_file1, &files.record1},
                                std::pair{&files.sequence_file2, &files.record2}}) {
        const std::optional<dotplot::RecordQuestion> question =
            dotplot::RecordQuestionFor(*file, *record);
        if (!question) continue;
        const std::optional<std::size_t> number =
            dialogs_.ChooseRecord(this, QtText(question->title), question->rows);
        if (!number) return false;
        *record = std::to_string(*number);
    }
    return true;
}

void TPlotWindow::ChooseAndCompare() {
    if (const auto names = dialogs_.ChooseSequenceFiles(this, Text(dotplot::kCompareTitle))) {
        dotplot::PlotSource files;
        files.sequence_file1 = names->first;
        files.sequence_file2 = names->second;
        if (AskForRecords(files)) OpenFiles(files);
    }
}

void TPlotWindow::ChooseAndAttach() {
    if (const auto names = dialogs_.ChooseSequenceFiles(this, Text(dotplot::kAttachTitle))) {
        dotplot::PlotSource files;
        files.sequence_file1 = names->first;
        files.sequence_file2 = names->second;
        if (AskForRecords(files))
            AttachChains(files.sequence_file1, files.sequence_file2, files.record1, files.record2);
    }
}

void TPlotWindow::ChooseAndExport() {
    if (const std::optional<std::filesystem::path> name = dialogs_.ChooseExportFile(this))
        ExportTo(*name);
}

void TPlotWindow::ChooseAndGoTo() {
    const dotplot::DotPlot* plot = view_->Plot();
    if (plot == nullptr) return;
    static const std::vector<dotplot::RecordSpan> kNoRecords;
    const auto& sequence1 = view_->Sequence1();
    const auto& sequence2 = view_->Sequence2();
    if (const std::optional<TGoToAnswer> answer = dialogs_.ChooseGoTo(
            this, plot->length1, plot->length2, sequence1 ? sequence1->records : kNoRecords,
            sequence2 ? sequence2->records : kNoRecords))
        view_->GoTo(answer->p1, answer->p2);
}

void TPlotWindow::CopyCell() {
    const std::optional<QPoint> cell = view_->PointerCell();
    if (!cell) {
        statusBar()->showMessage(Text(dotplot::kPointAtACellText), dotplot::kStatusMessageMs);
        return;
    }
    dialogs_.CopyText(
        QtText(dotplot::CellPositions(*view_->Plot(), static_cast<std::uint32_t>(cell->x()),
                                      static_cast<std::uint32_t>(cell->y()))));
}

void TPlotWindow::CopyPicture() { dialogs_.CopyImage(RenderPicture(view_->CurrentPicture())); }

void TPlotWindow::ShowAbout() {
    dialogs_.ShowAbout(this, QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p>")
                                 .arg(QtText(dotplot::AboutHeading(VEXARON_VERSION_STRING)),
                                      Text(dotplot::kAboutDescription).toHtmlEscaped(),
                                      Text(dotplot::kLicenseText)));
}

std::vector<std::filesystem::path> TPlotWindow::RecentFiles() const {
    std::vector<std::filesystem::path> files;
    for (const QVariant& stored : QSettings().value(QLatin1String(kRecentFilesKey)).toList())
        if (std::filesystem::path file = PathOfStored(stored); !file.empty())
            files.push_back(std::move(file));
    return files;
}

void TPlotWindow::RememberRecent(const std::filesystem::path& file_name) {
    QVariantList stored;
    for (const std::filesystem::path& file : dotplot::WithRecentFile(RecentFiles(), file_name))
        stored.append(StoredPath(file));
    QSettings().setValue(QLatin1String(kRecentFilesKey), stored);
    RebuildRecentMenu();
}

void TPlotWindow::RebuildRecentMenu() {
    recent_menu_->clear();
    const std::vector<std::filesystem::path> files = RecentFiles();
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::filesystem::path& file = files[index];
        QAction* action = recent_menu_->addAction(QtText(dotplot::RecentMenuText(index, file)),
                                                  this, [this, file] { OpenFile(file); });
        action->setToolTip(QtName(file));
        action->setStatusTip(QtName(file));
    }
    recent_menu_->setEnabled(!files.empty());
}

void TPlotWindow::UpdateTitle() {
    setWindowTitle(QtText(dotplot::WindowTitle(view_->Plot() != nullptr, view_->Sequence1(),
                                               view_->Sequence2(), files_.coordinate_file)));
}

void TPlotWindow::FitStatusTexts() {
    int others = 0;
    for (QWidget* widget : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_)})
        if (!widget->isHidden()) others += widget->sizeHint().width() + 8;
    dotplot::StatusWidths widths;
    widths.room = statusBar()->width() - others - 24;
    // A passing message takes the pointer's place, and needs the same room.
    const QString message = statusBar()->currentMessage();
    widths.left = message.isEmpty()
                      ? (cell_label_->text().isEmpty() ? 0 : cell_label_->sizeHint().width())
                      : statusBar()->fontMetrics().horizontalAdvance(message) + 16;
    widths.plot = plot_label_->sizeHint().width();
    widths.note = note_label_->text().isEmpty() ? 0 : note_label_->sizeHint().width();
    const dotplot::StatusFit fit = dotplot::FitStatusTexts(widths);
    plot_label_->setVisible(fit.plot_shown);
    note_label_->setVisible(fit.note_shown);
}

void TPlotWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FitStatusTexts();
}

void TPlotWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void TPlotWindow::dropEvent(QDropEvent* event) {
    const std::optional<dotplot::PlotSource> dropped =
        dotplot::DroppedPlotSource(DroppedFiles(event->mimeData()));
    if (!dropped) return;
    event->acceptProposedAction();
    dotplot::PlotSource files = *dropped;
    if (AskForRecords(files)) OpenFiles(files);
}
