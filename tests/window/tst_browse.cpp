// SPDX-License-Identifier: MIT
// The three Browse buttons: what each dialog is asked to show and offer, and what the fields
// hold after the user confirms or cancels; also files dropped onto the fields. The naming
// rules themselves (the proposed name, the ".cor" suffix) are form's, tested there.
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "QtUserDialogs.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

const QString kChainFilter = QStringLiteral("Proteinkettendatei (*.ptn)");
const QString kCoordinateFilter = QStringLiteral("Koordinatendatei (*.cor)");
const QString kCancel = TFakeUserDialogs::kCancel;

QString Text(const QWidget& form, const char* field) {
    return Find<QLineEdit>(form, field)->text();
}

void Click(const QWidget& form, const char* button) {
    QTest::mouseClick(Find<QPushButton>(form, button), Qt::LeftButton);
}

}  // namespace

class TestBrowse : public QObject {
    Q_OBJECT

  private slots:
    void firstChainFile();
    void secondChainFile();
    void coordinateFile_data();
    void coordinateFile();
    void coordinateFileCancelledFirst();
    void eachDialogOffersOnlyItsOwnName();
    void realFileDialogs();
    void droppedFile_data();
    void droppedFile();
};

void TestBrowse::firstChainFile() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    dialogs.fileAnswers = {kCancel, "/data/alpha.ptn", kCancel};

    // Cancelled before any choice: the dialog has no name to give, so Edit3 keeps its text.
    Click(form, "Button1");
    QCOMPARE(Text(form, "Edit1"), QString());
    QCOMPARE(Text(form, "Edit3"), QStringLiteral("<Koordinatendatei>"));

    Click(form, "Button1");
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("/data/alpha.ptn"));
    QCOMPARE(Text(form, "Edit3"), QStringLiteral("/data/alpha.cor"));

    // Cancelled after a choice: the earlier choice comes back, and so does its proposal, over
    // whatever was typed meanwhile.
    Find<QLineEdit>(form, "Edit1")->setText(QStringLiteral("/typed/one.ptn"));
    Find<QLineEdit>(form, "Edit3")->setText(QStringLiteral("/typed/mine.cor"));
    Click(form, "Button1");
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("/data/alpha.ptn"));
    QCOMPARE(Text(form, "Edit3"), QStringLiteral("/data/alpha.cor"));

    QCOMPARE(dialogs.fileRequests.size(), 3u);
    const QString offered[] = {QString(), QString(), QStringLiteral("/data/alpha.ptn")};
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(dialogs.fileRequests[i].kind, TFileDialogKind::Open);
        QCOMPARE(NameFilter(dialogs.fileRequests[i].filter), kChainFilter);
        QCOMPARE(dialogs.fileRequests[i].fileName, offered[i]);
    }
}

void TestBrowse::secondChainFile() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    dialogs.fileAnswers = {kCancel, "/data/beta.ptn", kCancel};

    Click(form, "Button2");
    QCOMPARE(Text(form, "Edit2"), QString());
    Click(form, "Button2");
    QCOMPARE(Text(form, "Edit2"), QStringLiteral("/data/beta.ptn"));
    Find<QLineEdit>(form, "Edit2")->setText(QStringLiteral("/typed/two.ptn"));
    Click(form, "Button2");
    QCOMPARE(Text(form, "Edit2"), QStringLiteral("/data/beta.ptn"));

    // The second chain file never proposes a coordinate file.
    QCOMPARE(Text(form, "Edit3"), QStringLiteral("<Koordinatendatei>"));
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("<Quelldatei1>"));
    QCOMPARE(dialogs.fileRequests.size(), 3u);
    QCOMPARE(dialogs.fileRequests[2].kind, TFileDialogKind::Open);
    QCOMPARE(NameFilter(dialogs.fileRequests[2].filter), kChainFilter);
    QCOMPARE(dialogs.fileRequests[2].fileName, QStringLiteral("/data/beta.ptn"));
}

void TestBrowse::coordinateFile_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");

    QTest::newRow("suffix added") << "/out/result"
                                  << "/out/result.cor";
    QTest::newRow("suffix present") << "/out/result.cor"
                                    << "/out/result.cor";
    QTest::newRow("suffix in capitals") << "/out/result.COR"
                                        << "/out/result.COR.cor";
}

// The suffixed name is what the field shows, what the dialog offers next time, and what a
// later cancel brings back, with nothing appended twice.
void TestBrowse::coordinateFile() {
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    dialogs.fileAnswers = {chosen, kCancel};

    Click(form, "Button3");
    QCOMPARE(Text(form, "Edit3"), shown);
    Find<QLineEdit>(form, "Edit3")->setText(QStringLiteral("/typed/mine.cor"));
    Click(form, "Button3");
    QCOMPARE(Text(form, "Edit3"), shown);

    QCOMPARE(dialogs.fileRequests.size(), 2u);
    QCOMPARE(dialogs.fileRequests[0].kind, TFileDialogKind::Save);
    QCOMPARE(NameFilter(dialogs.fileRequests[0].filter), kCoordinateFilter);
    QCOMPARE(dialogs.fileRequests[0].fileName, QString());
    QCOMPARE(dialogs.fileRequests[1].fileName, shown);
}

void TestBrowse::coordinateFileCancelledFirst() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    Find<QLineEdit>(form, "Edit3")->setText(QStringLiteral("/typed/mine.cor"));

    Click(form, "Button3");

    QCOMPARE(dialogs.fileRequests.size(), 1u);
    QCOMPARE(Text(form, "Edit3"), QStringLiteral("/typed/mine.cor"));
}

// A dialog offers the name last chosen in it, never a name typed into a field or proposed
// by another dialog.
void TestBrowse::eachDialogOffersOnlyItsOwnName() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    dialogs.fileAnswers = {"/data/alpha.ptn", kCancel, kCancel, "/data/beta.ptn", kCancel};
    Find<QLineEdit>(form, "Edit2")->setText(QStringLiteral("/typed/two.ptn"));

    Click(form, "Button1");  // proposes /data/alpha.cor
    Click(form, "Button3");
    Click(form, "Button2");
    Click(form, "Button2");
    Find<QLineEdit>(form, "Edit2")->setText(QStringLiteral("/typed/again.ptn"));
    Click(form, "Button2");

    QCOMPARE(dialogs.fileRequests.size(), 5u);
    QCOMPARE(dialogs.fileRequests[1].fileName, QString());
    QCOMPARE(dialogs.fileRequests[2].fileName, QString());
    QCOMPARE(dialogs.fileRequests[3].fileName, QString());
    QCOMPARE(dialogs.fileRequests[4].fileName, QStringLiteral("/data/beta.ptn"));
    QCOMPARE(Text(form, "Edit3"), QStringLiteral("/data/alpha.cor"));
}

// The real dialogs, once each: their settings, a chain file that does not exist yet, and an
// existing coordinate file taken without a question.
void TestBrowse::realFileDialogs() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString chainFile = folder.filePath("not-yet-written.ptn");
    const QString coordinateFile = folder.filePath("existing.cor");
    QVERIFY(WriteWholeFile(coordinateFile, "old"));
    TQtUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    struct TSeenDialog {
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::ExistingFile;
        QStringList nameFilters;
        QString defaultSuffix;
        bool confirmsOverwrite = true;
        QString offered;
        bool refusedName = false;
    };
    TSeenDialog seen;
    // Takes down the dialog's settings, then either types `name` and confirms it, or cancels.
    // The dialog is closed in any case, so a refused name cannot hang the test.
    const auto noteAndAnswer = [&seen](const QString& name) {
        return [&seen, name](QWidget& modal) {
            auto* dialog = qobject_cast<QFileDialog*>(&modal);
            auto* nameField =
                dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (nameField == nullptr) return modal.close(), void();
            seen = {dialog->acceptMode(),
                    dialog->fileMode(),
                    dialog->nameFilters(),
                    dialog->defaultSuffix(),
                    !dialog->testOption(QFileDialog::DontConfirmOverwrite),
                    nameField->text(),
                    false};
            if (name.isEmpty()) return dialog->reject();
            nameField->setText(name);
            static_cast<QDialog*>(dialog)->accept();  // what the Open or Save button does
            if (dialog->isVisible()) {
                seen.refusedName = true;
                dialog->reject();
            }
        };
    };

    WhenModalShows(noteAndAnswer(chainFile));
    Click(form, "Button1");
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptOpen);
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
    QCOMPARE(seen.nameFilters, QStringList{kChainFilter});
    QCOMPARE(seen.defaultSuffix, QString());
    QVERIFY(!seen.refusedName);
    QCOMPARE(Text(form, "Edit1"), chainFile);
    QCOMPARE(Text(form, "Edit3"), folder.filePath("not-yet-written.cor"));

    WhenModalShows(noteAndAnswer(QString()));
    Click(form, "Button1");
    QCOMPARE(seen.offered, QStringLiteral("not-yet-written.ptn"));
    QCOMPARE(Text(form, "Edit1"), chainFile);

    WhenModalShows(noteAndAnswer(coordinateFile));
    Click(form, "Button3");
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(seen.acceptMode, QFileDialog::AcceptSave);
    QCOMPARE(seen.nameFilters, QStringList{kCoordinateFilter});
    QCOMPARE(seen.defaultSuffix, QString());
    QVERIFY(!seen.confirmsOverwrite);
    QVERIFY(!seen.refusedName);
    QCOMPARE(Text(form, "Edit3"), coordinateFile);
}

void TestBrowse::droppedFile_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("taken");

    const QUrl file = QUrl::fromLocalFile("/data/dropped chain.ptn");
    for (const char* field : {"Edit1", "Edit2", "Edit3"}) {
        QTest::addRow("%s: a local file", field) << field << QList<QUrl>{file} << true;
    }
    QTest::newRow("a remote file")
        << "Edit1" << QList<QUrl>{QUrl("https://example.org/a.ptn")} << false;
    QTest::newRow("two files") << "Edit2" << QList<QUrl>{file, QUrl::fromLocalFile("/data/b.ptn")}
                               << false;
}

// A file dropped from a file manager counts as its path typed into the field: the whole text
// is replaced, no other field changes, and anything but one local file is refused.
void TestBrowse::droppedFile() {
    QFETCH(QString, field);
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, taken);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    auto* edit = Find<QLineEdit>(form, qPrintable(field));
    const QString before = edit->text();
    QMimeData mimeData;
    mimeData.setUrls(urls);
    mimeData.setText(QUrl::toStringList(urls).join('\n'));  // as file managers offer it
    const QPoint at = edit->rect().center();

    QDragEnterEvent enter(at, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QCOMPARE(enter.isAccepted(), taken);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);

    QCOMPARE(edit->text(), taken ? QStringLiteral("/data/dropped chain.ptn") : before);
    QCOMPARE(Text(form, "Edit3"),
             field == "Edit3" && taken ? edit->text() : QStringLiteral("<Koordinatendatei>"));
    QVERIFY(dialogs.fileRequests.empty());
}

QTEST_MAIN(TestBrowse)
#include "tst_browse.moc"
