// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <QFile>
#include <QObject>

#include "PlotPicture.h"
#include "coordinate_reader.h"
#include "run_filter.h"

namespace {

// Plain digits without a leading zero, as the coordinate file's own numbers are: no sign,
// no spaces, no other notation.
bool ParsePositive(const QString& text, int largest, int& value) {
    // Empty text and a leading zero are refused, so "0" and "007" both fail; because only digits
    // are accepted after that, any accepted value is at least 1.
    if (text.isEmpty() || text.front() == QLatin1Char('0')) return false;
    long long number = 0;
    for (const QChar character : text) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9')) return false;
        number = number * 10 + (character.unicode() - '0');
        // The bound is checked after each digit, so the number never exceeds largest * 10 + 9 and
        // cannot overflow a long long; with largest 16384, "16385" fails on its last digit.
        if (number > largest) return false;
    }
    // value is written only on success, so on failure the caller's variable keeps what it held
    // before.
    value = static_cast<int>(number);
    return true;
}

bool IsCoordinateFileName(const QString& file_name) {
    // Only the ending decides, case aside: a file named "x.COR" counts as a coordinate file
    // whatever it holds.
    return file_name.endsWith(QLatin1String(".cor"), Qt::CaseInsensitive);
}

}  // namespace

QString UsageText() {
    return QStringLiteral(
        "Usage: vexaron-plot [FILE.cor [--chains CHAIN1 CHAIN2] | SEQ1 SEQ2] [--min-run K]\n"
        "       vexaron-plot FILE.cor [--chains CHAIN1 CHAIN2] -o OUT.png|OUT.svg\n"
        "                    [--size PIXELS] [--min-run K]\n"
        "       vexaron-plot SEQ1 SEQ2 -o OUT.png|OUT.svg [--size PIXELS] [--min-run K]\n"
        "       vexaron-plot --help | --version\n"
        "Shows the dot plot of a Vexaron coordinate file, or of two sequence files compared\n"
        "directly, or writes it as a picture whose longer side is PIXELS pixels (default\n"
        "1000), showing only the cells on diagonal runs of at least K cells (default 1: all).\n"
        "A sequence file is a chain file (.ptn, the chain on its first line) or a FASTA file\n"
        "(.fasta, .fa, .faa or starting with \">\"; its first record is used); two sequences\n"
        "pair where they hold the same letter, upper or lower case alike. --chains names\n"
        "the sequence files of a coordinate file's two chains, so that the axes name the\n"
        "proteins and show their residues. FILE.cor - reads the standard input. Writing a\n"
        "picture needs no display.\n"
        "  -h, --help     show this text and exit\n"
        "  -v, --version  show the version and exit\n");
}

// The arguments are walked once and the first problem found is returned in line.error; help or
// version returns as soon as it is met, so arguments after it are never checked.
TCommandLine ParseCommandLine(const QStringList& arguments) {
    TCommandLine line;
    QStringList files;
    QStringList chains;
    bool size_given = false;
    QStringList given;  // the options seen, each by its long name
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        QString option = argument;
        QString value;
        bool has_value = false;
        // Only the "--name=value" form is split here, at the first '='; "--size=1=2" gives the
        // value "1=2". A short option such as "-o=x" stays whole and ends as an unknown option.
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))) {
            option = argument.section(QLatin1Char('='), 0, 0);
            value = argument.section(QLatin1Char('='), 1);
            has_value = true;
        }
        // Uses the inline value if there was one; otherwise it consumes the next argument and
        // advances index so that argument is not read again as a file. Whatever follows is taken,
        // even text starting with '-'.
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
        // A second value would silently override the first.
        const QString name = option == QLatin1String("-o") ? QStringLiteral("--output") : option;
        if (name.startsWith(QLatin1String("--"))) {
            if (given.contains(name)) {
                // The error names the option as it was typed, without any "=value".
                line.error = QObject::tr("%1 can be given only once")
                                 .arg(argument.section(QLatin1Char('='), 0, 0));
                return line;
            }
            given.append(name);
        }
        if (option == QLatin1String("-o") || option == QLatin1String("--output")) {
            // An empty value, as in "--output=", is refused like a missing one.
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
            // In window mode the minimum run is still stored in export_request; only --size is
            // refused without -o.
            line.export_request.minimum_run = static_cast<std::uint32_t>(minimum_run);
        } else if (option == QLatin1String("--chains")) {
            // --chains never takes the "=" form; it needs two further arguments, which are taken
            // as they stand.
            if (has_value || index + 2 >= arguments.size()) {
                line.error = QObject::tr("--chains needs the two sequence files of the chains");
                return line;
            }
            chains = {arguments[index + 1], arguments[index + 2]};
            index += 2;
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            line.error = QObject::tr("unknown option %1").arg(argument);
            return line;
        } else {
            files.append(argument);
        }
    }
    TPlotFiles plot_files;
    // Files are checked only after the loop, so options and file names may come in any order.
    if (files.size() > 2) {
        line.error = QObject::tr(
            "at most two files can be given: a coordinate file, or two sequence files to compare");
        return line;
    }
    if (files.size() == 2) {
        for (const QString& file : files) {
            // With two files, both must be sequence files; a ".cor" among them is refused.
            if (IsCoordinateFileName(file)) {
                line.error = QObject::tr(
                                 "%1: only one coordinate file can be given; two files "
                                 "are sequence files to compare")
                                 .arg(file);
                return line;
            }
        }
        if (!chains.isEmpty()) {
            line.error = QObject::tr(
                "--chains goes with a coordinate file, not with two "
                "sequence files");
            return line;
        }
        plot_files.sequence_file1 = files[0];
        plot_files.sequence_file2 = files[1];
    } else if (files.size() == 1) {
        // A single file is taken as the coordinate file whatever its name.
        plot_files.coordinate_file = files[0];
        if (!chains.isEmpty()) {
            plot_files.sequence_file1 = chains[0];
            plot_files.sequence_file2 = chains[1];
        }
    } else if (!chains.isEmpty()) {
        line.error = QObject::tr("--chains needs the coordinate file they belong to");
        return line;
    }
    // Only when both the input and a .png or .svg name are present does export_request receive the
    // input; otherwise the error is set and the input stays empty.
    if (line.mode == TCommandLine::Mode::Export) {
        if (plot_files.IsEmpty()) {
            line.error = QObject::tr("-o needs a coordinate file or two sequence files to read");
        } else if (!IsPictureFileName(line.export_request.output)) {
            line.error = QObject::tr("%1: the picture's name must end in .png or .svg")
                             .arg(line.export_request.output);
        } else {
            line.export_request.input = plot_files;
        }
    } else if (size_given) {
        line.error = QObject::tr("--size needs -o");
    } else {
        line.files = plot_files;
    }
    return line;
}

int RunExport(const TExportRequest& request, QString& error, QString& note) {
    const dotplot::LoadedPlot loaded = dotplot::LoadPlot(request.input.Source());
    // Any status other than Loaded yields exit code 1, with the reader's message as the error
    // text.
    if (loaded.read.status != dotplot::ReadStatus::Loaded) {
        error = QFile::decodeName(QByteArray::fromStdString(loaded.read.message));
        return 1;
    }
    note = QString::fromStdString(loaded.note);
    const dotplot::DotPlot& plot = loaded.read.plot;
        // A non-empty refusal is the reason the requested run length cannot be used with this
        // plot, and it is checked before any filtering is done.
        if (const std::string refusal = dotplot::MinimumRunRefusal(plot, request.minimum_run);
        !refusal.empty()) {
        error = QString::fromStdString(refusal);
        return 1;
    }
    dotplot::RunFilterCache filters(plot.cells);
    // shown refers to data held by filters, so filters must outlive it; both are locals that are
    // used before the function returns.
    const dotplot::CellStore& shown = filters.ForMinimumRun(request.minimum_run);
    const QSize size = ExportPlotSize(plot, request.size);
    // The region fits the plot's full width and height into the picture's size, so the whole plot
    // is written rather than a zoomed part.
    const dotplot::ViewRegion region = dotplot::FitRegion(
        plot.cells.width(), plot.cells.height(), static_cast<std::uint32_t>(size.width()),
        static_cast<std::uint32_t>(size.height()));
    // Through QString, so that a name that is no valid UTF-8 (a file's Latin-1 name, say)
    // still makes valid SVG text, as the window shows it.
    const auto text = [](const std::string& bytes) {
        // fromUtf8 replaces invalid byte sequences, and toStdString encodes the result back as
        // UTF-8.
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).toStdString();
    };
    dotplot::PictureContent names;
    names.horizontal_title = text(dotplot::AxisTitle(loaded.sequence1, 1));
    names.vertical_title = text(dotplot::AxisTitle(loaded.sequence2, 2));
    names.horizontal_residues = dotplot::ShownResidues(loaded.sequence1);
    names.vertical_residues = dotplot::ShownResidues(loaded.sequence2);
    error = WritePicture(request.output, MakePicture(plot, shown, region, size, names));
    // WritePicture's text is empty on success, and the exit code follows from that.
    return error.isEmpty() ? 0 : 1;
}
