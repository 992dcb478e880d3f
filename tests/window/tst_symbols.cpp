// SPDX-License-Identifier: MIT
// Editing the symbol list: adding from Edit4, marking with the mouse, removing the marked
// entries, and what the list then means for the pairs a run writes.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

const QString kDefaultSymbols = QStringLiteral("acdefghiklmnpqrstvwy");

struct TClick {
    QChar symbol;
    Qt::KeyboardModifiers modifiers;
};

QString Entries(const QWidget& form) {
    const auto* list = Find<QListWidget>(form, "ListBox1");
    QString entries;
    for (int row = 0; row < list->count(); ++row) entries += list->item(row)->text();
    return entries;
}

// Clicks the first entry showing `symbol`, scrolled into view as the user would.
void ClickEntry(const QWidget& form, QChar symbol, Qt::KeyboardModifiers modifiers = {}) {
    auto* list = Find<QListWidget>(form, "ListBox1");
    const QList<QListWidgetItem*> found = list->findItems(QString(symbol), Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(QString(symbol)));
    list->scrollToItem(found.constFirst());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(found.constFirst()).center());
}

void Click(const QWidget& form, const char* button) {
    QTest::mouseClick(Find<QPushButton>(form, button), Qt::LeftButton);
}

// Types `text` into `edit` as key presses carrying the characters, so that characters without
// a key of their own on a test keyboard can be typed too.
void TypeInto(QLineEdit* edit, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString(character), {});
        QTest::sendKeyEvent(QTest::Release, edit, Qt::Key_unknown, QString(character), {});
    }
}

void TypeSymbol(const QWidget& form, const QString& symbol) {
    auto* edit = Find<QLineEdit>(form, "Edit4");
    edit->clear();
    TypeInto(edit, symbol);
}

}  // namespace

Q_DECLARE_METATYPE(QList<TClick>)

class TestSymbols : public QObject {
    Q_OBJECT

  private slots:
    void addsUpToTwenty();
    void addWithEmptyFieldDoesNothing();
    void repeatsAreAccepted();
    void symbolFieldTakesOneLatin1Character_data();
    void symbolFieldTakesOneLatin1Character();
    void removesMarkedEntries_data();
    void removesMarkedEntries();
    void listDecidesThePairsWritten();
};

void TestSymbols::addsUpToTwenty() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    TypeSymbol(form, QStringLiteral("b"));

    Click(form, "Button5");  // the list is full
    QCOMPARE(Entries(form), kDefaultSymbols);

    ClickEntry(form, 'k');
    Click(form, "Button6");
    Click(form, "Button5");
    Click(form, "Button5");
    // The new entry goes last, out of order if need be; the field keeps its text.
    QCOMPARE(Entries(form), QStringLiteral("acdefghilmnpqrstvwyb"));
    QCOMPARE(Find<QLineEdit>(form, "Edit4")->text(), QStringLiteral("b"));
    QVERIFY(dialogs.messages.empty());
}

void TestSymbols::addWithEmptyFieldDoesNothing() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    ClickEntry(form, 'a');
    Click(form, "Button6");

    Click(form, "Button5");

    QCOMPARE(Entries(form), kDefaultSymbols.mid(1));
    QVERIFY(dialogs.messages.empty());
}

void TestSymbols::repeatsAreAccepted() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    ClickEntry(form, 'w');
    ClickEntry(form, 'y', Qt::ControlModifier);
    Click(form, "Button6");
    TypeSymbol(form, QStringLiteral("a"));

    Click(form, "Button5");
    Click(form, "Button5");

    QCOMPARE(Entries(form), QStringLiteral("acdefghiklmnpqrstvaa"));
}

void TestSymbols::symbolFieldTakesOneLatin1Character_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("one letter") << "b"
                                << "b";
    QTest::newRow("a second character") << "bc"
                                        << "b";
    QTest::newRow("a blank") << " "
                             << " ";
    QTest::newRow("Latin-1 letter") << QString(QChar(0xE9)) << QString(QChar(0xE9));
    QTest::newRow("beyond Latin-1") << QString(QChar(0x20AC)) << "";
    QTest::newRow("Latin-1 after a refused one")
        << QString(QChar(0x0100)) + QChar(0xFF) << QString(QChar(0xFF));
}

// A symbol is one byte of a chain file, so Edit4 takes one character with a one-byte code.
void TestSymbols::symbolFieldTakesOneLatin1Character() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    auto* edit = Find<QLineEdit>(form, "Edit4");

    TypeInto(edit, typed);

    QCOMPARE(edit->text(), kept);
}

void TestSymbols::removesMarkedEntries_data() {
    QTest::addColumn<QList<TClick>>("clicks");
    QTest::addColumn<QString>("remaining");

    const Qt::KeyboardModifiers none;
    QTest::newRow("nothing marked") << QList<TClick>{} << kDefaultSymbols;
    QTest::newRow("one entry") << QList<TClick>{{'c', none}} << "adefghiklmnpqrstvwy";
    QTest::newRow("neighbours, Ctrl+click")
        << QList<TClick>{{'c', none}, {'d', Qt::ControlModifier}} << "aefghiklmnpqrstvwy";
    QTest::newRow("apart, Ctrl+click")
        << QList<TClick>{{'a', none}, {'y', Qt::ControlModifier}} << "cdefghiklmnpqrstvw";
    QTest::newRow("Ctrl+click unmarks")
        << QList<TClick>{{'c', none}, {'d', Qt::ControlModifier}, {'c', Qt::ControlModifier}}
        << "acefghiklmnpqrstvwy";
    QTest::newRow("plain click marks alone")
        << QList<TClick>{{'c', none}, {'d', none}} << "acefghiklmnpqrstvwy";
    QTest::newRow("range, Shift+click")
        << QList<TClick>{{'e', none}, {'h', Qt::ShiftModifier}} << "acdiklmnpqrstvwy";
    QTest::newRow("all") << QList<TClick>{{'a', none}, {'y', Qt::ShiftModifier}} << "";
}

// Every marked entry goes, the others keep their order, and nothing stays marked.
void TestSymbols::removesMarkedEntries() {
    QFETCH(QList<TClick>, clicks);
    QFETCH(QString, remaining);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    for (const TClick& click : clicks) ClickEntry(form, click.symbol, click.modifiers);

    Click(form, "Button6");

    QCOMPARE(Entries(form), remaining);
    QVERIFY(Find<QListWidget>(form, "ListBox1")->selectedItems().isEmpty());
    QVERIFY(dialogs.messages.empty());
}

// The run pairs exactly the listed symbols, grouped in list order, including one typed as a
// Latin-1 character: its code is the byte searched for in the chains.
void TestSymbols::listDecidesThePairsWritten() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(WriteWholeFile(folder.filePath("one.ptn"), "abc\xE9"));
    QVERIFY(WriteWholeFile(folder.filePath("two.ptn"),
                           "\xE9"
                           "cba"));
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    Find<QLineEdit>(form, "Edit1")->setText(folder.filePath("one.ptn"));
    Find<QLineEdit>(form, "Edit2")->setText(folder.filePath("two.ptn"));
    Find<QLineEdit>(form, "Edit3")->setText(folder.filePath("out.cor"));
    const auto runAndRead = [&] {
        Click(form, "Button4");
        return ReadWholeFile(folder.filePath("out.cor"));
    };

    QCOMPARE(runAndRead(), QByteArray("4\r\n4\r\n1,4\r\n3,2\r\n"));

    ClickEntry(form, 'a');
    ClickEntry(form, 'y', Qt::ControlModifier);
    Click(form, "Button6");
    TypeSymbol(form, QStringLiteral("b"));
    Click(form, "Button5");
    TypeSymbol(form, QString(QChar(0xE9)));
    Click(form, "Button5");
    QCOMPARE(runAndRead(), QByteArray("4\r\n4\r\n3,2\r\n2,3\r\n4,1\r\n"));

    ClickEntry(form, 'c');
    ClickEntry(form, QChar(0xE9), Qt::ShiftModifier);
    Click(form, "Button6");
    QCOMPARE(Entries(form), QString());
    QCOMPARE(runAndRead(), QByteArray("4\r\n4\r\n"));

    QCOMPARE(dialogs.messages.size(), 3u);
    for (const TMessageBoxRequest& message : dialogs.messages) {
        QCOMPARE(message.icon, form::TBoxIcon::Information);
    }
}

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
