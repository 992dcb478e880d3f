// SPDX-License-Identifier: MIT
// The start button: the run over the names and symbols the window holds, and the box that
// reports its outcome.
#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "QtUserDialogs.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

// Registers form::TBoxIcon with Qt's meta-type system, which QTest::addColumn and QFETCH need to
// hold the expected icon in the outcomes rows.
Q_DECLARE_METATYPE(form::TBoxIcon)

class TestStart : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void typedNamesAreConverted();
    void outcomes_data();
    void outcomes();
    void namesAreTakenAsTheyStand_data();
    void namesAreTakenAsTheyStand();
    void realBoxReportsOutcomeAndReturnsFocus();

  private:
    // Replaced on each init; dropping the old QTemporaryDir removes its folder and any file a run
    // wrote there.
    std::unique_ptr<QTemporaryDir> folder_;
    QString InFolder(const QString& name) const { return folder_->filePath(name); }
};

// Qt Test runs init before every test function and before each data row, so each run starts from a
// fresh folder holding only the two chain files.
void TestStart::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // one.ptn has a second line and CRLF line ends, two.ptn a single LF-ended line, so the run
    // reads both kinds of line end.
    QVERIFY(WriteWholeFile(InFolder("one.ptn"), "acd\r\nggg\r\n"));
    QVERIFY(WriteWholeFile(InFolder("two.ptn"), "dca\n"));
}

void TestStart::typedNamesAreConverted() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    const std::pair<const char*, QString> typed[] = {{"Edit1", InFolder("one.ptn")},
                                                     {"Edit2", InFolder("two.ptn")},
                                                     {"Edit3", InFolder("out.cor")}};
    for (const auto& [field, name] : typed) {
        auto* edit = Find<QLineEdit>(form, field);
        // Selecting all first makes the typed name replace the field's start-up text instead of
        // being appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QCOMPARE(edit->text(), name);
    }
    auto* start = Find<QPushButton>(form, "Button4");

    QTest::mouseClick(start, Qt::LeftButton);

    // Worked example: with acd in one.ptn and dca in two.ptn, the file holds 3 and 3, then one
    // pair per listed symbol found in both, in list order: a at 1 and 3, c at 2 and 2, d at 3 and
    // 1, every line ending in CRLF.
    QCOMPARE(ReadWholeFile(InFolder("out.cor")), QByteArray("3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n"));
    // The fake dialogs' messages list holds each box the form asked for; exactly one, the success
    // report, is expected.
    QCOMPARE(dialogs.messages.size(), 1u);
    QCOMPARE(dialogs.messages[0].text, QStringLiteral("Umwandlung erfolgreich abgeschlossen"));
    // The wait cursor covers the run only: the box and the window afterwards show the normal one.
    QVERIFY(!dialogs.waitCursorOverMessage);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(QApplication::focusWidget(), start);
}

// Each row gives the three field texts and the one box expected. The rows show the order of
// checks: while a source is unnamed the target makes no difference, and the target is checked only
// once both sources are named.
void TestStart::outcomes_data() {
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    QTest::addColumn<QString>("name3");
    QTest::addColumn<form::TBoxIcon>("icon");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    // Names are relative to the test's folder; "<...>" are the fields' start-up texts.
    const QString sourcesMissing = "Es wurde keine oder nicht alle Quelldateien angegeben";
    QTest::newRow("start-up texts")
        << "<Quelldatei1>"
        << "<Quelldatei2>"
        << "<Koordinatendatei>" << form::TBoxIcon::Warning << "Fehler" << sourcesMissing;
    QTest::newRow("second source not named")
        << "one.ptn"
        << "<Quelldatei2>"
        << "x.cor" << form::TBoxIcon::Warning << "Fehler" << sourcesMissing;
    QTest::newRow("first source empty")
        << ""
        << "two.ptn"
        << "x.cor" << form::TBoxIcon::Warning << "Fehler" << sourcesMissing;
    QTest::newRow("target not named") << "one.ptn"
                                      << "two.ptn"
                                      << "<Koordinatendatei>" << form::TBoxIcon::Warning << "Fehler"
                                      << "Es wurde keine Zieldatei angegeben";
    // Target and second source name the same file; the run is refused before writing, which the
    // final check on two.ptn confirms.
    QTest::newRow("target is a source") << "one.ptn"
                                        << "two.ptn"
                                        << "two.ptn" << form::TBoxIcon::Warning << "Fehler"
                                        << "Die Zieldatei darf keine der Quelldateien sein";
    // File failures use the Error icon and the title the form was built with as caption, here
    // Pairs, while the form's own checks use Warning and Fehler.
    QTest::newRow("source file missing") << "none.ptn"
                                         << "two.ptn"
                                         << "x.cor" << form::TBoxIcon::Error << "Pairs"
                                         << "File not found.";
    QTest::newRow("target folder missing") << "one.ptn"
                                           << "two.ptn"
                                           << "none/x.cor" << form::TBoxIcon::Error << "Pairs"
                                           << "Invalid filename.";
    QTest::newRow("success") << "one.ptn"
                             << "two.ptn"
                             << "x.cor" << form::TBoxIcon::Information << "Information"
                             << "Umwandlung erfolgreich abgeschlossen";
}

// Each outcome reaches the user with its own text, caption and icon; file failures carry the
// application title the window was given.
void TestStart::outcomes() {
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    QFETCH(QString, name3);
    QFETCH(form::TBoxIcon, icon);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Pairs"));
    // Leaves empty names and start-up texts, which begin with '<', as they are and puts every
    // other name into the test's folder: "none.ptn" becomes a path that does not exist, while
    // "<Quelldatei2>" reaches Edit2 unchanged.
    const auto inFolder = [this](const QString& name) {
        return name.isEmpty() || name.startsWith('<') ? name : InFolder(name);
    };
    Find<QLineEdit>(form, "Edit1")->setText(inFolder(name1));
    Find<QLineEdit>(form, "Edit2")->setText(inFolder(name2));
    Find<QLineEdit>(form, "Edit3")->setText(inFolder(name3));

    QTest::mouseClick(Find<QPushButton>(form, "Button4"), Qt::LeftButton);

    QCOMPARE(dialogs.messages.size(), 1u);
    QCOMPARE(dialogs.messages[0].icon, icon);
    QCOMPARE(dialogs.messages[0].caption, caption);
    QCOMPARE(dialogs.messages[0].text, text);
    QVERIFY(!dialogs.waitCursorOverMessage);
    QCOMPARE(ReadWholeFile(InFolder("two.ptn")), QByteArray("dca\n"));
}

void TestStart::namesAreTakenAsTheyStand_data() {
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("targetName");

    QTest::newRow("blanks at either end") << " one chain.ptn "
                                          << " out .cor ";
    QTest::newRow("letters beyond ASCII")
        << QString::fromUtf8("Kette-\u00e4.ptn") << QString::fromUtf8("Ziel-\u00f6.cor");
}

// Names reach the file system exactly as they stand in the fields, never trimmed or recoded.
void TestStart::namesAreTakenAsTheyStand() {
    QFETCH(QString, sourceName);
    QFETCH(QString, targetName);
    // The source gets the odd name itself and holds acd, so the expected coordinate file is the
    // same as in typedNamesAreConverted.
    QVERIFY(WriteWholeFile(InFolder(sourceName), "acd"));
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    Find<QLineEdit>(form, "Edit1")->setText(InFolder(sourceName));
    Find<QLineEdit>(form, "Edit2")->setText(InFolder("two.ptn"));
    Find<QLineEdit>(form, "Edit3")->setText(InFolder(targetName));

    QTest::mouseClick(Find<QPushButton>(form, "Button4"), Qt::LeftButton);

    QCOMPARE(dialogs.messages.size(), 1u);
    QCOMPARE(dialogs.messages[0].icon, form::TBoxIcon::Information);
    QCOMPARE(ReadWholeFile(InFolder(targetName)), QByteArray("3\r\n3\r\n1,3\r\n2,2\r\n3,1\r\n"));
    // The folder holds one.ptn, two.ptn, the odd-named source and the target; no further file was
    // written under some other form of a name.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files).size(), 4);
}

// The real box, once: what it shows, that it is the only thing taking input, and that the
// start button has the focus again afterwards, so Enter starts the next run.
void TestStart::realBoxReportsOutcomeAndReturnsFocus() {
    TQtUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    auto* start = Find<QPushButton>(form, "Button4");
    // Copies of what the box showed, taken while it is open, since the box is gone once confirmed.
    struct TSeenBox {
        QString text;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        Qt::WindowModality modality = Qt::NonModal;
    };
    std::vector<TSeenBox> seen;
    // Takes down what the box shows and confirms it; the checks come once it has closed.
    const auto noteAndConfirm = [&seen](QWidget& modal) {
        auto* box = qobject_cast<QMessageBox*>(&modal);
        // Any other modal widget is closed so the click cannot hang; the comma expression lets the
        // lambda return void in one statement.
        if (box == nullptr) return modal.close(), void();
        seen.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons(),
                        box->windowModality()});
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    };

    WhenModalShows(noteAndConfirm);
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(seen.size(), 1u);
    QCOMPARE(seen[0].text, QStringLiteral("Es wurde keine oder nicht alle Quelldateien angegeben"));
    QCOMPARE(seen[0].caption, QStringLiteral("Fehler"));
    QCOMPARE(seen[0].icon, QMessageBox::Warning);
    QCOMPARE(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(seen[0].modality, Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Handing the activation back is the window system's part; the window keeps its focus.
    QVERIFY(ShowAndActivate(form));
    QCOMPARE(QApplication::focusWidget(), start);

    WhenModalShows(noteAndConfirm);
    // Return goes to whichever widget has the focus; it only starts a run, and so opens a second
    // box, because that widget is the start button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(seen.size(), 2u);
    // form.focusWidget is the form's own last focused child, so this holds whether or not the
    // window is active again.
    QCOMPARE(form.focusWidget(), start);
}

QTEST_MAIN(TestStart)
#include "tst_start.moc"
