// SPDX-License-Identifier: MIT
// The viewer's command line:
//   vexaron-plot [FILE.cor] [--min-run K]                      opens the window
//   vexaron-plot FILE.cor -o OUT.png|OUT.svg [--size PIXELS] [--min-run K]
//                                                              exports without a window
//   vexaron-plot --help | -h, --version | -v
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

struct TExportRequest {
    QString input;
    QString output;
    int size = 1000;  // the plot's longer side in pixels
    std::uint32_t minimum_run = 1;
};

struct TCommandLine {
    enum class Mode { Window, Export, Help, Version };
    Mode mode = Mode::Window;
    QString file;  // the file the window opens; empty opens none
    TExportRequest export_request;
    QString error;  // what is wrong with the arguments; empty when they are fine
};

inline constexpr int kLargestExportSize = 16384;
inline constexpr int kLargestMinimumRun = 100000;

// `arguments` without the program's name.
TCommandLine ParseCommandLine(const QStringList& arguments);

QString UsageText();

// Reads the file and writes the whole plot as a picture. Returns the process's exit code:
// 0 when written, 1 otherwise, with the reason in `error`.
int RunExport(const TExportRequest& request, QString& error);
