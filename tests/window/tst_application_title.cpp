// SPDX-License-Identifier: MIT
#include <QTest>

#include "ApplicationTitle.h"

class TestApplicationTitle : public QObject {
    Q_OBJECT

  private slots:
    void titleFromProgramFile_data();
    void titleFromProgramFile();
};

void TestApplicationTitle::titleFromProgramFile_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");

    QTest::newRow("this program") << "/usr/local/bin/Vexaron"
                                  << "Vexaron";
    QTest::newRow("capitals with extension") << "PAIRS.EXE"
                                             << "Pairs";
    QTest::newRow("full stop in a folder") << "/opt/pairs.d/PAIRS.EXE"
                                           << "Pairs";
    QTest::newRow("cut at the first full stop") << "/opt/bin/vexaron.tar.gz"
                                                << "vexaron";
    QTest::newRow("first character kept") << "/opt/bin/vEXARON"
                                          << "vexaron";
    QTest::newRow("letters beyond ASCII")
        << QString::fromUtf8("/opt/bin/ÄRGER.EXE") << QString::fromUtf8("Ärger");
    QTest::newRow("nothing before the full stop") << "/opt/bin/.pairs"
                                                  << "";
}

void TestApplicationTitle::titleFromProgramFile() {
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(programFile), title);
}

QTEST_APPLESS_MAIN(TestApplicationTitle)
#include "tst_application_title.moc"
