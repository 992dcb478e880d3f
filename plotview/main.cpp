// SPDX-License-Identifier: MIT
// Starts vexaron-plot: with -o it writes the picture and ends, needing no display;
// otherwise it shows the window, with the file given opened.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>

#include "CommandLine.h"
#include "NoDisplayGuard.h"
#include "PlotDialogs.h"
#include "PlotWindow.h"
#include "ProgramVersion.h"

namespace {

// A command-line export prints nothing but its own errors; Qt's notes about the
// environment (a missing runtime folder, say) would break that promise.
void KeepOnlySeriousMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                             const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void PrintError(const QString& text) {
    std::fprintf(stderr, "vexaron-plot: %s\n", text.toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    const TCommandLine line = ParseCommandLine(arguments);
    if (!line.error.isEmpty()) {
        PrintError(line.error);
        std::fputs(UsageText().toLocal8Bit().constData(), stderr);
        return 1;
    }
    if (line.mode == TCommandLine::Mode::Help) {
        std::fputs(UsageText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (line.mode == TCommandLine::Mode::Version) {
        std::fputs(VersionText("vexaron-plot").c_str(), stdout);
        return 0;
    }
    if (line.mode == TCommandLine::Mode::Export) {
        // Drawing text needs a platform but no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(KeepOnlySeriousMessages);
        QGuiApplication application(argc, argv);
        QString error;
        QString note;
        const int status = RunExport(line.export_request, error, note);
        if (status != 0) PrintError(error);
        if (!note.isEmpty()) PrintError(note);
        return status;
    }

    TNoDisplayGuard noDisplay("vexaron-plot",
                              "-o OUT.png or -o OUT.svg writes the plot without a display");
    QApplication application(argc, argv);
    noDisplay.PlatformStarted();
    QApplication::setApplicationName(QStringLiteral("vexaron-plot"));
    // Where the recent files are kept: ~/.config/Vexaron/vexaron-plot.conf.
    QApplication::setOrganizationName(QStringLiteral("Vexaron"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vexaron")));
    QGuiApplication::setDesktopFileName(QStringLiteral("vexaron-plot"));
    TQtPlotDialogs dialogs;
    TPlotWindow window(dialogs);
    window.SetMinimumRun(line.export_request.minimum_run);
    window.show();
    if (!line.files.IsEmpty()) window.OpenFiles(line.files);
    return QApplication::exec();
}
