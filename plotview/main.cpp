// SPDX-License-Identifier: MIT
// Starts vexaron-plot: with -o it writes the picture and ends, needing no display;
// otherwise it shows the window, with the file given opened.
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "NoDisplayGuard.h"
#include "PlotDialogs.h"
#include "PlotPicture.h"
#include "PlotWindow.h"
#include "ProgramVersion.h"
#include "picture_export.h"
#include "terminal_progress.h"
#include "viewer_command_line.h"

namespace {

// A command-line export prints nothing but its own errors; Qt's notes about the
// environment (a missing runtime folder, say) would break that promise.
void KeepOnlySeriousMessages(QtMsgType type, const QMessageLogContext& /*context*/,
                             const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void PrintError(const std::string& text) { std::fputs(dotplot::ErrorLine(text).c_str(), stderr); }

}  // namespace

int main(int argc, char* argv[]) {
    // The bytes of the arguments as they stand: on Linux they are the files' own names.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const dotplot::ViewerCommandLine line = dotplot::ParseViewerCommandLine(arguments);
    using Mode = dotplot::ViewerCommandLine::Mode;
    if (!line.error.empty()) {
        PrintError(line.error);
        std::fputs(dotplot::UsageText().c_str(), stderr);
        return dotplot::kExitUsage;
    }
    if (line.mode == Mode::Help) {
        std::fputs(dotplot::UsageText().c_str(), stdout);
        return dotplot::kExitSuccess;
    }
    if (line.mode == Mode::Version) {
        std::fputs(VersionText(dotplot::kViewerProgramName).c_str(), stdout);
        return dotplot::kExitSuccess;
    }
    if (line.mode == Mode::Export) {
        // Drawing text needs a platform but no screen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(KeepOnlySeriousMessages);
        QGuiApplication application(argc, argv);
        // Progress only where someone watches: a terminal, not a pipe or a log.
        std::optional<dotplot::TerminalProgress> progress;
        if (isatty(fileno(stderr)) != 0)
            progress.emplace([](std::string_view text) {
                std::fwrite(text.data(), 1, text.size(), stderr);
                std::fflush(stderr);
            });
        dotplot::ExportOutcome outcome;
        if (progress) {
            outcome = dotplot::RunExport(line.export_request, TQtPictureToolkit(),
                                         [&progress](std::uint64_t done, std::uint64_t total) {
                                             return (*progress)(done, total);
                                         });
            progress.reset();
        } else {
            outcome = dotplot::RunExport(line.export_request, TQtPictureToolkit());
        }
        if (!outcome.error.empty()) PrintError(outcome.error);
        if (!outcome.note.empty()) PrintError(outcome.note);
        return outcome.exit_code;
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
    window.SetMinimumRun(line.minimum_run);
    window.show();
    // The names as the arguments' bytes: a name that is no UTF-8 opens as well.
    if (!dotplot::IsEmpty(line.files)) window.OpenFiles(line.files);
    return QApplication::exec();
}
