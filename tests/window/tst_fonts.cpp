// SPDX-License-Identifier: MIT
// The face the window is drawn in: the first face of the list that the machine really has,
// and with each such face every text of the window shown in full.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "FontChoice.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

bool MachineHas(const QString& face) {
    return ResolvedFace(QFont(face)).compare(face, Qt::CaseInsensitive) == 0;
}

// What of `text` would be cut off when drawn in `font` into a room `width` x `height` with
// `alignment`, or nothing when all of it shows. The text is drawn unclipped into a larger
// image and any ink outside the room counts: a face's line may be higher than the room
// (Nimbus Sans reserves room for accents), and what matters is the ink of the text itself.
QString CutOff(const QFont& font, const QString& text, int width, int height,
               Qt::Alignment alignment) {
    constexpr int kMargin = 8;
    QImage image(width + 2 * kMargin, height + 2 * kMargin, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(kMargin, kMargin, width, height),
                         int(alignment) | Qt::TextDontClip | Qt::TextSingleLine, text);
    }
    const QRect room(kMargin, kMargin, width, height);
    int outside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!room.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255)) ++outside;
        }
    }
    if (outside == 0) return {};
    return QStringLiteral("\"%1\" draws %2 pixels outside its %3 x %4 px")
        .arg(text)
        .arg(outside)
        .arg(width)
        .arg(height);
}

QString CutOff(const QWidget& control, int clientWidth) {
    const QFont& font = control.font();
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->geometry().right() >= clientWidth) return QStringLiteral("beyond the window");
        return CutOff(font, label->text(), label->width(), label->height(), label->alignment());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.features = QStyleOptionButton::AutoDefaultButton;
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return CutOff(font, button->text(), contents.width(), contents.height(), Qt::AlignCenter);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        // The frame on either side and the edit's own margin of two pixels.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        return CutOff(font, edit->text(), edit->width() - 2 * frame - 4, edit->height() - 2 * frame,
                      Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (const auto* list = qobject_cast<const QListWidget*>(&control)) {
        QString entries;
        for (int row = 0; row < list->count(); ++row) entries += list->item(row)->text();
        const QRect row = list->visualItemRect(list->item(0));
        // Entries sit on the bottom of rows lower than their line, else in the middle.
        const Qt::Alignment alignment =
            QFontMetrics(font).height() > row.height() ? Qt::AlignBottom : Qt::AlignVCenter;
        return CutOff(font, entries, list->viewport()->width() * list->count(), row.height(),
                      Qt::AlignLeft | alignment);
    }
    return {};
}

}  // namespace

class TestFonts : public QObject {
    Q_OBJECT

  private slots:
    void everyTextFits_data();
    void everyTextFits();
    void choice_data();
    void choice();
    void windowOpensWithoutAnyFace();
};

// The faces of the list that the test set-up installs (tools/install-deps.sh test): Arial
// and Helvetica are in no Debian package, and Debian 12 has Nimbus Sans only under its new
// name, so the window is tried in these.
const QStringList kInstalledFaces{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                  QStringLiteral("Nimbus Sans"), QStringLiteral("TeX Gyre Heros")};

void TestFonts::everyTextFits_data() {
    QTest::addColumn<QString>("face");
    for (const QString& face : kInstalledFaces) QTest::newRow(qPrintable(face)) << face;
}

// The window as it looks in each face of the list: every label, field and button text whole.
void TestFonts::everyTextFits() {
    QFETCH(QString, face);
    QVERIFY(WindowFontFaces().contains(face));
    if (!MachineHas(face))
        QSKIP("This machine does not have the face: run tools/install-deps.sh test");
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"), ChooseWindowFont({face}));
    QVERIFY(ShowAndActivate(form));

    QCOMPARE(ResolvedFace(form.font()), face);
    QCOMPARE(form.font().pixelSize(), 11);
    int controls = 0;
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->objectName().isEmpty()) continue;
        ++controls;
        QCOMPARE(ResolvedFace(control->font()), face);
        const QString cutOff = CutOff(*control, form.width());
        QVERIFY2(cutOff.isEmpty(),
                 qPrintable(control->objectName() + QStringLiteral(": ") + cutOff));
    }
    QCOMPARE(controls, 17);
}

void TestFonts::choice_data() {
    QTest::addColumn<QStringList>("faces");
    QTest::addColumn<QString>("chosen");  // empty: the default face

    QString firstPresent;
    for (const QString& face : WindowFontFaces()) {
        if (MachineHas(face)) {
            firstPresent = face;
            break;
        }
    }
    QTest::newRow("the list: its first face the machine has") << WindowFontFaces() << firstPresent;
    QTest::newRow("a missing face is passed over")
        << QStringList{QStringLiteral("No Such Face"), firstPresent} << firstPresent;
    // fontconfig answers a request for Arial with Liberation Sans; that must not count as
    // having Arial, or Arimo would never be chosen after it.
    QTest::newRow("a face Qt would substitute is passed over")
        << QStringList{QStringLiteral("Arial"), QStringLiteral("Arimo")} << QStringLiteral("Arimo");
    QTest::newRow("none of them") << QStringList{QStringLiteral("No Such Face")} << QString();
}

void TestFonts::choice() {
    QFETCH(QStringList, faces);
    QFETCH(QString, chosen);
    for (const QString& face : faces) {
        if (face == QStringLiteral("Arial") && MachineHas(face)) QSKIP("This machine has Arial");
    }
    if (!chosen.isEmpty() && !MachineHas(chosen)) QSKIP("This machine does not have the face");

    const QFont font = ChooseWindowFont(faces);

    const QString expected =
        chosen.isEmpty() ? ResolvedFace(QFontDatabase::systemFont(QFontDatabase::GeneralFont))
                         : chosen;
    QCOMPARE(ResolvedFace(font), expected);
    QCOMPARE(font.pixelSize(), 11);
}

// With no face of the list, the window opens in the default face, its labels inside it.
void TestFonts::windowOpensWithoutAnyFace() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"),
                ChooseWindowFont({QStringLiteral("No Such Face")}));
    QVERIFY(ShowAndActivate(form));
    QCOMPARE(form.size(), QSize(249, 300));
    for (const char* name : {"Label1", "Label5", "Label2", "Label3"}) {
        QVERIFY(Find<QLabel>(form, name)->geometry().right() < form.width());
    }
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(form, "Button1"));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
