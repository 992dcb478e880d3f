// SPDX-License-Identifier: MIT
// The viewer's window on Qt's offscreen platform: opening (menu, shortcut, drop, recent),
// refused files, cancelling, a FIFO that never answers, zoom, pan, fit and the keys, go to,
// the status bar, the minimum run on the worker, copy, the legend, About and export.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "PlotTestSupport.h"
#include "PlotView.h"
#include "PlotWindow.h"
#include "plot/picture/annotation_tracks.h"
#include "vexaron_version.h"

namespace {

// A 200 x 100 plot: a diagonal run of 5 cells from (11, 21), one of 2 from (101, 51), and
// a lone cell at (150, 80); positions from 1.
QByteArray SamplePlot() {
    // Each pair is "p1,p2" with positions from 1. The loop writes (11,21) to (15,25), so the plot
    // holds 5 + 2 + 1 = 8 cells, the count opens() expects.
    QStringList pairs;
    for (int step = 0; step < 5; ++step)
        pairs << QStringLiteral("%1,%2").arg(11 + step).arg(21 + step);
    // The run of 2 and the lone cell. A minimum run of 2 drops only the lone cell (7 cells left),
    // 3 drops the run of 2 as well (5 left), and 6 drops everything, since the longest run is 5;
    // minimumRunChangesWhatIsShown checks exactly these counts.
    pairs << QStringLiteral("101,51") << QStringLiteral("102,52") << QStringLiteral("150,80");
    return CoordinateBytes(200, 100, pairs);
}

// findChild searches all descendants by object name, not only direct children. qFatal aborts the
// whole run when no Component of that name exists, so callers dereference the result without a
// check.
template <typename Component>
Component* Find(const QObject& parent, const char* name) {
    auto* component = parent.findChild<Component*>(QLatin1String(name));
    if (component == nullptr) qFatal("No component %s of the expected kind", name);
    return component;
}

// Where in the view the middle of the stored cell (x, y) is drawn.
QPoint PointOfCell(const TPlotView& view, double x, double y) {
    const dotplot::ViewRegion& region = view.Region();
    const QRect area = view.PlotArea();
    return {
        area.left() +
            static_cast<int>(std::floor((x + 0.5 - region.left) / region.cells_per_pixel)),
        area.top() + static_cast<int>(std::floor((y + 0.5 - region.top) / region.cells_per_pixel))};
}

// Remembers which plot the view last began to paint.
class TPaintWatch : public QObject {
  public:
    // The filter sits on the view alone. The check on watched in eventFilter still keeps it to
    // that one widget.
    explicit TPaintWatch(TPlotView& view) : view_(view) { view.installEventFilter(this); }
    // Null until the view first paints after this watch exists. titleChangesWhenTheNewPlotIsDrawn
    // reads it to learn which plot was on screen when the title changed.
    const dotplot::DotPlot* painted_plot = nullptr;

  protected:
    // Returning false lets the paint go on as usual: the watch only notes the plot at the start of
    // each paint and never swallows the event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &view_ && event->type() == QEvent::Paint) painted_plot = view_.Plot();
        return false;
    }

  private:
    TPlotView& view_;
};

// The angle delta is in eighths of a degree, so 120 is one 15-degree notch and callers pass n *
// 120 for n notches. sendEvent delivers synchronously, so the view's region has already changed
// when this returns.
void SendWheel(QWidget& widget, QPoint at, int degrees_times_eight) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, degrees_times_eight),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// Press and release name the left button as the one that changed, and a move names none. buttons
// is the set held during the event, so a move with Qt::LeftButton is a drag and one with
// Qt::NoButton a plain hover.
void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it. A slot ending
// in _data supplies the rows that QFETCH reads in the slot of the same name, which then runs once
// per row.
class TPlotWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once, before any test. Every plain QSettings() in the window and in these tests then
    // reaches one store inside settings_, so the user's own settings are never read or written.
    void initTestCase() {
        // Recent files go to a settings file of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QCoreApplication::setOrganizationName(QStringLiteral("vexaron-tests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_plot_window"));
    }

    // Runs before each test. Clearing the settings keeps the recent files and the legend and
    // annotation switches of one test out of the next. Each test gets fresh fake dialogs, an empty
    // window and a newly written sample.cor.
    void init() {
        QSettings().clear();
        dialogs_ = std::make_unique<TFakePlotDialogs>();
        // The window keeps a reference to dialogs_. cleanup therefore destroys the window before
        // the next init replaces the dialogs.
        window_ = std::make_unique<TPlotWindow>(*dialogs_);
        window_->resize(900, 760);
        window_->show();
        // Waiting for exposure gives the view its real geometry, so PlotArea() and the fitted
        // region are final before any test turns cells into pixels.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        sample_ = WriteFile(folder_, QStringLiteral("sample.cor"), SamplePlot());
    }
    // Destroying the window here, ahead of the next init, means no window ever outlives the
    // dialogs it refers to.
    void cleanup() { window_.reset(); }

    // Four ways of opening the same file, all held to the same checks below.
    void opens_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "menu";
        QTest::newRow("Ctrl+O") << "shortcut";
        QTest::newRow("drop") << "drop";
        QTest::newRow("command line") << "direct";
    }
    void opens() {
        QFETCH(QString, how);
        // The spy is made before anything is triggered, so it cannot miss a LoadFinished that
        // comes early.
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        // The fake open dialog answers with this path in the menu and shortcut rows.
        dialogs_->openAnswers.push_back(sample_);
        if (how == QLatin1String("menu")) {
            Find<QAction>(*window_, "openAction")->trigger();
        } else if (how == QLatin1String("shortcut")) {
            // A window shortcut fires only in the active window, so the test waits for activation
            // before sending Ctrl+O.
            window_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
        } else if (how == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(sample_)});
            const QPoint at = window_->rect().center();
            // Qt delivers a drop only after an accepted drag-enter, so the check on enter also
            // shows that the window takes file URLs.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_.get(), &drop);
        } else {
            window_->OpenFile(QtPath(sample_));
        }
        // The load runs on a worker. wait returns true at the first emission, or false after 5 s.
        QVERIFY(finished.wait(5000));
        const dotplot::DotPlot* plot = window_->View()->Plot();
        QVERIFY(plot != nullptr);
        QCOMPARE(plot->length1, 200U);
        QCOMPARE(plot->length2, 100U);
        QCOMPARE(plot->cells.CellCount(), 8U);
        QCOMPARE(Find<QLabel>(*window_, "plotLabel")->text(),
                 QStringLiteral("200 × 100 positions, 8 cells"));
        // The title joins the file name and the program name with an en dash, not a hyphen.
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));
        QVERIFY(dialogs_->errors.isEmpty());
        // The whole plot shows, and a set cell is drawn black.
        QCOMPARE(window_->View()->Region(),
                 dotplot::FitRegion(
                     200, 100, static_cast<std::uint32_t>(window_->View()->PlotArea().width()),
                     static_cast<std::uint32_t>(window_->View()->PlotArea().height())));
        // Stored cell (149, 79) is the lone cell at positions (150, 80). picture.pixels covers
        // only the plot area, so the widget point is moved by the area's top-left corner first. A
        // qGray of 0 means black.
        const TPlotPicture picture = window_->View()->CurrentPicture();
        const QPoint cell =
            PointOfCell(*window_->View(), 149, 79) - window_->View()->PlotArea().topLeft();
        QCOMPARE(qGray(picture.pixels.pixel(cell)), 0);
    }

    // The conversion writes a chain of length 0 for an empty first line: the window shows
    // such a plot with its lengths, paints it, and the pointer over it names no cell.
    void opensAnEmptyPlot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("size");
        // Each row gives a zero length on one axis or both, with no cell at all.
        QTest::newRow("0 x 3") << CoordinateBytes(0, 3, {}) << "0 × 3 positions, 0 cells";
        QTest::newRow("3 x 0") << CoordinateBytes(3, 0, {}) << "3 × 0 positions, 0 cells";
        QTest::newRow("0 x 0") << CoordinateBytes(0, 0, {}) << "0 × 0 positions, 0 cells";
    }
    void opensAnEmptyPlot() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, size);
        // A real plot is loaded first, so the empty plot has to replace it rather than open into
        // an empty window.
        LoadSample();
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(WriteFile(folder_, QStringLiteral("empty.cor"), bytes)));
        QVERIFY(finished.wait(5000));
        QVERIFY(dialogs_->errors.isEmpty());
        QVERIFY(window_->View()->Plot() != nullptr);
        QCOMPARE(window_->View()->Plot()->cells.CellCount(), 0U);
        QCOMPARE(Find<QLabel>(*window_, "plotLabel")->text(), size);
        QCOMPARE(window_->windowTitle(), QStringLiteral("empty.cor – Vexaron Plot"));
        TPlotView& view = *window_->View();
        // repaint paints at once rather than scheduling a paint, so a zero-length axis goes
        // through the drawing code before the picture is read.
        view.repaint();
        const TPlotPicture picture = view.CurrentPicture();
        // The middle of the plot area has no cell behind it, so it is drawn in
        // dotplot::kOutsideGrey.
        QCOMPARE(
            qGray(picture.pixels.pixel(picture.pixels.width() / 2, picture.pixels.height() / 2)),
            static_cast<int>(dotplot::kOutsideGrey));
        // With no positions there is no cell under the pointer, even at the middle of the area, so
        // the label stays empty.
        SendMouse(view, QEvent::MouseMove, view.PlotArea().center(), Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(), QString());
        // Zooming and fitting an empty plot draw it as well.
        view.ZoomIn();
        view.repaint();
        view.Fit();
        view.repaint();
    }

    // The expected problems start with "line ", and the test swaps those five characters for the
    // path and ", line ". The empty problem of the "missing" row means no file is written at all.
    void refusedFileKeepsThePlot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("out of range")
            << CoordinateBytes(5, 4, {"1,1", "6,1"})
            << "line 4: position 1 is 6, outside 1 to 5, the length of chain 1.";
        // Lines end in CR LF. The fourth line begins with "h" where a position was expected.
        QTest::newRow("text") << QByteArray("5\r\n4\r\n1,1\r\nhello\r\n")
                              << "line 4: expected position 1, found \"h\".";
        // The second line ends in LF alone, which is refused before any pair is read.
        QTest::newRow("bare LF") << QByteArray("5\r\n4\n")
                                 << "line 2: the line ends in a bare LF instead of CR LF.";
        QTest::newRow("missing") << QByteArray() << "";
    }
    void refusedFileKeepsThePlot() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(sample_));
        QVERIFY(finished.wait(5000));
        // The pointer to the plot shown is kept, so the check below asks for that very object, not
        // merely an equal one.
        const dotplot::DotPlot* shown = window_->View()->Plot();

        const QString bad = problem.isEmpty()
                                ? folder_.filePath(QStringLiteral("missing.cor"))
                                : WriteFile(folder_, QStringLiteral("bad.cor"), bytes);
        dialogs_->openAnswers.push_back(bad);
        Find<QAction>(*window_, "openAction")->trigger();
        QVERIFY(finished.wait(5000));
        QCOMPARE(dialogs_->errors.size(), 1);
        const QString expected =
            problem.isEmpty()
                ? bad + QStringLiteral(": cannot be opened: No such file or directory.")
                : bad + QStringLiteral(", line ") + problem.mid(5);
        QCOMPARE(dialogs_->errors.front(), expected);
        // A refused file leaves both the plot object and the title as they were before it.
        QCOMPARE(window_->View()->Plot(), shown);
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));
    }

    // 80000 x 60000 positions are kept at 2 positions a cell, so each stored cell covers 2 x 2
    // positions. The two pairs fall in different kept cells, which gives 2 cells.
    void plotTooLargeToKeepExactlySaysSo() {
        const QString huge = WriteFile(folder_, QStringLiteral("huge.cor"),
                                       CoordinateBytes(80000, 60000, {"1,1", "80000,60000"}));
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        // The minimum run is set before opening, yet the box still shows 1 and is off once this
        // plot is loaded.
        window_->SetMinimumRun(3);  // as the command line's --min-run would
        window_->OpenFile(QtPath(huge));
        QVERIFY(finished.wait(5000));
        QCOMPARE(window_->View()->Plot()->scale, 2U);
        // Runs need exact cells: the box says 1, is off, and the window says why.
        const QString refusal = QStringLiteral(
            "Minimum run needs the exact cells; this plot is kept at 2 positions a cell.");
        auto* spin = Find<QSpinBox>(*window_, "minimumRunSpinBox");
        QCOMPARE(spin->value(), 1);
        QVERIFY(!spin->isEnabled());
        QCOMPARE(spin->toolTip(), refusal);
        QCOMPARE(window_->statusBar()->currentMessage(), refusal);
        // In full: the plot's size makes room for it.
        auto* size = Find<QLabel>(*window_, "plotLabel");
        // Either the plot label is hidden, or the refusal and the label fit side by side within
        // the status bar's width.
        QVERIFY(!size->isVisible() ||
                window_->statusBar()->fontMetrics().horizontalAdvance(refusal) +
                        size->sizeHint().width() <
                    window_->statusBar()->width());
        QVERIFY(Find<QLabel>(*window_, "plotLabel")
                    ->text()
                    .endsWith(QStringLiteral(" positions, 2 cells; too large to keep exactly: "
                                             "kept at 2 positions a cell")));
        // Zoomed in, then dragged until the first stored cell is in view.
        TPlotView& view = *window_->View();
        // 30 notches at the top-left corner take the zoom as far in as the view allows, keeping
        // the plot's first cells near that corner.
        SendWheel(view, view.PlotArea().topLeft(), 30 * 120);
        const QPoint from = view.PlotArea().center();
        const QPoint target = view.PlotArea().topLeft() + QPoint(30, 30);
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // The drag moves the pointer by the vector from cell (0, 0)'s current point to target.
        // Because panning moves the plot with the pointer, cell (0, 0) ends up 30 pixels inside
        // the area's corner.
        SendMouse(view, QEvent::MouseMove, from + target - PointOfCell(view, 0, 0), Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, from, Qt::NoButton);
        // The kept cell spans positions 1-2 on both axes, so the label gives ranges. p1 − p2 runs
        // from 1 − 2 = −1 to 2 − 1 = 1.
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 0, 0), Qt::NoButton);
        QCOMPARE(
            Find<QLabel>(*window_, "cellLabel")->text(),
            QStringLiteral("p1 = 1-2, p2 = 1-2: set; run of 1 cell from (1-2,1-2) to (1-2,1-2), "
                           "p1 − p2 from −1 to 1"));
        // The exported picture says so too.
        const TPlotPicture picture = view.CurrentPicture();
        // The note is looked for among the texts the picture's layout places, not in its pixels.
        bool noted = false;
        for (const dotplot::PictureText& text : LayoutOf(picture).texts)
            noted = noted || text.text == "kept at 2 positions a cell";
        QVERIFY(noted);
    }

    // 400000 pairs, line % 1000 + 1 by line / 1000 + 1, fill every cell of the 1000 x 400 plot
    // exactly once. The file is large enough that its load is still running when Cancel is clicked
    // right after.
    void cancelKeepsThePlot() {
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(sample_));
        QVERIFY(finished.wait(5000));
        const dotplot::DotPlot* shown = window_->View()->Plot();
        QStringList pairs;
        for (int line = 0; line < 400000; ++line)
            pairs << QStringLiteral("%1,%2").arg(line % 1000 + 1).arg(line / 1000 + 1);
        const QString large =
            WriteFile(folder_, QStringLiteral("large.cor"), CoordinateBytes(1000, 400, pairs));
        window_->OpenFile(QtPath(large));
        // OpenFile returns while the worker reads, so the progress widget is already visible.
        QVERIFY(Find<QWidget>(*window_, "loadProgress")->isVisible());
        Find<QPushButton>(*window_, "cancelLoadButton")->click();
        // One emission is the sample's load and the other is the cancelled one.
        QCOMPARE(finished.size(), 2);  // at once, not when the worker sees it
        QCOMPARE(window_->View()->Plot(), shown);
        QVERIFY(dialogs_->errors.isEmpty());
        QVERIFY(!Find<QWidget>(*window_, "loadProgress")->isVisible());
        // The cancelled load leaves no error box, only a status-bar message.
        QVERIFY(window_->statusBar()->currentMessage().contains(QLatin1String("cancelled")));
    }

    void wheelZoomsAroundThePointerAndFitRestores() {
        LoadSample();
        TPlotView& view = *window_->View();
        const dotplot::ViewRegion fitted = view.Region();
        const QPoint at = view.PlotArea().topLeft() + QPoint(123, 45);
        // Turns a widget point into cell coordinates at the middle of its pixel, so that the point
        // can be compared before and after a zoom.
        const auto cellUnder = [&view](QPoint point) {
            // The middle of the pixel under the pointer.
            const QPointF offset = QPointF(point - view.PlotArea().topLeft()) + QPointF(0.5, 0.5);
            return std::pair{view.Region().left + offset.x() * view.Region().cells_per_pixel,
                             view.Region().top + offset.y() * view.Region().cells_per_pixel};
        };
        const auto before = cellUnder(at);
        // Each notch divides cells_per_pixel by 1.25, so two notches divide it by 1.5625. Example:
        // 0.25 cells a pixel becomes 0.16.
        SendWheel(view, at, 2 * 120);
        QCOMPARE(view.Region().cells_per_pixel, fitted.cells_per_pixel / (1.25 * 1.25));
        const auto after = cellUnder(at);
        // The cell under the pointer stays under it to within 1e-9, which makes the zoom centred
        // on the pointer.
        QVERIFY(std::abs(after.first - before.first) < 1e-9);
        QVERIFY(std::abs(after.second - before.second) < 1e-9);
        // Zooming in stops at a few dozen pixels a cell.
        for (int step = 0; step < 40; ++step) SendWheel(view, at, 120);
        QCOMPARE(view.Region().cells_per_pixel, 1 / TPlotView::kLargestPixelsPerCell);

        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // F fits the view again and returns exactly the region of the first fit.
        QTest::keyClick(window_.get(), Qt::Key_F);
        QCOMPARE(view.Region(), fitted);
    }

    void dragPans() {
        LoadSample();
        TPlotView& view = *window_->View();
        // Three notches zoom in first, so that the fitted view has room to pan in both directions.
        SendWheel(view, view.PlotArea().center(), 3 * 120);
        const dotplot::ViewRegion zoomed = view.Region();
        const QPoint from = view.PlotArea().center();
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // Both moves are measured from the press, and the release at the last point adds nothing,
        // so the net drag is (50, −20) pixels.
        SendMouse(view, QEvent::MouseMove, from + QPoint(30, -10), Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, from + QPoint(50, -20), Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(50, -20), Qt::NoButton);
        QCOMPARE(view.Region().cells_per_pixel, zoomed.cells_per_pixel);
        // The plot follows the pointer. Dragging 50 pixels right shows cells further left, so left
        // falls by 50 pixels' worth of cells, and dragging up raises top by 20 pixels' worth.
        QVERIFY(std::abs(view.Region().left - (zoomed.left - 50 * zoomed.cells_per_pixel)) < 1e-9);
        QVERIFY(std::abs(view.Region().top - (zoomed.top + 20 * zoomed.cells_per_pixel)) < 1e-9);
        // Moving without the button only reports the cell.
        SendMouse(view, QEvent::MouseMove, from, Qt::NoButton);
        QVERIFY(std::abs(view.Region().left - (zoomed.left - 50 * zoomed.cells_per_pixel)) < 1e-9);
    }

    void statusBarNamesTheCellUnderThePointer_data() {
        QTest::addColumn<int>("minimumRun");
        // Cells are stored from 0 and the label counts positions from 1, so (12, 22) is named p1 =
        // 13, p2 = 23.
        QTest::addColumn<QPoint>("cell");  // stored, from 0
        QTest::addColumn<QString>("text");
        // (12, 22) lies on the run of 5 from (11, 21), and that run's p1 − p2 is 11 − 21 = −10.
        QTest::newRow("set")
            << 1 << QPoint(12, 22)
            << "p1 = 13, p2 = 23: set; run of 5 from (11,21) to (15,25), p1 − p2 = −10";
        QTest::newRow("not set") << 1 << QPoint(12, 23) << "p1 = 13, p2 = 24: not set";
        // The last stored cell, at positions 200 and 100, is not set.
        QTest::newRow("corner") << 1 << QPoint(199, 99) << "p1 = 200, p2 = 100: not set";
        QTest::newRow("on a run of 2")
            << 2 << QPoint(100, 50)
            << "p1 = 101, p2 = 51: set; run of 2 from (101,51) to (102,52), p1 − p2 = 50";
        // The cell at positions 102 and 52 is set, but its run of 2 falls short of a minimum of 3.
        QTest::newRow("filtered out")
            << 3 << QPoint(101, 51) << "p1 = 102, p2 = 52: set, on no run of 3";
    }
    void statusBarNamesTheCellUnderThePointer() {
        QFETCH(int, minimumRun);
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        LoadSample();
        SetMinimumRun(minimumRun);
        TPlotView& view = *window_->View();
        // Zoomed in around the cell, which stays under the pointer.
        const QPoint pointer = PointOfCell(view, cell.x(), cell.y());
        // Zooming keeps the cell under the pointer, so the same point names the same cell
        // afterwards.
        SendWheel(view, pointer, 8 * 120);
        SendMouse(view, QEvent::MouseMove, pointer, Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(), text);
        // The test expects the label to empty at (2, 2), a point off the plot area.
        SendMouse(view, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(), QString());
    }

    void minimumRunChangesWhatIsShown_data() {
        QTest::addColumn<int>("minimumRun");
        QTest::addColumn<int>("cells");
        // Worked counts from SamplePlot: 8 cells, 8 − 1, 8 − 1 − 2, and none, since no run reaches
        // 6.
        QTest::newRow("1") << 1 << 8;
        QTest::newRow("2") << 2 << 7;
        QTest::newRow("3") << 3 << 5;
        QTest::newRow("6") << 6 << 0;
    }
    void minimumRunChangesWhatIsShown() {
        QFETCH(int, minimumRun);
        QFETCH(int, cells);
        LoadSample();
        // A new window starts at a minimum run of 1.
        QCOMPARE(Find<QSpinBox>(*window_, "minimumRunSpinBox")->value(), 1);
        SetMinimumRun(minimumRun);
        QCOMPARE(window_->View()->MinimumRun(), static_cast<std::uint32_t>(minimumRun));
        QCOMPARE(window_->View()->ShownCells()->CellCount(), static_cast<std::uint64_t>(cells));
        const TPlotPicture picture = window_->View()->CurrentPicture();
        const QPoint lone =
            PointOfCell(*window_->View(), 149, 79) - window_->View()->PlotArea().topLeft();
        // The lone cell is black only at a minimum run of 1. At any larger minimum it is filtered
        // out and drawn white (255).
        QCOMPARE(qGray(picture.pixels.pixel(lone)), minimumRun == 1 ? 0 : 255);
    }

    void exportsWhatIsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "view.png";
        QTest::newRow("SVG") << "view.svg";
    }
    // The export action asks the fake dialog for a path and writes the file before the checks
    // below read it.
    void exportsWhatIsShown() {
        QFETCH(QString, name);
        LoadSample();
        const QString path = folder_.filePath(name);
        dialogs_->exportAnswers.push_back(path);
        Find<QAction>(*window_, "exportAction")->trigger();
        QVERIFY(dialogs_->errors.isEmpty());
        const TPlotPicture shown = window_->View()->CurrentPicture();
        if (name.endsWith(QLatin1String(".png"))) {
            const QImage image(path);
            QCOMPARE(image.size(), PictureSize(shown));
            // Unlike the CurrentPicture checks, the widget point is used as it is: the exported
            // image covers the whole picture, margins included, laid out where the view draws
            // them.
            const QPoint cell = PointOfCell(*window_->View(), 149, 79);
            QCOMPARE(qGray(image.pixel(cell)), 0);
            // Twelve pixels below the lone cell, at the fitted scale, lie cells that are not set,
            // so the pixel there is white.
            QCOMPARE(qGray(image.pixel(cell + QPoint(0, 12))), 255);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray svg = file.readAll();
            // The SVG embeds the plot as a base64 PNG and writes the axis titles as text elements;
            // "chain 1" is a coordinate file's first title.
            QVERIFY(svg.startsWith("<?xml"));
            QVERIFY(svg.contains("data:image/png;base64,"));
            QVERIFY(svg.contains(">chain 1</text>"));
        }
    }

    // What is exported or copied says which minimum run it shows, as the window's box does.
    void picturesSayTheirMinimumRun() {
        LoadSample();
        SetMinimumRun(2);
        const QString note =
            QStringLiteral("minimum run 2: only cells on diagonal runs of at least 2 shown");
        // The lambda reads the current picture each time it is called, so it reflects the latest
        // minimum run.
        const auto texts = [this] {
            QStringList all;
            for (const dotplot::PictureText& text :
                 LayoutOf(window_->View()->CurrentPicture()).texts)
                all.append(QString::fromStdString(text.text));
            return all;
        };
        QVERIFY(texts().contains(note));
        const QString path = folder_.filePath(QStringLiteral("runs.svg"));
        dialogs_->exportAnswers.push_back(path);
        Find<QAction>(*window_, "exportAction")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The note appears as a text element of its own in the exported SVG.
        QVERIFY(file.readAll().contains(">" + note.toUtf8() + "</text>"));
        Find<QAction>(*window_, "copyPictureAction")->trigger();
        QCOMPARE(dialogs_->copiedImages.size(), 1);
        // The copied image must equal a fresh render of the picture shown, note included.
        QCOMPARE(dialogs_->copiedImages.front(), RenderPicture(window_->View()->CurrentPicture()));
        SetMinimumRun(1);
        // At a minimum run of 1 no note about minimum runs is laid out at all.
        QVERIFY(!texts().join(QLatin1Char('\n')).contains(QLatin1String("minimum run")));
    }

    void failedExportShowsTheErrorBox() {
        LoadSample();
        // The folder does not exist, so writing fails and the error box is shown once.
        dialogs_->exportAnswers.push_back(
            folder_.filePath(QStringLiteral("no/such/folder/view.png")));
        Find<QAction>(*window_, "exportAction")->trigger();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY(dialogs_->errors.front().contains(QLatin1String("cannot be written")));

        // The plot's own file under another name would be destroyed: refused, kept whole.
        const QString same = folder_.filePath(QStringLiteral("same.png"));
        // On Unix, QFile::link makes a symbolic link, so same.png names the sample's own file.
        QVERIFY(QFile::link(sample_, same));
        dialogs_->exportAnswers.push_back(same);
        Find<QAction>(*window_, "exportAction")->trigger();
        QCOMPARE(dialogs_->errors.size(), 2);
        QVERIFY(
            dialogs_->errors.back().contains(QLatin1String("it is the same file as the input")));
        QFile plot(sample_);
        QVERIFY(plot.open(QIODevice::ReadOnly));
        // The sample still holds exactly the bytes written by init.
        QCOMPARE(plot.readAll(), SamplePlot());
    }

    // The filter runs on the worker: the window shows the old cells until it is done, and
    // Cancel keeps them and puts the box back.
    void minimumRunFiltersOnTheWorkerAndCancels() {
        LoadSample();
        auto* spin = Find<QSpinBox>(*window_, "minimumRunSpinBox");
        // The spy is made before the value changes, so a result that arrives at once is not
        // missed.
        QSignalSpy shown(window_.get(), &TPlotWindow::ShownCellsChanged);
        spin->setValue(3);
        // setValue only starts the filter; the view keeps a minimum run of 1 until the worker's
        // result arrives.
        QCOMPARE(window_->View()->MinimumRun(), 1U);
        QVERIFY(Find<QWidget>(*window_, "loadProgress")->isVisible());
        QVERIFY(shown.wait(5000));
        QCOMPARE(window_->View()->MinimumRun(), 3U);
        QVERIFY(!Find<QWidget>(*window_, "loadProgress")->isVisible());

        // A value not filtered before starts a new filter, and the click cancels it at once.
        spin->setValue(2);
        Find<QPushButton>(*window_, "cancelLoadButton")->click();
        // Cancel puts the box back to the last value shown.
        QCOMPARE(spin->value(), 3);
        QCOMPARE(window_->View()->MinimumRun(), 3U);
        QVERIFY(!Find<QWidget>(*window_, "loadProgress")->isVisible());
        // The cancelled filter's result, when it comes, is dropped.
        QTest::qWait(200);
        QCOMPARE(window_->View()->MinimumRun(), 3U);
        // A value filtered before shows at once.
        spin->setValue(1);
        spin->setValue(3);
        QCOMPARE(window_->View()->MinimumRun(), 3U);
    }

    // A FIFO nobody writes to blocks its reader in open(): the window neither waits for it
    // when another file is opened, nor when it is cancelled, nor when it closes.
    void aFifoNeverHoldsUpTheWindow() {
        const QString fifo = folder_.filePath(QStringLiteral("silent.cor"));
        // Owner read and write only. Opening a FIFO for reading blocks until a writer opens it,
        // which nobody does here.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(fifo));
        // The second open finishes within 5 s although the first reader is still blocked in
        // open().
        window_->OpenFile(QtPath(sample_));  // as Ctrl+O would
        QVERIFY(finished.wait(5000));
        // Replacing the FIFO's load emitted no LoadFinished of its own, since the count after the
        // cancel below is exactly two.
        QCOMPARE(window_->FileName(), QtPath(sample_));

        window_->OpenFile(QtPath(fifo));
        QVERIFY(Find<QWidget>(*window_, "loadProgress")->isVisible());
        Find<QPushButton>(*window_, "cancelLoadButton")->click();
        // The sample's load and the FIFO load cancelled here. The cancel is reported without
        // waiting for the blocked reader.
        QCOMPARE(finished.size(), 2);  // at once
        QVERIFY(window_->statusBar()->currentMessage().contains(QLatin1String("cancelled")));
        QCOMPARE(window_->FileName(), QtPath(sample_));

        window_->OpenFile(QtPath(fifo));
        // The window is destroyed while a reader is still blocked; the test goes on only if the
        // destructor returns.
        window_.reset();  // returns, the worker still blocked
        // Let the blocked readers go; what they find reaches no window.
        for (int reader = 0; reader < 3; ++reader) {
            // Under POSIX, a non-blocking open for writing succeeds only while some reader has the
            // FIFO open, and fails otherwise. Each success lets blocked readers through to end of
            // file once it is closed. Three tries cover the three opens above.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
            QTest::qWait(20);
        }
        // Time for the released workers to finish before the test ends; their results reach no
        // window.
        QTest::qWait(100);
    }

    void keysZoomPanAndFit_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("effect");
        // Each zoom key is tried bare, on the keypad and with Ctrl, and Ctrl+= zooms in as well.
        QTest::newRow("+") << int(Qt::Key_Plus) << int(Qt::NoModifier) << "in";
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "in";
        QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << int(Qt::ControlModifier) << "in";
        QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << int(Qt::ControlModifier) << "in";
        QTest::newRow("-") << int(Qt::Key_Minus) << int(Qt::NoModifier) << "out";
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "out";
        QTest::newRow("Ctrl+-") << int(Qt::Key_Minus) << int(Qt::ControlModifier) << "out";
        // Arrows pan and name the direction the view moves; Home and F both fit.
        QTest::newRow("right") << int(Qt::Key_Right) << int(Qt::NoModifier) << "right";
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << "left";
        QTest::newRow("down") << int(Qt::Key_Down) << int(Qt::NoModifier) << "down";
        QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << "up";
        QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier) << "fit";
        QTest::newRow("F") << int(Qt::Key_F) << int(Qt::NoModifier) << "fit";
    }
    void keysZoomPanAndFit() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, effect);
        LoadSample();
        TPlotView& view = *window_->View();
        const dotplot::ViewRegion fitted = view.Region();
        // Zoomed in three notches, so that a pan in any direction is not held back by the plot's
        // edges.
        SendWheel(view, view.PlotArea().center(), 3 * 120);  // room to move every way
        const dotplot::ViewRegion before = view.Region();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // The keys go to the view itself, so it must have focus.
        view.setFocus();
        QTest::keyClick(&view, static_cast<Qt::Key>(key),
                        static_cast<Qt::KeyboardModifiers>(modifiers));
        const dotplot::ViewRegion after = view.Region();
        const double step = before.cells_per_pixel;
        if (effect == QLatin1String("in") || effect == QLatin1String("out")) {
            // "in" divides cells_per_pixel by 1.25 and "out" multiplies it by 1.25.
            const double factor = effect == QLatin1String("in") ? 1.25 : 1 / 1.25;
            QCOMPARE(after.cells_per_pixel, before.cells_per_pixel / factor);
            // Around the view's middle.
            const QSize area = view.PlotArea().size();
            // The cell column at the area's horizontal middle is the same before and after: the
            // keys zoom around the view's middle, not the pointer.
            QVERIFY(std::abs((after.left + area.width() / 2.0 * after.cells_per_pixel) -
                             (before.left + area.width() / 2.0 * step)) < 1e-9);
        } else if (effect == QLatin1String("fit")) {
            QCOMPARE(after, fitted);
        } else {
            // An arrow moves the region by a tenth of the area's width or height in pixels, times
            // the scale. Example: a 600-pixel-wide area at 0.1 cells a pixel moves 6 cells
            // sideways.
            const double columns = effect == QLatin1String("right")  ? 1
                                   : effect == QLatin1String("left") ? -1
                                                                     : 0;
            const double rows = effect == QLatin1String("down") ? 1
                                : effect == QLatin1String("up") ? -1
                                                                : 0;
            QCOMPARE(after.cells_per_pixel, step);
            QVERIFY(std::abs(after.left - (before.left +
                                           columns * 0.1 * view.PlotArea().width() * step)) < 1e-9);
            QVERIFY(std::abs(after.top -
                             (before.top + rows * 0.1 * view.PlotArea().height() * step)) < 1e-9);
        }
    }

    void dragKeepsPartOfThePlotInView() {
        LoadSample();
        TPlotView& view = *window_->View();
        const QPoint from = view.PlotArea().center();
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        // A drag of 5000 by 4000 pixels would carry the whole plot out of sight. The view stops it
        // while the top-left cell is still inside the area.
        SendMouse(view, QEvent::MouseMove, from + QPoint(5000, 4000), Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(5000, 4000), Qt::NoButton);
        // The plot's top-left cell is still in the view.
        QVERIFY(view.PlotArea().contains(PointOfCell(view, 0, 0)));
    }

    void goToCentresOnThePosition() {
        LoadSample();
        // The fake Go To answer is in positions from 1, so the cell to centre is stored (149, 79).
        dialogs_->goToAnswers.push_back({150, 80});
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_G, Qt::ControlModifier);
        TPlotView& view = *window_->View();
        const QPoint centre = view.PlotArea().topLeft() +
                              QPoint(view.PlotArea().width() / 2, view.PlotArea().height() / 2);
        // The position ends up within 2 pixels of the area's middle, and the view is zoomed in to
        // at least kReadablePixelsPerCell pixels a cell.
        QVERIFY((PointOfCell(view, 149, 79) - centre).manhattanLength() <= 2);
        QVERIFY(view.Region().cells_per_pixel <= 1 / dotplot::kReadablePixelsPerCell);
    }

    // The real dialog: it takes either position or both, and only plain positions in range.
    void goToDialogTakesPositions_data() {
        QTest::addColumn<QString>("p1");
        QTest::addColumn<QString>("p2");
        QTest::addColumn<bool>("accepted");
        // The lengths given to the dialog below are 200 and 100, so 201 is refused while the "p2
        // only" row's 100 is accepted: the last position is in range.
        QTest::newRow("both") << "150"
                              << "80" << true;
        QTest::newRow("p1 only") << "150"
                                 << "" << true;
        QTest::newRow("p2 only") << ""
                                 << "100" << true;
        QTest::newRow("neither") << ""
                                 << "" << false;
        QTest::newRow("beyond chain 1") << "201"
                                        << "" << false;
        QTest::newRow("zero") << "0"
                              << "" << false;
        QTest::newRow("not a number") << "12a"
                                      << "" << false;
        // 2^64 is one more than the largest std::uint64_t, so it is refused rather than wrapped.
        QTest::newRow("2^64") << "18446744073709551616"
                              << "" << false;
    }
    void goToDialogTakesPositions() {
        QFETCH(QString, p1);
        QFETCH(QString, p2);
        QFETCH(bool, accepted);
        TQtPlotDialogs real;
        bool enabled = false;
        // ChooseGoTo blocks in the dialog's own event loop. The zero timer fires inside that loop,
        // fills in the fields, notes whether OK can be pressed, and then either accepts the dialog
        // or closes it.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            dialog->findChild<QLineEdit*>(QStringLiteral("p1Edit"))->setText(p1);
            dialog->findChild<QLineEdit*>(QStringLiteral("p2Edit"))->setText(p2);
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            enabled = ok->isEnabled();
            if (enabled)
                ok->click();
            else
                dialog->close();
        });
        const std::optional<TGoToAnswer> answer = real.ChooseGoTo(window_.get(), 200, 100);
        QCOMPARE(enabled, accepted);
        QCOMPARE(answer.has_value(), accepted);
        if (answer) {
            // An empty field gives no position; a filled one gives its number.
            QCOMPARE(answer->p1,
                     p1.isEmpty() ? std::nullopt : std::optional<std::uint64_t>(p1.toULongLong()));
            QCOMPARE(answer->p2,
                     p2.isEmpty() ? std::nullopt : std::optional<std::uint64_t>(p2.toULongLong()));
        }
    }

    // The record list: every record at first, fewer as the filter is typed, the first kept
    // marked; OK takes the one marked, and with nothing left it is off.
    void recordDialogFiltersAndChooses() {
        // Each row holds the record's number, name, length and description.
        const std::vector<dotplot::RecordRow> rows = {
            {1, "HBB_HUMAN", 146, "Hemoglobin beta"},
            {2, "MYG_PHYCA", 153, "Myoglobin"},
            {3, "7LESS_DROME", 2554, "Protein sevenless"}};
        TQtPlotDialogs real;
        int listed = 0;
        int filtered = 0;
        bool enabled_when_none = true;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("recordList"));
            auto* filter = dialog->findChild<QLineEdit*>(QStringLiteral("recordFilter"));
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            listed = list->topLevelItemCount();
            // "kinase" matches no name or description, so the list empties and OK must be off.
            filter->setText(QStringLiteral("kinase"));
            enabled_when_none = ok->isEnabled();
            // "GLOBIN" matches regardless of case: Hemoglobin and Myoglobin remain, and sevenless
            // does not.
            filter->setText(QStringLiteral("GLOBIN"));
            filtered = list->topLevelItemCount();
            // The second remaining item is MYG_PHYCA, and the dialog returns that record's own
            // number, 2, not its place in the list.
            list->setCurrentItem(list->topLevelItem(1));
            ok->click();
        });
        const std::optional<std::size_t> number =
            real.ChooseRecord(window_.get(), QStringLiteral("Choose the record of g.fa"), rows);
        QCOMPARE(listed, 3);
        QVERIFY(!enabled_when_none);
        QCOMPARE(filtered, 2);
        QCOMPARE(number, std::optional<std::size_t>(2));
    }

    void copiesTheCellAndThePicture() {
        LoadSample();
        TPlotView& view = *window_->View();
        // Over the lone cell, Ctrl+C copies its positions counted from 1, "150,80".
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 149, 79), Qt::NoButton);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(dialogs_->copiedTexts, QStringList{QStringLiteral("150,80")});
        Find<QAction>(*window_, "copyPictureAction")->trigger();
        QCOMPARE(dialogs_->copiedImages.size(), 1);
        // The copied picture has the size of the picture the view shows.
        QCOMPARE(dialogs_->copiedImages.front().size(), PictureSize(view.CurrentPicture()));
        // Off the plot there is no cell to copy.
        SendMouse(view, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(dialogs_->copiedTexts.size(), 1);
    }

    void legendSwitchesOnAndOff() {
        LoadSample();
        TPlotView& view = *window_->View();
        auto* legend = Find<QAction>(*window_, "legendAction");
        // With the settings cleared, the legend starts on.
        QVERIFY(legend->isChecked());
        const QRect with_legend = view.PlotArea();
        const auto shows = [&view](const char* wanted) {
            for (const dotplot::PictureText& text : LayoutOf(view.CurrentPicture()).texts)
                if (text.text == wanted) return true;
            return false;
        };
        // 200 x 100 cells fitted: more than one pixel a cell, one set cell in each.
        QVERIFY(shows("black: a set cell"));
        legend->trigger();
        QVERIFY(!shows("black: a set cell"));
        // With the legend gone, the plot area is taller and the whole plot is fitted to the new
        // area.
        QVERIFY(view.PlotArea().height() > with_legend.height());
        QCOMPARE(view.Region(),
                 dotplot::FitRegion(200, 100, static_cast<std::uint32_t>(view.PlotArea().width()),
                                    static_cast<std::uint32_t>(view.PlotArea().height())));
        // And stays off in the next window.
        window_ = std::make_unique<TPlotWindow>(*dialogs_);
        QVERIFY(!Find<QAction>(*window_, "legendAction")->isChecked());
        QVERIFY(!window_->View()->LegendShown());
    }

    // GFF3 features added to a sequence file opened alone show in tracks on both axes; the
    // pointer over one names it; View > Annotations takes the tracks away and stays so.
    void annotationsShowSwitchAndAdd() {
        // One record, P1. The GFF3 line places a domain on positions 11 to 20, and its Name is
        // percent-encoded: "Kinase%20A" reads "Kinase A".
        const QString fasta = WriteFile(folder_, QStringLiteral("p.fa"),
                                        ">P1\nMKVLAACDEFGHIKLMNPQRSTVWYMKVLAACDEFGHIKLMNPQR\n");
        const QString gff = WriteFile(folder_, QStringLiteral("p.gff3"),
                                      "P1\t.\tdomain\t11\t20\t.\t+\t.\tName=Kinase%20A\n");
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(fasta));
        QVERIFY(finished.wait(5000));
        auto* add = Find<QAction>(*window_, "addAnnotationsAction");
        QVERIFY(add->isEnabled());
        TPlotView& view = *window_->View();
        const QRect bare = view.PlotArea();
        const auto bars = [&view] {
            const TPlotPicture picture = view.CurrentPicture();
            return dotplot::FeatureBars(picture.content, LayoutOf(picture).plot);
        };
        // Before any annotations are added, the picture has no feature bars.
        QVERIFY(bars().empty());

        // Not GFF3: refused with its line, nothing added.
        dialogs_->annotationAnswers.push_back(fasta);
        add->trigger();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY(dialogs_->errors.front().contains(QStringLiteral(": line 1: it has 1 column")));
        QVERIFY(bars().empty());

        dialogs_->annotationAnswers.push_back(gff);
        add->trigger();
        const std::vector<dotplot::FeatureBar> shown = bars();
        // The one sequence file is plotted against itself, so its one feature shows on both axes.
        QCOMPARE(shown.size(), 2U);  // along both axes
        // The tracks take room from the plot area.
        QVERIFY(view.PlotArea().width() < bare.width());
        const dotplot::PictureRect& bar = shown.front().rect;
        // The pointer rests in the middle of the first bar, four pixels below its top, and the
        // label names the feature with an en dash between 11 and 20.
        SendMouse(view, QEvent::MouseMove,
                  QPoint(static_cast<int>(bar.x + bar.width / 2), static_cast<int>(bar.y + 4)),
                  Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(),
                 QStringLiteral("domain Kinase A: 11\u201320"));

        auto* tracks = Find<QAction>(*window_, "annotationsAction");
        QVERIFY(tracks->isChecked());
        // Switching the tracks off brings back the bare plot area, and the switch is remembered in
        // the next window.
        tracks->trigger();
        QVERIFY(bars().empty());
        QCOMPARE(view.PlotArea(), bare);
        window_ = std::make_unique<TPlotWindow>(*dialogs_);
        QVERIFY(!Find<QAction>(*window_, "annotationsAction")->isChecked());
        QVERIFY(!window_->View()->AnnotationsShown());
    }

    // The title names the new file only once the new plot is drawn, not while the old one
    // still shows.
    void titleChangesWhenTheNewPlotIsDrawn() {
        LoadSample();
        const QString other = WriteFile(folder_, QStringLiteral("other.cor"), SamplePlot());
        TPlotView& view = *window_->View();
        // Installed before the new file is opened, so the paints that follow are the ones noted.
        TPaintWatch watch(view);
        QStringList seen;
        // Each title change checks that the view's last paint began with the plot it now holds,
        // which means the new plot was painted before the title named it.
        connect(window_.get(), &QWidget::windowTitleChanged, this, [&](const QString& title) {
            seen.append(title);
            QCOMPARE(watch.painted_plot, view.Plot());
        });
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(other));
        QVERIFY(finished.wait(5000));
        // The title changed exactly once, straight to the new file's name.
        QCOMPARE(seen, QStringList{QStringLiteral("other.cor – Vexaron Plot")});
    }

    // The names a plot is given show as its axis titles, its residues once zoomed in.
    void namesShowInThePicture() {
        LoadSample();
        // Index 149 and index 79 are positions 150 and 80, the lone cell's residues, which should
        // be drawn once GoTo has zoomed in there.
        QString residues1(200, QLatin1Char('A'));
        residues1[149] = QLatin1Char('W');
        QString residues2(100, QLatin1Char('C'));
        residues2[79] = QLatin1Char('Y');
        // The four names are the two titles and the two residue strings.
        window_->SetPlotNames(
            {QStringLiteral("Serum albumin"), QStringLiteral("Myoglobin"), residues1, residues2});
        TPlotView& view = *window_->View();
        // GoTo takes positions from 1 and zooms in far enough for residue letters to be drawn.
        view.GoTo(150, 80);
        QStringList texts;
        for (const dotplot::PictureText& text : LayoutOf(view.CurrentPicture()).texts)
            texts.append(QString::fromStdString(text.text));
        QVERIFY(texts.contains(QStringLiteral("Serum albumin")));
        QVERIFY(texts.contains(QStringLiteral("Myoglobin")));
        QVERIFY(texts.contains(QStringLiteral("W")));
        QVERIFY(texts.contains(QStringLiteral("Y")));
        // A file loaded next has the names a coordinate file has.
        LoadSample();
        QStringList after;
        for (const dotplot::PictureText& text : LayoutOf(view.CurrentPicture()).texts)
            after.append(QString::fromStdString(text.text));
        QVERIFY(after.contains(QStringLiteral("chain 1")));
        QVERIFY(!after.contains(QStringLiteral("W")));
    }

    void aboutNamesVersionAndLicense() {
        // The About text is handed to the fake dialogs, which keep it for the checks below.
        Find<QAction>(*window_, "aboutAction")->trigger();
        QCOMPARE(dialogs_->abouts.size(), 1);
        QVERIFY(dialogs_->abouts.front().contains(QLatin1String(VEXARON_VERSION_STRING)));
        QVERIFY(dialogs_->abouts.front().contains(QLatin1String("License: MIT")));
    }

    // A name that is no UTF-8 (Latin-1 "lat\xe9in.cor") is the system's bytes all the way:
    // opened as the command line gives it, kept among the recent files and reopened from
    // them, dropped, and exported to.
    void namesThatAreNoTextOpenAndExport() {
        const std::filesystem::path folder = QtPath(folder_.path());
        // These names are raw bytes in the file system's own encoding, not UTF-8 text, so they are
        // kept as std::filesystem::path.
        const std::filesystem::path latin1 = folder / std::string("lat\xe9in.cor");
        const std::filesystem::path other = folder / std::string("other\xfc.cor");
        const std::filesystem::path picture = folder / std::string("Bild \xe4.png");
        // QTemporaryDir, which names files as text, cannot remove these.
        const struct Removal {
            std::vector<std::filesystem::path> files;
            ~Removal() {
                for (const std::filesystem::path& file : files) std::filesystem::remove(file);
            }
        } removal{{latin1, other, picture}};
        const QByteArray plot = SamplePlot();
        // Both files hold the sample's bytes, written as binary.
        for (const std::filesystem::path& file : {latin1, other})
            std::ofstream(file, std::ios::binary).write(plot.constData(), plot.size());

        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        // The coordinate file given as a path, as the command line would give it.
        dotplot::PlotSource source;
        source.coordinate_file = latin1;
        window_->OpenFiles(source);
        QVERIFY(finished.wait(5000));
        QVERIFY(dialogs_->errors.isEmpty());
        QCOMPARE(window_->FileName(), latin1);
        // Only the title decodes the name: the byte that is not UTF-8 shows as U+FFFD, while
        // FileName and the recent files keep the original bytes.
        QVERIFY(window_->windowTitle().startsWith(QStringLiteral("lat\uFFFDin.cor")));
        QVERIFY(window_->RecentFiles() == std::vector<std::filesystem::path>{latin1});

        // Exporting writes the picture to a path whose name is not UTF-8 either.
        window_->ExportTo(picture);
        QVERIFY(dialogs_->errors.isEmpty());
        QVERIFY(std::filesystem::is_regular_file(picture));

        // Dropped, as a file manager gives the name: its bytes percent-encoded.
        QMimeData data;
        // Each byte except "/" is percent-encoded, and LocalPath must return exactly the bytes of
        // the file's name.
        data.setUrls(
            {QUrl::fromEncoded(QByteArray("file://") +
                               QByteArray::fromStdString(other.native()).toPercentEncoding("/"))});
        QCOMPARE(LocalPath(data.urls().front()), other);
        const QPoint at = window_->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window_.get(), &drop);
        QVERIFY(finished.wait(5000));
        QCOMPARE(window_->FileName(), other);

        // The next window's recent files reopen the first.
        window_ = std::make_unique<TPlotWindow>(*dialogs_);
        auto* menu = Find<QMenu>(*window_, "recentMenu");
        // Two files were opened, so there are two entries; the second reopens latin1, as the
        // FileName check below confirms.
        QCOMPARE(menu->actions().size(), 2);
        QSignalSpy reopened(window_.get(), &TPlotWindow::LoadFinished);
        menu->actions()[1]->trigger();
        QVERIFY(reopened.wait(5000));
        QVERIFY(dialogs_->errors.isEmpty());
        QCOMPARE(window_->FileName(), latin1);

        // The names an older version kept as text are read as well.
        QSettings().setValue(QStringLiteral("recentFiles"), QStringList{sample_});
        QVERIFY(window_->RecentFiles() == std::vector<std::filesystem::path>{QtPath(sample_)});
    }

    // The pointer's cell and the plot's size never run into each other or get cut.
    void statusBarTextsStayApart_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1100;
        QTest::newRow("narrow") << 560;
    }
    void statusBarTextsStayApart() {
        QFETCH(int, width);
        LoadSample();
        // The narrow row is 560 pixels wide, and the short wait lets the status bar lay itself out
        // again at the new size.
        window_->resize(width, 700);
        QTest::qWait(50);
        TPlotView& view = *window_->View();
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 12, 22), Qt::NoButton);
        QApplication::processEvents();
        auto* cell = Find<QLabel>(*window_, "cellLabel");
        auto* plot = Find<QLabel>(*window_, "plotLabel");
        QVERIFY(cell->text().startsWith(QLatin1String("p1 = 13")));
        // The cell label is at least as wide as its text needs, so nothing is cut off; a failure
        // prints the text.
        QVERIFY2(cell->width() >= cell->sizeHint().width(), qPrintable(cell->text()));
        if (plot->isVisible()) {
            QVERIFY(cell->geometry().right() < plot->geometry().left());
            QVERIFY(plot->width() >= plot->sizeHint().width());
        }
        // While a cell is named, the plot label shows only in the wide row.
        QCOMPARE(plot->isVisible(), width > 1000);
        SendMouse(view, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
        // With the cell label empty again, the plot label returns even in the narrow window.
        QVERIFY(plot->isVisible());
    }

    // Two sequence files, by the menu, its shortcut or dropped together: the plot of their
    // letters, the proteins named in the title, on the axes and with the residues at the
    // pointer; the record of a file of several asked for in a list.
    void comparesSequenceFiles_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "menu";
        QTest::newRow("Ctrl+Shift+O") << "shortcut";
        QTest::newRow("drop") << "drop";
    }
    void comparesSequenceFiles() {
        QFETCH(QString, how);
        // globins.fa holds two records: HBB_HUMAN, described as "b", with VHLTP and E making 6
        // residues, and NEXT with 2. other.ptn holds one chain of 5 residues.
        const QString fasta =
            WriteFile(folder_, QStringLiteral("globins.fa"), ">HBB_HUMAN b\nVHLTP\nE\n>NEXT\nKK\n");
        const QString chain = WriteFile(folder_, QStringLiteral("other.ptn"), "tvEp*\n");
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        dialogs_->sequenceAnswers.push_back({fasta, chain});
        // The record answer picks HBB_HUMAN, whose 6 residues the length check below confirms.
        dialogs_->recordAnswers.push_back(1);
        if (how == QLatin1String("menu")) {
            Find<QAction>(*window_, "compareAction")->trigger();
        } else if (how == QLatin1String("shortcut")) {
            window_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(fasta), QUrl::fromLocalFile(chain)});
            const QPoint at = window_->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_.get(), &drop);
        }
        QVERIFY(finished.wait(5000));
        QVERIFY(dialogs_->errors.isEmpty());
        const dotplot::DotPlot* plot = window_->View()->Plot();
        QVERIFY(plot != nullptr);
        QCOMPARE(plot->length1, 6U);
        QCOMPARE(plot->length2, 5U);
        // Worked out: T pairs with t, V with v, P with p and E with E, giving the cells (3,0),
        // (0,1), (4,3) and (5,2).
        QCOMPARE(plot->cells.CellCount(), 4U);  // T, V, P and E, whatever their case
        QCOMPARE(window_->windowTitle(), QStringLiteral("HBB_HUMAN vs other.ptn – Vexaron Plot"));
        const TPlotPicture picture = window_->View()->CurrentPicture();
        QCOMPARE(picture.content.horizontal_title, std::string("HBB_HUMAN (6)"));
        QCOMPARE(picture.content.vertical_title, std::string("other.ptn (5)"));
        QCOMPARE(picture.content.horizontal_residues, std::string("VHLTPE"));
        QCOMPARE(picture.content.vertical_residues, std::string("tvEp*"));
        // Asked once, for the file of two records, which the list names with their lengths.
        QCOMPARE(dialogs_->recordTitles, QStringList{"Choose the record of globins.fa"});
        QCOMPARE(dialogs_->lastRecordRows.size(), 2U);
        QCOMPARE(dialogs_->lastRecordRows[1].name, std::string("NEXT"));
        QCOMPARE(dialogs_->lastRecordRows[0].length, 6U);
        QCOMPARE(dialogs_->lastRecordRows[0].description, std::string("b"));
        QCOMPARE(Find<QLabel>(*window_, "noteLabel")->text(), QString());
        // Chains can be attached only to a coordinate file, so the action is off for this plot.
        QVERIFY(!Find<QAction>(*window_, "attachAction")->isEnabled());

        TPlotView& view = *window_->View();
        // Stored (4, 3) pairs P with p, and the label gives each residue after its position.
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 4, 3), Qt::NoButton);
        QVERIFY(Find<QLabel>(*window_, "cellLabel")->text().startsWith("p1 = 5 P, p2 = 4 p: set;"));
        // Stored (0, 4) pairs V with *, which is not set.
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 0, 4), Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(),
                 QStringLiteral("p1 = 1 V, p2 = 5 *: not set"));

        // A coordinate file opened next has no sequences: no names, no residues, no note.
        LoadSample();
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));
        QCOMPARE(window_->View()->CurrentPicture().content.horizontal_title,
                 std::string("chain 1"));
        QCOMPARE(window_->View()->CurrentPicture().content.horizontal_residues, std::string());
        QVERIFY(!Find<QLabel>(*window_, "noteLabel")->isVisibleTo(window_.get()));
    }

    // Chains attached to the coordinate file shown must have its lengths.
    void attachesChains() {
        LoadSample();
        // 200 residues for chain 1, which fits its length, but only 99 for chain 2, whose length
        // is 100, so the pair is refused and the title stays.
        const QString long_chain =
            WriteFile(folder_, QStringLiteral("long.ptn"), QByteArray(200, 'k') + "\n");
        const QString short_chain =
            WriteFile(folder_, QStringLiteral("short.fa"), ">SHORT\n" + QByteArray(99, 'W') + "\n");
        QAction* attach = Find<QAction>(*window_, "attachAction");
        QVERIFY(attach->isEnabled());
        dialogs_->sequenceAnswers.push_back({long_chain, short_chain});
        attach->trigger();
        QCOMPARE(dialogs_->errors,
                 QStringList{short_chain + " holds 99 residues, but chain 2 of " + sample_ +
                             " has 100 positions; the files do not belong together."});
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));

        // Of the right lengths, but its residues are not those its cells pair.
        const QString other = WriteFile(folder_, QStringLiteral("other.fa"),
                                        ">OTHER\n" + QByteArray(100, 'W') + "\n");
        dialogs_->sequenceAnswers.push_back({long_chain, other});
        attach->trigger();
        QCOMPARE(dialogs_->errors.size(), 2);
        QCOMPARE(dialogs_->errors.back(),
                 long_chain + " and " + other + " are not the chains of " + sample_ +
                     ": its cell p1 = 11, p2 = 21 is set, but pairs k with W.");
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));

        // A FASTA file's capitals pair with the chain file's small letters.
        const QString fitting = WriteFile(folder_, QStringLiteral("fitting.fa"),
                                          ">FITS\n" + QByteArray(100, 'K') + "\n");
        dialogs_->sequenceAnswers.push_back({long_chain, fitting});
        attach->trigger();
        QCOMPARE(dialogs_->errors.size(), 2);
        QCOMPARE(window_->windowTitle(), QStringLiteral("long.ptn vs FITS – Vexaron Plot"));
        QCOMPARE(window_->View()->CurrentPicture().content.vertical_title,
                 std::string("FITS (100)"));
        TPlotView& view = *window_->View();
        // The lone cell now names its residues as well, k from long.ptn and K from fitting.fa.
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 149, 79), Qt::NoButton);
        QVERIFY(
            Find<QLabel>(*window_, "cellLabel")->text().startsWith("p1 = 150 k, p2 = 80 K: set;"));
        QCOMPARE(window_->Files().sequence_file2, QtPath(fitting));
    }

  private:
    // Opens the sample directly and waits for it, for tests that need a plot before they begin.
    void LoadSample() {
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(QtPath(sample_));
        QVERIFY(finished.wait(5000));
        QVERIFY(window_->View()->Plot() != nullptr);
    }

    // When the box already holds the value, setValue would change nothing and no ShownCellsChanged
    // would follow, so it returns at once.
    void SetMinimumRun(int minimum_run) {
        auto* spin = Find<QSpinBox>(*window_, "minimumRunSpinBox");
        if (spin->value() == minimum_run) return;
        QSignalSpy shown(window_.get(), &TPlotWindow::ShownCellsChanged);
        spin->setValue(minimum_run);
        // A value filtered before shows during setValue itself, so the spy already holds the
        // signal; waiting only when it is empty avoids a 5-second timeout.
        if (shown.isEmpty()) QVERIFY(shown.wait(5000));
    }

    // The settings directory lives as long as the test object, so the path handed to QSettings in
    // initTestCase stays valid for every test.
    QTemporaryDir settings_;
    // Every file a test writes goes here, and the directory is removed with the test object.
    QTemporaryDir folder_;
    QString sample_;
    // Declared before window_, so at the end the window, which refers to the dialogs, is destroyed
    // first.
    std::unique_ptr<TFakePlotDialogs> dialogs_;
    std::unique_ptr<TPlotWindow> window_;
};

// Creates the QApplication the widgets need and runs every test slot in order.
QTEST_MAIN(TPlotWindowTest)
#include "tst_plot_window.moc"
