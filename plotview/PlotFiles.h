// SPDX-License-Identifier: MIT
// The files a plot is made from as Qt names them, and the conversions between Qt's names and
// text and the plot library's paths and UTF-8.
#pragma once

#include <QString>
#include <filesystem>
#include <string_view>

#include "plot_source.h"
#include "viewer_command_line.h"

// A file name as a path, as the system will open it.
std::filesystem::path QtPath(const QString& name);
// A path as Qt names it.
QString QtName(const std::filesystem::path& path);
// UTF-8 text of the plot library as a QString.
QString QtText(std::string_view utf8);

// The files a plot is made from: a coordinate file, with the sequence files of its two
// chains or without, or two sequence files compared directly.
struct TPlotFiles {
    QString coordinate_file;  // empty when two sequence files are compared
    QString sequence_file1;
    QString sequence_file2;

    [[nodiscard]] bool IsEmpty() const { return dotplot::IsEmpty(Source()); }
    [[nodiscard]] dotplot::PlotSource Source() const;
    [[nodiscard]] static TPlotFiles Of(const dotplot::PlotSource& source);
};
