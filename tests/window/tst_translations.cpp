// SPDX-License-Identifier: MIT
// Qt's own texts in the user's language: what a file dialog and a message box show once Qt's
// translation for a locale is installed, while the window keeps its German texts and its
// left-to-right layout.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "QtTranslations.h"
#include "QtUserDialogs.h"
#include "Unit1.h"
#include "WindowTestSupport.h"
#include "form/file_choice.h"

class TestTranslations : public QObject {
    Q_OBJECT

  private slots:
    void standardDialogs_data();
    void standardDialogs();
    void windowKeepsItsOwnTextsAndDirection_data();
    void windowKeepsItsOwnTextsAndDirection();
};

// Each row: locale, whether a Qt translation is expected to be found, and the Cancel, file-name
// label and OK texts expected in the dialogs; the ampersand marks the mnemonic letter as Qt keeps
// it in the text.
void TestTranslations::standardDialogs_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("fileNameLabel");
    QTest::addColumn<QString>("ok");

    QTest::newRow("German") << "de_DE" << true << "Abbrechen"
                            << "Datei&name:"
                            << "OK";
    // de_AT is expected to find a translation and show the same texts as de_DE.
    QTest::newRow("Austrian German, through German") << "de_AT" << true << "Abbrechen"
                                                     << "Datei&name:"
                                                     << "OK";
    QTest::newRow("French") << "fr_FR" << true << "Annuler"
                            << "&Nom de fichier :"
                            << "OK";
    QTest::newRow("Hebrew") << "he_IL" << true << "ביטול"
                            << "&שם קובץ:"
                            << "אישור";
    // No translator is installed for en_US, so the texts are those built into Qt.
    QTest::newRow("English, Qt's own texts") << "en_US" << false << "Cancel"
                                             << "File &name:"
                                             << "OK";
}

// The dialogs the window really shows, each read while it is open and then dismissed.
void TestTranslations::standardDialogs() {
    QFETCH(QString, locale);
    QFETCH(bool, translated);
    QFETCH(QString, cancel);
    QFETCH(QString, fileNameLabel);
    QFETCH(QString, ok);
    // Null when no translation is found; destroying the translator at the end of the function
    // removes it from the application, so one row's language does not carry into the next.
    const std::unique_ptr<QTranslator> translator = InstallQtTranslator(QLocale(locale));
    QCOMPARE(translator != nullptr, translated);
    TQtUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    QString seenCancel;
    QString seenFileNameLabel;
    // Reads the texts while the file dialog is open; any other modal widget is closed so the call
    // cannot hang.
    WhenModalShows([&](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        if (dialog == nullptr) return modal.close(), void();
        // Both lookups are guarded; a missing child leaves its string empty and the comparison
        // after the dialog fails instead of the test crashing.
        if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
            seenCancel = buttons->button(QDialogButtonBox::Cancel)->text();
        }
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))) {
            seenFileNameLabel = label->text();
        }
        // Rejecting is the user's cancel, so ExecuteFileDialog returns no name.
        dialog->reject();
    });
    const std::optional<QString> chosen =
        dialogs.ExecuteFileDialog(&form, {TFileDialogKind::Open, form::kChainFileFilter, {}});
    QVERIFY(!chosen);
    QCOMPARE(seenCancel, cancel);
    QCOMPARE(seenFileNameLabel, fileNameLabel);

    QString seenOk;
    QString seenCaption;
    WhenModalShows([&](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        if (box == nullptr) return modal.close(), void();
        seenOk = box->button(QMessageBox::Ok)->text();
        seenCaption = box->windowTitle();
        // Accepting closes the box so ShowMessageBox returns.
        box->accept();
    });
    dialogs.ShowMessageBox(&form, {form::TBoxIcon::Warning, QStringLiteral("Fehler"),
                                   QStringLiteral("Es wurde keine Zieldatei angegeben")});
    QCOMPARE(seenOk, ok);
    // The caption is the window's own German text and is not translated.
    QCOMPARE(seenCaption, QStringLiteral("Fehler"));
}

void TestTranslations::windowKeepsItsOwnTextsAndDirection_data() {
    QTest::addColumn<QString>("locale");

    QTest::newRow("German") << "de_DE";
    // Qt's Hebrew and Arabic texts turn the application right to left; the window's fixed
    // layout must not be mirrored with them.
    QTest::newRow("Hebrew") << "he_IL";
    QTest::newRow("Arabic") << "ar_EG";
}

void TestTranslations::windowKeepsItsOwnTextsAndDirection() {
    QFETCH(QString, locale);
    // Every locale listed here must have a Qt translation, or the row would check nothing.
    const std::unique_ptr<QTranslator> translator = InstallQtTranslator(QLocale(locale));
    QVERIFY(translator != nullptr);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    // The window's texts, German and English alike, stay as written under every locale.
    QCOMPARE(form.windowTitle(), QStringLiteral("Vexaron"));
    QCOMPARE(Find<QPushButton>(form, "Button1")->text(), QStringLiteral("Browse..."));
    QCOMPARE(Find<QPushButton>(form, "Button5")->text(), QStringLiteral("--> add"));
    QCOMPARE(Find<QPushButton>(form, "Button6")->text(), QStringLiteral("remove marked"));
    QCOMPARE(Find<QPushButton>(form, "Button4")->text(), QStringLiteral("Vorgang starten..."));
    QCOMPARE(Find<QLabel>(form, "Label3")->text(),
             QStringLiteral("aufsteigend (ASCII-Werte) festlegen:"));
    // The file-name fields read in the direction of the user's locale (left to right here);
    // Qt's translation has no say in any control.
    QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    // findChildren walks every descendant widget; the failing control's object name goes into the
    // message.
    for (const QWidget* control : form.findChildren<QWidget*>()) {
        QVERIFY2(control->layoutDirection() == Qt::LeftToRight, qPrintable(control->objectName()));
    }
}

// Creates the QApplication and runs each private slot as a test.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
