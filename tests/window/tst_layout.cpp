// SPDX-License-Identifier: MIT
// The window as it opens: its frame, every control's place and text, and that every text can
// be read in full at that fixed geometry.
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <optional>
#include <string>

#include "Unit1.h"
#include "WindowTestSupport.h"
#include "form/layout.h"

Q_DECLARE_METATYPE(form::TControlKind)

namespace {

// The kind of control `widget` is drawn as; a QLabel is also a QFrame, so labels come first.
std::optional<form::TControlKind> WidgetKind(const QWidget& widget) {
    if (qobject_cast<const QLabel*>(&widget)) return form::TControlKind::Label;
    if (qobject_cast<const QLineEdit*>(&widget)) return form::TControlKind::Edit;
    if (qobject_cast<const QPushButton*>(&widget)) return form::TControlKind::Button;
    if (qobject_cast<const QListWidget*>(&widget)) return form::TControlKind::ListBox;
    if (qobject_cast<const QFrame*>(&widget)) return form::TControlKind::Panel;
    return std::nullopt;
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT

  private slots:
    void window();
    void startUpState();
    void controls_data();
    void controls();
    void fileNameDirection_data();
    void fileNameDirection();
};

void TestLayout::window() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    QCOMPARE(form.windowTitle(), QStringLiteral("Vexaron"));
    QCOMPARE(form.size(), QSize(249, 300));
    QCOMPARE(form.minimumSize(), form.maximumSize());  // the user cannot resize it
    QCOMPARE(form.pos(), QPoint(375, 236));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // The geometry was laid out for this face; another one would need other widths.
    QCOMPARE(QFontInfo(form.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form.font().pixelSize(), 11);
    QVERIFY(Find<QPushButton>(form, "Button4")->font().bold());
    QVERIFY(!Find<QPushButton>(form, "Button1")->font().bold());
}

void TestLayout::startUpState() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));

    QCOMPARE(Find<QLineEdit>(form, "Edit1")->text(), QStringLiteral("<Quelldatei1>"));
    QCOMPARE(Find<QLineEdit>(form, "Edit2")->text(), QStringLiteral("<Quelldatei2>"));
    QCOMPARE(Find<QLineEdit>(form, "Edit3")->text(), QStringLiteral("<Koordinatendatei>"));
    QCOMPARE(Find<QLineEdit>(form, "Edit4")->text(), QString());

    const auto* list = Find<QListWidget>(form, "ListBox1");
    QStringList entries;
    for (int row = 0; row < list->count(); ++row) entries << list->item(row)->text();
    QCOMPARE(entries.join(QString()), QStringLiteral("acdefghiklmnpqrstvwy"));
    QVERIFY(list->selectedItems().isEmpty());

    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(form, "Button1"));
    QVERIFY(dialogs.fileRequests.empty());
    QVERIFY(dialogs.messages.empty());
}

void TestLayout::controls_data() {
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<form::TControlKind>("kind");

    // The table's rows are checked against the window's design in form's own tests; here
    // every row must come out as the widget it describes.
    for (const form::TControlLayout& layout : form::Controls()) {
        const form::TBounds& bounds = layout.bounds;
        QTest::newRow(std::string(layout.name).c_str())
            << QRect(bounds.left, bounds.top, bounds.width, bounds.height)
            << QString::fromUtf8(layout.text.data(), static_cast<qsizetype>(layout.text.size()))
            << layout.kind;
    }
}

// Each control sits where the layout puts it and shows its whole text. Labels are the one
// exception to the exact sizes: they may grow to their text within the window.
void TestLayout::controls() {
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(form::TControlKind, kind);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    const QByteArray name = QTest::currentDataTag();
    auto* control = Find<QWidget>(form, name.constData());
    QVERIFY(WidgetKind(*control) == kind);
    const QFontMetrics metrics = control->fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);

    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->height(), geometry.height());
        QVERIFY(label->width() >= geometry.width());
        QVERIFY2(textWidth <= label->width(), qPrintable(QString::number(textWidth)));
        QVERIFY(label->geometry().right() < form.width());
        QVERIFY(metrics.height() <= label->height());
        return;
    }

    QCOMPARE(control->geometry(), geometry);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.features = QStyleOptionButton::AutoDefaultButton;
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        QVERIFY2(textWidth <= contents.width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(textWidth).arg(contents.width())));
        QVERIFY(metrics.height() <= contents.height());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), text);
        // The frame on either side and the edit's own margin of two pixels.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        QVERIFY(textWidth <= edit->width() - 2 * frame - 4);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        for (int row = 0; row < list->count(); ++row) {
            QCOMPARE(list->visualItemRect(list->item(row)).height(), 13);
        }
        QVERIFY(metrics.height() <= 13);
    } else {
        QVERIFY(qobject_cast<QFrame*>(control) != nullptr);
        QVERIFY(control->focusPolicy() == Qt::NoFocus);
    }
}

void TestLayout::fileNameDirection_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    QTest::newRow("left-to-right language") << QLocale(QLocale::German) << Qt::LeftToRight;
    QTest::newRow("right-to-left language") << QLocale(QLocale::Arabic) << Qt::RightToLeft;
}

// File names read in the user's direction, but the text always starts at the left edge.
void TestLayout::fileNameDirection() {
    QFETCH(QLocale, locale);
    QFETCH(Qt::LayoutDirection, direction);
    const QLocale previous;
    QLocale::setDefault(locale);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QLocale::setDefault(previous);

    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
        const auto* edit = Find<QLineEdit>(form, name);
        QCOMPARE(edit->layoutDirection(), direction);
        const Qt::Alignment alignment =
            QStyle::visualAlignment(edit->layoutDirection(), edit->alignment());
        QVERIFY(alignment.testFlag(Qt::AlignLeft));
    }
    QCOMPARE(Find<QLineEdit>(form, "Edit4")->layoutDirection(), Qt::LeftToRight);
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
