// SPDX-License-Identifier: MIT
// The viewer's window on Qt's offscreen platform: opening (menu, shortcut, drop), refused
// files, cancelling, zoom, pan, fit, the status bar, the minimum run and export.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

#include "PlotTestSupport.h"
#include "PlotView.h"
#include "PlotWindow.h"

namespace {

// A 200 x 100 plot: a diagonal run of 5 cells from (11, 21), one of 2 from (101, 51), and
// a lone cell at (150, 80); positions from 1.
QByteArray SamplePlot() {
    QStringList pairs;
    for (int step = 0; step < 5; ++step)
        pairs << QStringLiteral("%1,%2").arg(11 + step).arg(21 + step);
    pairs << QStringLiteral("101,51") << QStringLiteral("102,52") << QStringLiteral("150,80");
    return CoordinateBytes(200, 100, pairs);
}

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

void SendWheel(QWidget& widget, QPoint at, int degrees_times_eight) {
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, degrees_times_eight),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

}  // namespace

class TPlotWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dialogs_ = std::make_unique<TFakePlotDialogs>();
        window_ = std::make_unique<TPlotWindow>(*dialogs_);
        window_->resize(900, 760);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        sample_ = WriteFile(folder_, QStringLiteral("sample.cor"), SamplePlot());
    }
    void cleanup() { window_.reset(); }

    void opens_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "menu";
        QTest::newRow("Ctrl+O") << "shortcut";
        QTest::newRow("drop") << "drop";
        QTest::newRow("command line") << "direct";
    }
    void opens() {
        QFETCH(QString, how);
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        dialogs_->openAnswers.push_back(sample_);
        if (how == QLatin1String("menu")) {
            Find<QAction>(*window_, "openAction")->trigger();
        } else if (how == QLatin1String("shortcut")) {
            window_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
        } else if (how == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(sample_)});
            const QPoint at = window_->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_.get(), &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window_.get(), &drop);
        } else {
            window_->OpenFile(sample_);
        }
        QVERIFY(finished.wait(5000));
        const dotplot::DotPlot* plot = window_->View()->Plot();
        QVERIFY(plot != nullptr);
        QCOMPARE(plot->length1, 200U);
        QCOMPARE(plot->length2, 100U);
        QCOMPARE(plot->cells.CellCount(), 8U);
        QCOMPARE(Find<QLabel>(*window_, "plotLabel")->text(),
                 QStringLiteral("200 × 100 positions, 8 cells"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));
        QVERIFY(dialogs_->errors.isEmpty());
        // The whole plot shows, and a set cell is drawn black.
        QCOMPARE(window_->View()->Region(),
                 dotplot::FitRegion(
                     200, 100, static_cast<std::uint32_t>(window_->View()->PlotArea().width()),
                     static_cast<std::uint32_t>(window_->View()->PlotArea().height())));
        const TPlotPicture picture = window_->View()->CurrentPicture();
        const QPoint cell =
            PointOfCell(*window_->View(), 149, 79) - window_->View()->PlotArea().topLeft();
        QCOMPARE(qGray(picture.pixels.pixel(cell)), 0);
    }

    void refusedFileKeepsThePlot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::newRow("out of range")
            << CoordinateBytes(5, 4, {"1,1", "6,1"})
            << "line 4: position 1 is 6, outside 1 to 5, the length of chain 1.";
        QTest::newRow("text") << QByteArray("5\r\n4\r\n1,1\r\nhello\r\n")
                              << "line 4: expected position 1, found \"h\".";
        QTest::newRow("bare LF") << QByteArray("5\r\n4\n")
                                 << "line 2: the line ends in a bare LF instead of CR LF.";
        QTest::newRow("missing") << QByteArray() << "";
    }
    void refusedFileKeepsThePlot() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(sample_);
        QVERIFY(finished.wait(5000));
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
        QCOMPARE(window_->View()->Plot(), shown);
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));
    }

    void plotTooLargeToKeepExactlySaysSo() {
        const QString huge = WriteFile(folder_, QStringLiteral("huge.cor"),
                                       CoordinateBytes(100000, 70000, {"1,1", "100000,70000"}));
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(huge);
        QVERIFY(finished.wait(5000));
        QCOMPARE(window_->View()->Plot()->scale, 2U);
        QVERIFY(Find<QLabel>(*window_, "plotLabel")
                    ->text()
                    .endsWith(QStringLiteral(" positions, 2 cells; too large to keep exactly, "
                                             "shown at 2 × 2 positions a cell")));
        // Zoomed in, then dragged until the first stored cell is in view.
        TPlotView& view = *window_->View();
        SendWheel(view, view.PlotArea().topLeft(), 30 * 120);
        const QPoint from = view.PlotArea().center();
        const QPoint target = view.PlotArea().topLeft() + QPoint(30, 30);
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, from + target - PointOfCell(view, 0, 0), Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, from, Qt::NoButton);
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 0, 0), Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(),
                 QStringLiteral("p1 = 1-2, p2 = 1-2: set"));
    }

    void cancelKeepsThePlot() {
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(sample_);
        QVERIFY(finished.wait(5000));
        const dotplot::DotPlot* shown = window_->View()->Plot();
        QStringList pairs;
        for (int line = 0; line < 400000; ++line)
            pairs << QStringLiteral("%1,%2").arg(line % 1000 + 1).arg(line / 1000 + 1);
        const QString large =
            WriteFile(folder_, QStringLiteral("large.cor"), CoordinateBytes(1000, 400, pairs));
        window_->OpenFile(large);
        QVERIFY(Find<QWidget>(*window_, "loadProgress")->isVisible());
        Find<QPushButton>(*window_, "cancelLoadButton")->click();
        QVERIFY(finished.wait(5000));
        QCOMPARE(window_->View()->Plot(), shown);
        QVERIFY(dialogs_->errors.isEmpty());
        QVERIFY(!Find<QWidget>(*window_, "loadProgress")->isVisible());
        QVERIFY(window_->statusBar()->currentMessage().contains(QLatin1String("cancelled")));
    }

    void wheelZoomsAroundThePointerAndFitRestores() {
        LoadSample();
        TPlotView& view = *window_->View();
        const dotplot::ViewRegion fitted = view.Region();
        const QPoint at = view.PlotArea().topLeft() + QPoint(123, 45);
        const auto cellUnder = [&view](QPoint point) {
            // The middle of the pixel under the pointer.
            const QPointF offset = QPointF(point - view.PlotArea().topLeft()) + QPointF(0.5, 0.5);
            return std::pair{view.Region().left + offset.x() * view.Region().cells_per_pixel,
                             view.Region().top + offset.y() * view.Region().cells_per_pixel};
        };
        const auto before = cellUnder(at);
        SendWheel(view, at, 2 * 120);
        QCOMPARE(view.Region().cells_per_pixel, fitted.cells_per_pixel / (1.25 * 1.25));
        const auto after = cellUnder(at);
        QVERIFY(std::abs(after.first - before.first) < 1e-9);
        QVERIFY(std::abs(after.second - before.second) < 1e-9);
        // Zooming in stops at a few dozen pixels a cell.
        for (int step = 0; step < 40; ++step) SendWheel(view, at, 120);
        QCOMPARE(view.Region().cells_per_pixel, 1 / TPlotView::kLargestPixelsPerCell);

        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        QTest::keyClick(window_.get(), Qt::Key_F);
        QCOMPARE(view.Region(), fitted);
    }

    void dragPans() {
        LoadSample();
        TPlotView& view = *window_->View();
        SendWheel(view, view.PlotArea().center(), 3 * 120);
        const dotplot::ViewRegion zoomed = view.Region();
        const QPoint from = view.PlotArea().center();
        SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, from + QPoint(30, -10), Qt::LeftButton);
        SendMouse(view, QEvent::MouseMove, from + QPoint(50, -20), Qt::LeftButton);
        SendMouse(view, QEvent::MouseButtonRelease, from + QPoint(50, -20), Qt::NoButton);
        QCOMPARE(view.Region().cells_per_pixel, zoomed.cells_per_pixel);
        QVERIFY(std::abs(view.Region().left - (zoomed.left - 50 * zoomed.cells_per_pixel)) < 1e-9);
        QVERIFY(std::abs(view.Region().top - (zoomed.top + 20 * zoomed.cells_per_pixel)) < 1e-9);
        // Moving without the button only reports the cell.
        SendMouse(view, QEvent::MouseMove, from, Qt::NoButton);
        QVERIFY(std::abs(view.Region().left - (zoomed.left - 50 * zoomed.cells_per_pixel)) < 1e-9);
    }

    void statusBarNamesTheCellUnderThePointer_data() {
        QTest::addColumn<int>("minimumRun");
        QTest::addColumn<QPoint>("cell");  // stored, from 0
        QTest::addColumn<QString>("text");
        QTest::newRow("set") << 1 << QPoint(12, 22) << "p1 = 13, p2 = 23: set";
        QTest::newRow("not set") << 1 << QPoint(12, 23) << "p1 = 13, p2 = 24: not set";
        QTest::newRow("corner") << 1 << QPoint(199, 99) << "p1 = 200, p2 = 100: not set";
        QTest::newRow("on a run of 2") << 2 << QPoint(100, 50) << "p1 = 101, p2 = 51: set";
        QTest::newRow("filtered out")
            << 3 << QPoint(101, 51) << "p1 = 102, p2 = 52: set, on no run of 3";
    }
    void statusBarNamesTheCellUnderThePointer() {
        QFETCH(int, minimumRun);
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        LoadSample();
        Find<QSpinBox>(*window_, "minimumRunSpinBox")->setValue(minimumRun);
        TPlotView& view = *window_->View();
        // Zoomed in around the cell, which stays under the pointer.
        const QPoint pointer = PointOfCell(view, cell.x(), cell.y());
        SendWheel(view, pointer, 8 * 120);
        SendMouse(view, QEvent::MouseMove, pointer, Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(), text);
        SendMouse(view, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
        QCOMPARE(Find<QLabel>(*window_, "cellLabel")->text(), QString());
    }

    void minimumRunChangesWhatIsShown_data() {
        QTest::addColumn<int>("minimumRun");
        QTest::addColumn<int>("cells");
        QTest::newRow("1") << 1 << 8;
        QTest::newRow("2") << 2 << 7;
        QTest::newRow("3") << 3 << 5;
        QTest::newRow("6") << 6 << 0;
    }
    void minimumRunChangesWhatIsShown() {
        QFETCH(int, minimumRun);
        QFETCH(int, cells);
        LoadSample();
        auto* spin = Find<QSpinBox>(*window_, "minimumRunSpinBox");
        QCOMPARE(spin->value(), 1);
        spin->setValue(minimumRun);
        QCOMPARE(window_->View()->ShownCells()->CellCount(), static_cast<std::uint64_t>(cells));
        const TPlotPicture picture = window_->View()->CurrentPicture();
        const QPoint lone =
            PointOfCell(*window_->View(), 149, 79) - window_->View()->PlotArea().topLeft();
        QCOMPARE(qGray(picture.pixels.pixel(lone)), minimumRun == 1 ? 0 : 255);
    }

    void exportsWhatIsShown_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "view.png";
        QTest::newRow("SVG") << "view.svg";
    }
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
            const QPoint cell = PointOfCell(*window_->View(), 149, 79);
            QCOMPARE(qGray(image.pixel(cell)), 0);
            QCOMPARE(qGray(image.pixel(cell + QPoint(0, 12))), 255);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray svg = file.readAll();
            QVERIFY(svg.startsWith("<?xml"));
            QVERIFY(svg.contains("data:image/png;base64,"));
            QVERIFY(svg.contains(">chain 1</text>"));
        }
    }

    void failedExportShowsTheErrorBox() {
        LoadSample();
        dialogs_->exportAnswers.push_back(
            folder_.filePath(QStringLiteral("no/such/folder/view.png")));
        Find<QAction>(*window_, "exportAction")->trigger();
        QCOMPARE(dialogs_->errors.size(), 1);
        QVERIFY(dialogs_->errors.front().contains(QLatin1String("cannot be written")));
    }

    // Two sequence files, by the menu, its shortcut or dropped together: the plot of their
    // letters, the proteins named in the title, on the axes and with the residues at the
    // pointer, and the note that only the first of several records is shown.
    void comparesSequenceFiles_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("menu") << "menu";
        QTest::newRow("Ctrl+Shift+O") << "shortcut";
        QTest::newRow("drop") << "drop";
    }
    void comparesSequenceFiles() {
        QFETCH(QString, how);
        const QString fasta =
            WriteFile(folder_, QStringLiteral("globins.fa"), ">HBB_HUMAN b\nVHLTP\nE\n>NEXT\nKK\n");
        const QString chain = WriteFile(folder_, QStringLiteral("other.ptn"), "tvEp*\n");
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        dialogs_->sequenceAnswers.push_back({fasta, chain});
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
        QCOMPARE(plot->cells.CellCount(), 4U);  // T, V, P and E, whatever their case
        QCOMPARE(window_->windowTitle(), QStringLiteral("HBB_HUMAN vs other.ptn – Vexaron Plot"));
        const TPlotPicture picture = window_->View()->CurrentPicture();
        QCOMPARE(picture.content.horizontal_title, std::string("HBB_HUMAN (6)"));
        QCOMPARE(picture.content.vertical_title, std::string("other.ptn (5)"));
        QCOMPARE(picture.content.horizontal_residues, std::string("VHLTPE"));
        QCOMPARE(picture.content.vertical_residues, std::string("tvEp*"));
        QCOMPARE(
            Find<QLabel>(*window_, "noteLabel")->text(),
            QStringLiteral("globins.fa holds several records; the first, HBB_HUMAN, is shown"));
        QVERIFY(!Find<QAction>(*window_, "attachAction")->isEnabled());

        TPlotView& view = *window_->View();
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 4, 3), Qt::NoButton);
        QVERIFY(Find<QLabel>(*window_, "cellLabel")->text().startsWith("p1 = 5 P, p2 = 4 p: set;"));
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

    void refusedSequenceFileKeepsThePlot() {
        LoadSample();
        const QString empty = WriteFile(folder_, QStringLiteral("empty.fa"), ">EMPTY\n");
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        dialogs_->sequenceAnswers.push_back({empty, sample_});
        Find<QAction>(*window_, "compareAction")->trigger();
        QVERIFY(finished.wait(5000));
        QCOMPARE(dialogs_->errors, QStringList{empty + ": the record EMPTY holds no residues."});
        QCOMPARE(window_->windowTitle(), QStringLiteral("sample.cor – Vexaron Plot"));
    }

    // Chains attached to the coordinate file shown must have its lengths.
    void attachesChains() {
        LoadSample();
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

        const QString fitting = WriteFile(folder_, QStringLiteral("fitting.fa"),
                                          ">FITS\n" + QByteArray(100, 'W') + "\n");
        dialogs_->sequenceAnswers.push_back({long_chain, fitting});
        attach->trigger();
        QCOMPARE(dialogs_->errors.size(), 1);
        QCOMPARE(window_->windowTitle(), QStringLiteral("long.ptn vs FITS – Vexaron Plot"));
        QCOMPARE(window_->View()->CurrentPicture().content.vertical_title,
                 std::string("FITS (100)"));
        TPlotView& view = *window_->View();
        SendMouse(view, QEvent::MouseMove, PointOfCell(view, 149, 79), Qt::NoButton);
        QVERIFY(
            Find<QLabel>(*window_, "cellLabel")->text().startsWith("p1 = 150 k, p2 = 80 W: set;"));
        QCOMPARE(window_->Files().sequence_file2, fitting);
    }

  private:
    void LoadSample() {
        QSignalSpy finished(window_.get(), &TPlotWindow::LoadFinished);
        window_->OpenFile(sample_);
        QVERIFY(finished.wait(5000));
        QVERIFY(window_->View()->Plot() != nullptr);
    }

    QTemporaryDir folder_;
    QString sample_;
    std::unique_ptr<TFakePlotDialogs> dialogs_;
    std::unique_ptr<TPlotWindow> window_;
};

QTEST_MAIN(TPlotWindowTest)
#include "tst_plot_window.moc"
