// SPDX-License-Identifier: MIT
#include "PlotFiles.h"

#include <QFile>

std::filesystem::path QtPath(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QString QtName(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString QtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

dotplot::PlotSource TPlotFiles::Source() const {
    dotplot::PlotSource source;
    if (!coordinate_file.isEmpty()) source.coordinate_file = QtPath(coordinate_file);
    if (!sequence_file1.isEmpty()) source.sequence_file1 = QtPath(sequence_file1);
    if (!sequence_file2.isEmpty()) source.sequence_file2 = QtPath(sequence_file2);
    return source;
}

TPlotFiles TPlotFiles::Of(const dotplot::PlotSource& source) {
    TPlotFiles files;
    if (!source.coordinate_file.empty()) files.coordinate_file = QtName(source.coordinate_file);
    if (!source.sequence_file1.empty()) files.sequence_file1 = QtName(source.sequence_file1);
    if (!source.sequence_file2.empty()) files.sequence_file2 = QtName(source.sequence_file2);
    return files;
}
