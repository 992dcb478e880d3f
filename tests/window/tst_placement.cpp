// SPDX-License-Identifier: MIT
// The window on the screen: at its designed place where it fits, otherwise moved just far
// enough to be wholly on the screen's free area.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QtGlobal>

#include "ScreenPlacement.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

Q_DECLARE_METATYPE(form::TBounds)

namespace {

// The window's frame at its designed place: the client area 249 x 300 at 375, 236 with a
// title bar of 24 px and borders of 4 px.
constexpr form::TBounds kDesignedFrame{375, 236, 249 + 8, 300 + 28};

// The screen ctest sets up for a case, in logical pixels, as VEXARON_TEST_SCREEN names it
// ("640x512"). A screen other than that one means the set-up went wrong (a scale factor left
// over from the desktop, say), which is a failure of the test, not a reason to skip it.
QString ScreenMismatch(const QRect& available) {
    const QString expected = qEnvironmentVariable("VEXARON_TEST_SCREEN");
    const QString got = QStringLiteral("%1x%2").arg(available.width()).arg(available.height());
    if (expected.isEmpty())
        return QStringLiteral("VEXARON_TEST_SCREEN is not set: run this test through ctest");
    if (got != expected)
        return QStringLiteral("the screen is %1, not the %2 the test set up").arg(got, expected);
    return {};
}

}  // namespace

class TestPlacement : public QObject {
    Q_OBJECT

  private slots:
    void rule_data();
    void rule();
    void windowKeptWhereItFits();
    void windowMovedOntoScreen();
};

void TestPlacement::rule_data() {
    QTest::addColumn<form::TBounds>("available");
    QTest::addColumn<QPoint>("expected");

    // Screens in device pixels, divided by the scale factor into the logical pixels the
    // window is placed in, less a panel where the desktop has one.
    const auto screen = [](int width, int height, double scale, int panelTop = 0) {
        return form::TBounds{0, panelTop, static_cast<int>(width / scale),
                             static_cast<int>(height / scale) - panelTop};
    };
    QTest::newRow("1280 x 1024 at 1") << screen(1280, 1024, 1) << QPoint(375, 236);
    QTest::newRow("1920 x 1080 at 1.25, panel on top")
        << screen(1920, 1080, 1.25, 32) << QPoint(375, 236);
    QTest::newRow("1280 x 1024 at 2: moved up") << screen(1280, 1024, 2) << QPoint(375, 184);
    QTest::newRow("1024 x 768 at 1.5: moved up") << screen(1024, 768, 1.5) << QPoint(375, 184);
    QTest::newRow("800 x 600 at 1.5: moved up and left")
        << screen(800, 600, 1.5) << QPoint(276, 72);
    QTest::newRow("exactly the frame's size")
        << form::TBounds{375, 236, 257, 328} << QPoint(375, 236);
    QTest::newRow("panel on the left, wider than the place")
        << form::TBounds{400, 0, 880, 1024} << QPoint(400, 236);
    QTest::newRow("area lower than the frame: title bar kept on it")
        << form::TBounds{0, 0, 640, 200} << QPoint(375, 0);
    QTest::newRow("area smaller than the frame: top-left corner on it")
        << form::TBounds{50, 40, 200, 200} << QPoint(50, 40);
    QTest::newRow("second screen left of the first")
        << form::TBounds{-1280, 0, 1280, 1024} << QPoint(-257, 236);
}

void TestPlacement::rule() {
    QFETCH(form::TBounds, available);
    QFETCH(QPoint, expected);
    const TScreenPosition place = PlaceOnScreen(kDesignedFrame, available);
    QCOMPARE(QPoint(place.left, place.top), expected);
}

// ctest runs this on Qt's offscreen screen of 800 x 800, which has room for the window.
void TestPlacement::windowKeptWhereItFits() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    const QRect available = form.screen()->availableGeometry();
    const QString mismatch = ScreenMismatch(available);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(available.contains(QRect(QPoint(375, 236), form.frameGeometry().size())));
    QCOMPARE(form.pos(), QPoint(375, 236));
}

// ctest runs this on a 1280 x 1024 screen scaled by 2, which leaves 640 x 512 for it.
void TestPlacement::windowMovedOntoScreen() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    const QRect available = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    const QString mismatch = ScreenMismatch(available);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    QVERIFY(!available.contains(QRect(QPoint(375, 236), frame.size())));
    QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(frame.x())
                                                       .arg(frame.y())
                                                       .arg(frame.width())
                                                       .arg(frame.height())));
    // Only as far as needed: an axis on which the window fits keeps its coordinate, the
    // other one brings the frame's edge to the screen's.
    if (375 + frame.width() <= available.right() + 1) {
        QCOMPARE(form.x(), 375);
    } else {
        QCOMPARE(frame.right(), available.right());
    }
    if (236 + frame.height() <= available.bottom() + 1) {
        QCOMPARE(form.y(), 236);
    } else {
        QCOMPARE(frame.bottom(), available.bottom());
    }
    QCOMPARE(form.size(), QSize(249, 300));
}

QTEST_MAIN(TestPlacement)
#include "tst_placement.moc"
