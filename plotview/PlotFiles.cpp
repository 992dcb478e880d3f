// SPDX-License-Identifier: MIT
#include "PlotFiles.h"

#include <QFile>

dotplot::PlotSource TPlotFiles::Source() const {
    const auto path = [](const QString& name) {
        return std::filesystem::path(QFile::encodeName(name).toStdString());
    };
    dotplot::PlotSource source;
    if (!coordinate_file.isEmpty()) source.coordinate_file = path(coordinate_file);
    if (!sequence_file1.isEmpty()) source.sequence_file1 = path(sequence_file1);
    if (!sequence_file2.isEmpty()) source.sequence_file2 = path(sequence_file2);
    return source;
}
