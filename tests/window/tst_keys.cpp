// SPDX-License-Identifier: MIT
// Working the window from the keyboard: the tab order, which keys press which button, and
// which keys do nothing at all.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

// The index of each name here is the index of its spy in TButtonClicks, and Clicked() reports
// names in this order.
const char* const kButtons[] = {"Button1", "Button2", "Button3", "Button4", "Button5", "Button6"};

// Counts the clicks on every button of the window.
class TButtonClicks {
  public:
    // Spies exist only from construction on, so the tests build this after setting focus and count
    // only what the key press that follows causes.
    explicit TButtonClicks(const QWidget& window) {
        for (const char* name : kButtons) {
            // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds it
            // through pointers.
            spies_.push_back(std::make_unique<QSignalSpy>(Find<QPushButton>(window, name),
                                                          &QPushButton::clicked));
        }
    }

    // The names of the buttons clicked since the start, each once per click.
    QStringList Clicked() const {
        // Names are grouped by button in kButtons order, not by the time of the click: Button3
        // clicked and then Button1 gives {"Button1", "Button3"}.
        QStringList clicked;
        for (std::size_t i = 0; i < spies_.size(); ++i) {
            for (qsizetype click = 0; click < spies_[i]->count(); ++click) clicked << kButtons[i];
        }
        return clicked;
    }

  private:
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

}  // namespace

class TestKeys : public QObject {
    Q_OBJECT

  private slots:
    void tabOrder_data();
    void tabOrder();
    void enterAndSpacePressOnlyTheFocusedButton_data();
    void enterAndSpacePressOnlyTheFocusedButton();
    void enterInFieldOrListPressesNothing_data();
    void enterInFieldOrListPressesNothing();
    void escapeDoesNothing();
    void keyboardEntrySelectsFieldText_data();
    void keyboardEntrySelectsFieldText();
};

void TestKeys::tabOrder_data() {
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("visited");

    // The walk starts from Button1, which has the focus when the window opens, so eleven Tab
    // presses go once round and end back on it.
    const QStringList forward{"Edit1",    "Button2", "Edit2",   "Button4", "Button3", "Edit3",
                              "ListBox1", "Edit4",   "Button5", "Button6", "Button1"};
    // Reversing forward gives Button1, Button6, … Edit1; skipping that first Button1 and appending
    // it at the end yields the Shift+Tab walk from Button1 back to Button1.
    QStringList backward(forward.crbegin() + 1, forward.crend());
    backward << "Button1";
    QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier) << forward;
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier) << backward;
}

void TestKeys::tabOrder() {
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, visited);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    QStringList walked;
    // Each press goes to whatever has the focus at that moment, so a wrong stop shifts every later
    // entry and the whole list differs.
    for (qsizetype step = 0; step < visited.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        walked << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(walked, visited);
}

void TestKeys::enterAndSpacePressOnlyTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");

    // Six buttons times three keys give eighteen rows.
    for (const char* button : kButtons) {
        QTest::addRow("%s Return", button) << QString::fromLatin1(button) << Qt::Key_Return;
        QTest::addRow("%s Enter", button) << QString::fromLatin1(button) << Qt::Key_Enter;
        QTest::addRow("%s Space", button) << QString::fromLatin1(button) << Qt::Key_Space;
    }
}

void TestKeys::enterAndSpacePressOnlyTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    auto* focused = Find<QPushButton>(form, qPrintable(button));
    focused->setFocus(Qt::TabFocusReason);
    const TButtonClicks clicks(form);

    QTest::keyClick(focused, key);

    // Exactly one entry: the focused button fires once and no other button, such as a default one,
    // fires with it.
    QCOMPARE(clicks.Clicked(), QStringList{button});
}

void TestKeys::enterInFieldOrListPressesNothing_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");

    for (const char* control : {"Edit1", "Edit2", "Edit3", "Edit4", "ListBox1"}) {
        QTest::addRow("%s Return", control) << QString::fromLatin1(control) << Qt::Key_Return;
        QTest::addRow("%s Enter", control) << QString::fromLatin1(control) << Qt::Key_Enter;
    }
}

void TestKeys::enterInFieldOrListPressesNothing() {
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    // Edit4 starts empty; with text in it, the checks below also cover an Enter pressed while that
    // field holds a value.
    Find<QLineEdit>(form, "Edit4")->setText(QStringLiteral("b"));
    auto* focused = Find<QWidget>(form, qPrintable(control));
    focused->setFocus(Qt::TabFocusReason);
    const TButtonClicks clicks(form);

    QTest::keyClick(focused, key);

    QCOMPARE(clicks.Clicked(), QStringList());
    // No file request and no message box means Enter started no action through the dialogs.
    QVERIFY(dialogs.fileRequests.empty());
    QVERIFY(dialogs.messages.empty());
    // The twenty entries the list starts with are all still there.
    QCOMPARE(Find<QListWidget>(form, "ListBox1")->count(), 20);
    // Focus stays where it was, so Enter did not move it on like Tab.
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TestKeys::escapeDoesNothing() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    const TButtonClicks clicks(form);

    // Escape is tried on buttons, fields and the list in turn with one spy set, so a click from
    // any of them fails the final comparison.
    for (const char* name : {"Button1", "Edit1", "ListBox1", "Edit4", "Button4"}) {
        auto* focused = Find<QWidget>(form, name);
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key_Escape);
        QVERIFY2(form.isVisible(), name);
        QCOMPARE(QApplication::focusWidget(), focused);
    }
    QCOMPARE(clicks.Clicked(), QStringList());
    // Edit1 keeps its start-up text, so Escape neither cleared nor reverted the field.
    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QStringLiteral("<Quelldatei1>"));
}

void TestKeys::keyboardEntrySelectsFieldText_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("field");

    // Each row starts one Tab or Shift+Tab step before its field in the tab order: Button1 wraps
    // round to Edit1, and Edit2 comes just before Button4.
    QTest::newRow("Tab into Edit1") << "Button1" << Qt::KeyboardModifiers() << "Edit1";
    QTest::newRow("Shift+Tab into Edit2")
        << "Button4" << Qt::KeyboardModifiers(Qt::ShiftModifier) << "Edit2";
    QTest::newRow("Tab into Edit3") << "Button3" << Qt::KeyboardModifiers() << "Edit3";
    QTest::newRow("Tab into Edit4") << "ListBox1" << Qt::KeyboardModifiers() << "Edit4";
}

// Entered from the keyboard, a field has its whole text selected, so typing replaces it.
void TestKeys::keyboardEntrySelectsFieldText() {
    QFETCH(QString, from);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, field);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    auto* edit = Find<QLineEdit>(form, qPrintable(field));
    // Edit4 is empty at start, and an empty selection would equal an empty text and prove nothing,
    // so the field gets a letter to select.
    if (edit->text().isEmpty()) edit->setText(QStringLiteral("x"));
    const QString before = edit->text();
    // With the cursor at 0 and nothing selected, a selection of the whole text after the Tab can
    // only come from entering by keyboard.
    edit->setCursorPosition(0);
    Find<QWidget>(form, qPrintable(from))->setFocus(Qt::OtherFocusReason);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);

    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->selectedText(), before);
    // Because the whole text is selected, the one typed letter replaces it and the field holds
    // just "z".
    QTest::keyClicks(edit, QStringLiteral("z"));
    QCOMPARE(edit->text(), QStringLiteral("z"));
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
