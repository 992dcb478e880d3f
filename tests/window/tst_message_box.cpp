// SPDX-License-Identifier: MIT
// The outcome boxes as the user sees them: wide enough that the title bar shows the whole
// caption.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>

#include "QtUserDialogs.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

class TestMessageBox : public QObject {
    Q_OBJECT

  private slots:
    void wideEnoughForItsCaption_data();
    void wideEnoughForItsCaption();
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

QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
