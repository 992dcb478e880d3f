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
#include "vexaron_version.h"
#include "viewer_command_line.h"
#include "viewer_input.h"
#include "viewer_texts.h"

namespace {

// QSettings keys. Recent files are stored as a list of variants, and the legend and annotation
// toggles as booleans that default to shown.
const char kRecentFilesKey[] = "recentFiles";
const char kLegendKey[] = "legendShown";
const char kAnnotationsKey[] = "annotationsShown";

// Converts the UTF-8 text constants from the shared texts into QStrings.
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// The local files among dropped data, their names' bytes as the URLs give them.
std::vector<std::filesystem::path> DroppedFiles(const QMimeData* data) {
    // Null data gives no files. URLs for which LocalPath returns an empty path are skipped, so
    // only local files count.
    std::vector<std::filesystem::path> files;
    if (data == nullptr) return files;
    for (const QUrl& url : data->urls())
        if (std::filesystem::path file = LocalPath(url); !file.empty())
            files.push_back(std::move(file));
    return files;
}

}  // namespace

// Every widget is created with the window as its Qt parent, so Qt deletes them with the window.
// The controller, held by unique_ptr, receives this window as its front end.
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
      controller_(std::make_unique<dotplot::PlotController>(
          static_cast<dotplot::PlotFrontEnd&>(*this), [this] {
              // The wake callback may run on a worker thread. It only posts DeliverReports as a
              // queued call to this window, so the controller's reports are handled on the
              // window's own thread.
              QMetaObject::invokeMethod(
                  this, [this] { controller_->DeliverReports(); }, Qt::QueuedConnection);
          })) {
    setObjectName(QStringLiteral("plotWindow"));
    setAcceptDrops(true);
    setCentralWidget(view_);
    view_->setObjectName(QStringLiteral("plotView"));

    using dotplot::PlotAction;
    // `follows`: the command whose state the controller keeps, on only where it says.
    const auto add = [this](QMenu* menu, const QString& text, const char* name, auto slot_object,
                            auto slot, QList<QKeySequence> keys,
                            std::optional<PlotAction> follows = std::nullopt) {
        // Actions with `follows` start disabled and are recorded in actions_, so EnableAction can
        // switch them. Any other action stays enabled and is not recorded. The action is returned
        // so callers can adjust it further, as Fit is.
        QAction* action = menu->addAction(text, slot_object, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        if (follows) {
            action->setEnabled(false);
            actions_[*follows] = action;
        }
        return action;
    };

    QMenu* file_menu = menuBar()->addMenu(Text(dotplot::menu::kFile));
    add(file_menu, Text(dotplot::menu::kOpen), "openAction", this,
        [this] { controller_->ChooseAndOpen(); }, {QKeySequence::Open});
    add(file_menu, Text(dotplot::menu::kCompare), "compareAction", this,
        [this] { controller_->ChooseAndCompare(); },
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O)});
    // Left empty here; ShowRecentFiles fills it whenever the controller reports the list.
    recent_menu_ = file_menu->addMenu(Text(dotplot::menu::kOpenRecent));
    recent_menu_->setObjectName(QStringLiteral("recentMenu"));
    add(
        file_menu, Text(dotplot::menu::kExport), "exportAction", this,
        [this] { controller_->ChooseAndExport(); }, {QKeySequence(Qt::CTRL | Qt::Key_E)},
        PlotAction::Export);
    add(
        file_menu, Text(dotplot::menu::kAttach), "attachAction", this,
        [this] { controller_->ChooseAndAttach(); }, {}, PlotAction::Attach);
    add(
        file_menu, Text(dotplot::menu::kAddAnnotations), "addAnnotationsAction", this,
        [this] { controller_->ChooseAndAddAnnotations(); }, {}, PlotAction::AddAnnotations);
    file_menu->addSeparator();
    // Quit closes the window through QWidget::close.
    add(file_menu, Text(dotplot::menu::kQuit), "quitAction", this, &QWidget::close,
        {QKeySequence::Quit});

    QMenu* edit_menu = menuBar()->addMenu(Text(dotplot::menu::kEdit));
    add(
        edit_menu, Text(dotplot::menu::kCopyCell), "copyCellAction", this,
        [this] { controller_->CopyCell(); }, {QKeySequence::Copy}, PlotAction::CopyCell);
    add(
        edit_menu, Text(dotplot::menu::kCopyPicture), "copyPictureAction", this,
        [this] { controller_->CopyPicture(); }, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        PlotAction::CopyPicture);

    QMenu* view_menu = menuBar()->addMenu(Text(dotplot::menu::kView));
    // Several shortcuts lead to the same zoom: plus on the main or keypad row, the platform
    // zoom-in key, and Ctrl with = or keypad plus.
    add(view_menu, Text(dotplot::menu::kZoomIn), "zoomInAction", view_, &TPlotView::ZoomIn,
        {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
         QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal),
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
        PlotAction::ZoomIn);
    add(view_menu, Text(dotplot::menu::kZoomOut), "zoomOutAction", view_, &TPlotView::ZoomOut,
        {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
         QKeySequence::ZoomOut,
         QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
        PlotAction::ZoomOut);
    // Fit has no `follows`, so it is always enabled. It is returned to be placed on the toolbar as
    // well.
    QAction* fit_action = add(
        view_menu, Text(dotplot::menu::kFit), "fitAction", view_, &TPlotView::Fit,
        {QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_0)});
    fit_action->setToolTip(Text(dotplot::kFitToolTip));
    add(
        view_menu, Text(dotplot::menu::kGoTo), "goToAction", this,
        [this] { controller_->ChooseAndGoTo(); }, {QKeySequence(Qt::CTRL | Qt::Key_G)},
        PlotAction::GoTo);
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
    QAction* tracks_action = view_menu->addAction(Text(dotplot::menu::kAnnotations));
    tracks_action->setObjectName(QStringLiteral("annotationsAction"));
    tracks_action->setCheckable(true);
    // The tracks stay as the user last left them, as the legend does.
    view_->SetAnnotationsShown(QSettings().value(QLatin1String(kAnnotationsKey), true).toBool());
    tracks_action->setChecked(view_->AnnotationsShown());
    connect(tracks_action, &QAction::toggled, this, [this](bool shown) {
        view_->SetAnnotationsShown(shown);
        QSettings().setValue(QLatin1String(kAnnotationsKey), shown);
    });

    QMenu* help_menu = menuBar()->addMenu(Text(dotplot::menu::kHelp));
    add(help_menu, Text(dotplot::menu::kAbout), "aboutAction", this, &TPlotWindow::ShowAbout, {});

    QToolBar* tools = addToolBar(Text(dotplot::menu::kViewToolBar));
    tools->setObjectName(QStringLiteral("viewToolBar"));
    tools->setMovable(false);
    tools->addAction(fit_action);
    tools->addSeparator();
    auto* run_label = new QLabel(Text(dotplot::kMinimumRunLabel), this);
    tools->addWidget(run_label);
    minimum_run_->setObjectName(QStringLiteral("minimumRunSpinBox"));
    // The spin box can never offer a minimum run below 1 or above kLargestMinimumRun.
    minimum_run_->setRange(1, static_cast<int>(dotplot::kLargestMinimumRun));
    minimum_run_->setValue(1);
    minimum_run_->setToolTip(Text(dotplot::kMinimumRunToolTip));
    run_label->setBuddy(minimum_run_);
    tools->addWidget(minimum_run_);
    // The value is clamped to at least 1 before it is passed to the controller as unsigned, so a
    // negative int can never wrap.
    connect(minimum_run_, &QSpinBox::valueChanged, this, [this](int value) {
        controller_->MinimumRunChanged(static_cast<std::uint32_t>(std::max(value, 1)));
    });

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
    // The cell label sits in the stretching normal area, which a temporary message covers. The
    // note, plot text, progress bar and Cancel button are permanent widgets on the right.
    statusBar()->addWidget(cell_label_, 1);
    statusBar()->addPermanentWidget(note_label_);
    statusBar()->addPermanentWidget(plot_label_);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);

    connect(view_, &TPlotView::PointerCellChanged, this, [this](const QString& text) {
        cell_label_->setText(text);
        // A new cell description changes how much room the left side needs, so the right-hand
        // texts are fitted again.
        FitStatusTexts();
    });
    // A temporary message takes the cell label's place, so its arrival or expiry also refits the
    // texts.
    connect(statusBar(), &QStatusBar::messageChanged, this, &TPlotWindow::FitStatusTexts);
    connect(cancel_, &QPushButton::clicked, this, [this] { controller_->Cancel(); });

    // Started only after every action, label and connection exists, so reports the controller
    // delivers find them in place.
    controller_->Start();
    resize(900, 760);
}

TPlotWindow::~TPlotWindow() = default;

// The public entry points only forward to the controller, which reports back through the front-end
// methods further down.
void TPlotWindow::OpenFile(const std::filesystem::path& file_name) {
    controller_->OpenFile(file_name);
}

void TPlotWindow::OpenFiles(const dotplot::PlotSource& files) { controller_->OpenFiles(files); }

void TPlotWindow::AttachChains(const std::filesystem::path& chain1,
                               const std::filesystem::path& chain2, std::string record1,
                               std::string record2) {
    controller_->AttachChains(chain1, chain2, std::move(record1), std::move(record2));
}

void TPlotWindow::SetMinimumRun(std::uint32_t minimum_run) {
    controller_->SetMinimumRun(minimum_run);
}

void TPlotWindow::ExportTo(const std::filesystem::path& file_name) {
    controller_->ExportTo(file_name);
}

void TPlotWindow::SetPlotNames(const TPlotNames& names) {
    view_->SetNames(names.horizontal_title, names.vertical_title, names.horizontal_residues,
                    names.vertical_residues);
}

void TPlotWindow::ShowAbout() {
    // The description is HTML-escaped because it goes into rich text. The heading and licence text
    // are inserted as they are.
    dialogs_.ShowAbout(this, QStringLiteral("<h3>%1</h3><p>%2</p><p>%3</p>")
                                 .arg(QtText(dotplot::AboutHeading(VEXARON_VERSION_STRING)),
                                      Text(dotplot::kAboutDescription).toHtmlEscaped(),
                                      Text(dotplot::kLicenseText)));
}

void TPlotWindow::SetTitle(const std::string& title) { setWindowTitle(QtText(title)); }

void TPlotWindow::EnableAction(dotplot::PlotAction action, bool enabled) {
    // Actions not registered through `follows` are not in the map and are silently ignored.
    if (const auto found = actions_.find(action); found != actions_.end())
        found->second->setEnabled(enabled);
}

void TPlotWindow::SetPlotText(const std::string& text) {
    plot_label_->setText(QtText(text));
    // The tooltip keeps the full text available when FitStatusTexts hides the label.
    plot_label_->setToolTip(plot_label_->text());
    FitStatusTexts();
}

void TPlotWindow::SetNoteText(const std::string& text) {
    const QString note = QtText(text);
    note_label_->setText(note);
    note_label_->setToolTip(note);
    // An empty note hides the label. FitStatusTexts may still hide a non-empty note when there is
    // not enough room.
    note_label_->setVisible(!note.isEmpty());
    FitStatusTexts();
}

void TPlotWindow::ShowMessage(const std::string& text, int milliseconds) {
    statusBar()->showMessage(QtText(text), milliseconds);
}

void TPlotWindow::ShowError(const std::string& text) { dialogs_.ShowError(this, QtText(text)); }

void TPlotWindow::ShowMinimumRun(std::uint32_t minimum_run) {
    // Blocks valueChanged, so showing the controller's value does not loop back as a user change
    // through MinimumRunChanged.
    const QSignalBlocker blocker(minimum_run_);
    minimum_run_->setValue(static_cast<int>(minimum_run));
}

void TPlotWindow::EnableMinimumRun(bool enabled, const std::string& tool_tip) {
    minimum_run_->setEnabled(enabled);
    minimum_run_->setToolTip(QtText(tool_tip));
}

void TPlotWindow::ShowBusy(bool busy, bool share_unknown) {
    // A 0..0 range makes the bar an indeterminate busy indicator. ShowProgress restores a 0..1000
    // range, so a permille of 250 fills a quarter of it.
    if (share_unknown) progress_->setRange(0, 0);
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    FitStatusTexts();
}

void TPlotWindow::ShowProgress(int permille, const std::string& text) {
    progress_->setRange(0, 1000);
    progress_->setValue(permille);
    progress_->setFormat(QtText(text));
}

void TPlotWindow::ShowRecentFiles(const std::vector<std::filesystem::path>& files) {
    // Rebuilt from scratch each time. Each action captures its index by value, so the third entry
    // calls OpenRecent(2).
    recent_menu_->clear();
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::filesystem::path& file = files[index];
        QAction* action =
            recent_menu_->addAction(QtText(dotplot::RecentMenuText(index, file)), this,
                                    [this, index] { controller_->OpenRecent(index); });
        action->setToolTip(QtName(file));
        action->setStatusTip(QtName(file));
    }
    // An empty list leaves the submenu visible but disabled.
    recent_menu_->setEnabled(!files.empty());
}

const dotplot::PlotViewState& TPlotWindow::ViewState() const { return view_->State(); }

void TPlotWindow::ShowPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    view_->SetPlot(std::move(plot));
}

void TPlotWindow::ShowRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                              std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region) {
    view_->SetRunPlot(std::move(plot), std::move(runs), keep_region);
}

void TPlotWindow::ShowRuns(std::shared_ptr<const dotplot::RunPlot> runs) {
    view_->SetRuns(std::move(runs));
}

void TPlotWindow::ShowCells(std::uint32_t minimum_run,
                            std::shared_ptr<const dotplot::CellStore> cells) {
    view_->SetShownCells(minimum_run, std::move(cells));
}

void TPlotWindow::ShowSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    view_->SetSequences(std::move(sequences));
}

void TPlotWindow::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    view_->GoTo(p1, p2);
}

// Paints at once instead of scheduling an update like the view's own redraws.
void TPlotWindow::Repaint() { view_->repaint(); }

void TPlotWindow::FocusPlot() { view_->setFocus(); }

std::optional<std::filesystem::path> TPlotWindow::ChooseFileToOpen() {
    return dialogs_.ChooseFileToOpen(this);
}

std::optional<std::pair<std::filesystem::path, std::filesystem::path>>
TPlotWindow::ChooseSequenceFiles(const std::string& title) {
    return dialogs_.ChooseSequenceFiles(this, QtText(title));
}

std::optional<std::size_t> TPlotWindow::ChooseRecord(const dotplot::RecordQuestion& question) {
    return dialogs_.ChooseRecord(this, QtText(question.title), question.rows);
}

std::optional<std::filesystem::path> TPlotWindow::ChooseExportFile() {
    return dialogs_.ChooseExportFile(this);
}

std::optional<std::filesystem::path> TPlotWindow::ChooseAnnotationFile() {
    return dialogs_.ChooseAnnotationFile(this);
}

std::optional<dotplot::GoToTarget> TPlotWindow::ChooseGoTo(
    std::uint64_t length1, std::uint64_t length2, const std::vector<dotplot::RecordSpan>& records1,
    const std::vector<dotplot::RecordSpan>& records2) {
    return dialogs_.ChooseGoTo(this, length1, length2, records1, records2);
}

std::string TPlotWindow::WritePicture(const std::filesystem::path& file,
                                      const dotplot::PlotSource& shown) {
    // Hands the view's current picture to the free ::WritePicture and returns its QString result
    // as std::string.
    return ::WritePicture(file, view_->CurrentPicture(), shown).toStdString();
}

void TPlotWindow::CopyText(const std::string& text) { dialogs_.CopyText(QtText(text)); }

// Renders the current picture to an image and hands it to the dialogs for copying.
void TPlotWindow::CopyPicture() { dialogs_.CopyImage(RenderPicture(view_->CurrentPicture())); }

std::vector<std::filesystem::path> TPlotWindow::RecentFiles() const {
    std::vector<std::filesystem::path> files;
    // A stored entry that PathOfStored turns into an empty path is dropped, so the list holds only
    // usable paths.
    for (const QVariant& stored : QSettings().value(QLatin1String(kRecentFilesKey)).toList())
        if (std::filesystem::path file = PathOfStored(stored); !file.empty())
            files.push_back(std::move(file));
    return files;
}

void TPlotWindow::KeepRecentFiles(const std::vector<std::filesystem::path>& files) {
    QVariantList stored;
    // Paths are stored in the order given, replacing the whole list.
    for (const std::filesystem::path& file : files) stored.append(StoredPath(file));
    QSettings().setValue(QLatin1String(kRecentFilesKey), stored);
}

std::string TPlotWindow::FormatCount(std::uint64_t count) const {
    // Counts as the user's locale writes them.
    return QLocale().toString(static_cast<qulonglong>(count)).toStdString();
}

// Decides whether the plot and note texts still fit beside the left-hand text. With the status bar
// 800 wide, the progress bar's hint 200 and Cancel's hint 80, others is 208 + 88 = 296 and the
// room is 800 - 296 - 24 = 480.
void TPlotWindow::FitStatusTexts() {
    int others = 0;
    // isHidden reflects explicit hiding even before the window is shown, where isVisible would
    // report false for every widget.
    for (QWidget* widget : {static_cast<QWidget*>(progress_), static_cast<QWidget*>(cancel_)})
        if (!widget->isHidden()) others += widget->sizeHint().width() + 8;
    dotplot::StatusWidths widths;
    widths.room = statusBar()->width() - others - 24;
    // A passing message takes the pointer's place, and needs the same room.
    const QString message = statusBar()->currentMessage();
    // A message needs its text width plus 16. Otherwise an empty cell label needs nothing and a
    // non-empty one its size hint.
    widths.left = message.isEmpty()
                      ? (cell_label_->text().isEmpty() ? 0 : cell_label_->sizeHint().width())
                      : statusBar()->fontMetrics().horizontalAdvance(message) + 16;
    widths.plot = plot_label_->sizeHint().width();
    widths.note = note_label_->text().isEmpty() ? 0 : note_label_->sizeHint().width();
    const dotplot::StatusFit fit = dotplot::FitStatusTexts(widths);
    plot_label_->setVisible(fit.plot_shown);
    // Visibility is overridden here even for a note that SetNoteText had just shown.
    note_label_->setVisible(fit.note_shown);
}

void TPlotWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A new window width changes the room, so the texts are fitted again.
    FitStatusTexts();
}

void TPlotWindow::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when it carries at least one local file.
    if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void TPlotWindow::dropEvent(QDropEvent* event) {
    // The drop counts as accepted only when the controller reports that it opened the files.
    if (controller_->OpenDropped(DroppedFiles(event->mimeData()))) event->acceptProposedAction();
}
