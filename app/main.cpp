// SPDX-License-Identifier: MIT
// Starts Vexaron: sets up the application, shows the one window and runs the event loop until
// the window is closed. The window has no command line beyond --help and --version, which are
// answered before Qt starts, so they need no display; any other argument is left to Qt.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <cstring>

#include "ApplicationTitle.h"
#include "NoDisplayGuard.h"
#include "ProgramVersion.h"
#include "QtTranslations.h"
#include "QtUserDialogs.h"
#include "Unit1.h"
#include "vexaron.xpm"

namespace {

constexpr const char* kUsage =
    "Usage: Vexaron [--help] [--version]\n"
    "Opens the Vexaron window, which compares two protein chains and writes every pair of\n"
    "positions at which both hold the same symbol of a list to a coordinate file (.cor).\n"
    "Its chain files hold the chain on their first line, one character per residue.\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char* argv[]) {
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[index], "--version") == 0) {
            std::fputs(VersionText("Vexaron").c_str(), stdout);
            return 0;
        }
    }

    TNoDisplayGuard noDisplay("Vexaron", "");
    QApplication application(argc, argv);
    noDisplay.PlatformStarted();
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
