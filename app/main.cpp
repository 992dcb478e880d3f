// SPDX-License-Identifier: MIT
// Starts Vexaron: sets up the application, shows the one window and runs the event loop until
// the window is closed.
#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "QtApplicationTitle.h"
#include "QtTranslations.h"
#include "QtUserDialogs.h"
#include "Unit1.h"
#include "vexaron.xpm"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    // Qt's file dialogs and box buttons in the user's language; the window's texts stay German.
    const std::unique_ptr<QTranslator> qtTranslator = InstallQtTranslator(QLocale::system());
    // The title is kept out of QGuiApplication::applicationDisplayName on purpose: Qt would
    // append it to every window caption, and the boxes' captions must read exactly as given.
    const QString applicationTitle = ApplicationTitle(QCoreApplication::applicationFilePath());
    QApplication::setWindowIcon(QIcon(QPixmap(vexaron_xpm)));
    // Lets Wayland compositors match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vexaron"));

    TQtUserDialogs dialogs;
    TForm1 Form1(dialogs, applicationTitle);
    Form1.show();
    return QApplication::exec();
}
