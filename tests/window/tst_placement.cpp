// SPDX-License-Identifier: MIT
// The window on the screen: at its designed place where it fits, otherwise moved just far
// enough to be wholly on the screen's free area. The rule itself is form::PlaceOnScreen,
// tested in form's tests; these check that the Qt window applies it to its real frame.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QtGlobal>

#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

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
    void windowKeptWhereItFits();
    void windowMovedOntoScreen();
};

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
