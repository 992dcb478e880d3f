// SPDX-License-Identifier: MIT
#include <QTest>

#include "QtApplicationTitle.h"

class TestApplicationTitle : public QObject {
    Q_OBJECT

  private slots:
    void titleFromProgramFile_data();
    void titleFromProgramFile();
};

void TestApplicationTitle::titleFromProgramFile_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");

    // The rule itself is form's, tested there; what the Qt window adds is the path style of
    // the system it runs on and Qt's lower case, which knows the letters beyond ASCII.
    QTest::newRow("this program") << "/usr/local/bin/Vexaron"
                                  << "Vexaron";
    QTest::newRow("letters beyond ASCII")
        << QString::fromUtf8("/opt/pairs.d/ÄRGER.EXE") << QString::fromUtf8("Ärger");
}

void TestApplicationTitle::titleFromProgramFile() {
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(programFile), title);
}

QTEST_APPLESS_MAIN(TestApplicationTitle)
#include "tst_application_title.moc"
