// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QFile>
#include <QObject>

#include "PlotPicture.h"
#include "coordinate_reader.h"
#include "run_filter.h"

namespace {

bool ParsePositive(const QString& text, int largest, int& value) {
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 1 || number > largest) return false;
    value = number;
    return true;
}

}  // namespace

QString UsageText() {
    return QStringLiteral(
        "Usage: vexaron-plot [FILE.cor] [--min-run K]\n"
        "       vexaron-plot FILE.cor -o OUT.png|OUT.svg [--size PIXELS] [--min-run K]\n"
        "       vexaron-plot --help | --version\n"
        "Shows the dot plot of a Vexaron coordinate file, or writes it as a picture whose\n"
        "longer side is PIXELS pixels (default 1000), showing only the cells on diagonal\n"
        "runs of at least K cells (default 1: all). Writing a picture needs no display.\n"
        "  -h, --help     show this text and exit\n"
        "  -v, --version  show the version and exit\n");
}

TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    QStringList files;
    bool size_given = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        QString option = argument;
        QString value;
        bool has_value = false;
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            option = argument.section(QLatin1Char('='), 0, 0);
            value = argument.section(QLatin1Char('='), 1);
            has_value = true;
        }
        const auto take_value = [&]() {
            if (has_value) return true;
            if (index + 1 >= arguments.size()) return false;
            value = arguments[++index];
            return true;
        };
        if (option == QLatin1String("-h") || option == QLatin1String("--help")) {
            line.mode = TCommandLine::Mode::Help;
            return line;
        }
        if (option == QLatin1String("-v") || option == QLatin1String("--version")) {
            line.mode = TCommandLine::Mode::Version;
            return line;
        }
        if (option == QLatin1String("-o") || option == QLatin1String("--output")) {
            if (!take_value() || value.isEmpty()) {
                line.error = QObject::tr("-o needs the name of the picture to write");
                return line;
            }
            line.export_request.output = value;
            line.mode = TCommandLine::Mode::Export;
        } else if (option == QLatin1String("--size")) {
            int size = 0;
            if (!take_value() || !ParsePositive(value, kLargestExportSize, size)) {
                line.error = QObject::tr("--size needs a number of pixels from 1 to %1")
                                 .arg(kLargestExportSize);
                return line;
            }
            line.export_request.size = size;
            size_given = true;
        } else if (option == QLatin1String("--min-run")) {
            int minimum_run = 0;
            if (!take_value() || !ParsePositive(value, kLargestMinimumRun, minimum_run)) {
                line.error = QObject::tr("--min-run needs a run length from 1 to %1")
                                 .arg(kLargestMinimumRun);
                return line;
            }
            line.export_request.minimum_run = static_cast<std::uint32_t>(minimum_run);
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            line.error = QObject::tr("unknown option %1").arg(argument);
            return line;
        } else {
            files.append(argument);
        }
    }
    if (files.size() > 1) {
        line.error = QObject::tr("only one coordinate file can be given");
    } else if (line.mode == TCommandLine::Mode::Export) {
        if (files.isEmpty()) {
            line.error = QObject::tr("-o needs a coordinate file to read");
        } else if (!IsPictureFileName(line.export_request.output)) {
            line.error = QObject::tr("%1: the picture's name must end in .png or .svg")
                             .arg(line.export_request.output);
        } else {
            line.export_request.input = files.front();
        }
    } else if (size_given) {
        line.error = QObject::tr("--size needs -o");
    } else if (!files.isEmpty()) {
        line.file = files.front();
    }
    return line;
}

int RunExport(const TExportRequest& request, QString& error) {
    const dotplot::ReadResult read =
        dotplot::ReadCoordinateFile(QFile::encodeName(request.input).toStdString());
    if (read.status != dotplot::ReadStatus::Loaded) {
        error = QFile::decodeName(QByteArray::fromStdString(read.message));
        return 1;
    }
    const dotplot::DotPlot& plot = read.plot;
    dotplot::RunFilterCache filters(plot.cells);
    const dotplot::CellStore& shown = filters.ForMinimumRun(request.minimum_run);
    const QSize size = ExportPlotSize(plot, request.size);
    const dotplot::ViewRegion region = dotplot::FitRegion(
        plot.cells.width(), plot.cells.height(), static_cast<std::uint32_t>(size.width()),
        static_cast<std::uint32_t>(size.height()));
    error = WritePicture(request.output, MakePicture(plot, shown, region, size));
    return error.isEmpty() ? 0 : 1;
}
