// SPDX-License-Identifier: MIT
// The outcome boxes as the user sees them: wide enough that the title bar shows the whole
// caption.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "QtUserDialogs.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

class TestMessageBox : public QObject {
    Q_OBJECT

  private slots:
    void wideEnoughForItsCaption_data();
    void wideEnoughForItsCaption();
    void keysMeantForTheBusyWindowLeaveTheBoxOpen();
};

void TestMessageBox::wideEnoughForItsCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    QTest::newRow("failure: the application title") << "Vexaron"
                                                    << "Disk full.";
    QTest::newRow("check failure") << "Fehler"
                                   << "Es wurde keine Zieldatei angegeben";
    QTest::newRow("success") << "Information"
                             << "Umwandlung erfolgreich abgeschlossen";
    QTest::newRow("a long program name") << "Proteinkettenvergleichswerkzeug"
                                         << "File access denied.";
}

void TestMessageBox::wideEnoughForItsCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    TQtUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    int boxWidth = 0;
    QString shownText;
    WhenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (box == nullptr) return modal.close(), void();
        boxWidth = box->width();
        shownText = box->text();
        box->accept();
    });
    dialogs.ShowMessageBox(&form, {form::TBoxIcon::Error, caption, text});

    // Openbox, for one, puts the window's icon and three buttons into the bar, each about as
    // wide as the bar is high, and cuts "Vexaron" to "..." in Qt's own 125 px box. The box
    // must hold the caption in a bold title font with that room and some padding.
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int barHeight = title.height() + 8;
    const int needed = title.horizontalAdvance(caption) + 4 * barHeight + 16;
    QVERIFY2(boxWidth >= needed, qPrintable(QStringLiteral("%1 < %2").arg(boxWidth).arg(needed)));
    QCOMPARE(shownText, text);
}

// Keys pressed while a run holds the window reach the program only once the outcome box is up,
// still addressed to the main window, as the window system queued them. The application-modal
// box keeps them from the window and does not take them itself: it stays open until the user
// answers it.
void TestMessageBox::keysMeantForTheBusyWindowLeaveTheBoxOpen() {
    TQtUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    auto* start = Find<QPushButton>(form, "Button4");
    start->setFocus();

    bool openAfterTheKeys = false;
    WhenModalShows([&](QWidget& modal) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
            QTest::keyClick(form.windowHandle(), key);
        }
        QCoreApplication::processEvents();
        openAfterTheKeys = modal.isVisible();
        modal.close();
    });
    start->click();  // the start-up texts: the "Fehler" box

    QVERIFY(openAfterTheKeys);
}

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
