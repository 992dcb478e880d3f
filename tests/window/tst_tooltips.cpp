// SPDX-License-Identifier: MIT
// The file-name fields' tooltips show the whole name, however the name got into the field.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>

#include "Unit1.h"
#include "WindowTestSupport.h"

namespace {

// What the tooltip reads on screen: Qt shows it as rich text when it looks like markup.
QString ShownText(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip)) return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

const QString kLongName = QStringLiteral(
    "/home/researcher/projects/2026 protein families/kinases & phosphatases/<draft>/"
    "human_kinase_domain_alignment_candidate.ptn");

}  // namespace

class TestToolTips : public QObject {
    Q_OBJECT

  private slots:
    void startUpTexts();
    void followsTheText_data();
    void followsTheText();
};

void TestToolTips::startUpTexts() {
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    for (const char* name : {"Edit1", "Edit2", "Edit3"}) {
        const auto* edit = Find<QLineEdit>(form, name);
        QCOMPARE(ShownText(edit->toolTip()), edit->text());  // "<Quelldatei1>" as it stands
    }
}

void TestToolTips::followsTheText_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");

    QTest::newRow("typed, long, with markup characters") << "typed" << kLongName;
    QTest::newRow("chosen in the dialog, long") << "chosen" << kLongName;
    QTest::newRow("emptied by a cancelled first dialog") << "chosen" << TFakeUserDialogs::kCancel;
}

// Edit1 and the coordinate-file name proposed for it in Edit3 both carry their whole name.
void TestToolTips::followsTheText() {
    QFETCH(QString, how);
    QFETCH(QString, name);
    TFakeUserDialogs dialogs;
    TForm1 form(dialogs, QStringLiteral("Vexaron"));
    QVERIFY(ShowAndActivate(form));
    auto* edit1 = Find<QLineEdit>(form, "Edit1");
    const auto* edit3 = Find<QLineEdit>(form, "Edit3");

    if (how == QStringLiteral("typed")) {
        edit1->setFocus();
        edit1->selectAll();
        QTest::keyClicks(edit1, name);
    } else {
        dialogs.fileAnswers.push_back(name);
        QTest::mouseClick(Find<QPushButton>(form, "Button1"), Qt::LeftButton);
    }

    QCOMPARE(edit1->text(), name.isNull() ? QString() : name);
    QCOMPARE(ShownText(edit1->toolTip()), edit1->text());
    QCOMPARE(ShownText(edit3->toolTip()), edit3->text());
    if (edit1->text().isEmpty()) QVERIFY(edit1->toolTip().isEmpty());  // no empty bubble
}

QTEST_MAIN(TestToolTips)
#include "tst_tooltips.moc"
