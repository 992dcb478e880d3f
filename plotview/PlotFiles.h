// SPDX-License-Identifier: MIT
// The files a plot is made from, as the command line and the window name them.
#pragma once

#include <QString>

#include "plot_source.h"

// The files a plot is made from: a coordinate file, with the sequence files of its two
// chains or without, or two sequence files compared directly.
struct TPlotFiles {
    QString coordinate_file;  // empty when two sequence files are compared
    QString sequence_file1;
    QString sequence_file2;

    [[nodiscard]] bool IsEmpty() const {
        return coordinate_file.isEmpty() && sequence_file1.isEmpty();
    }
    [[nodiscard]] dotplot::PlotSource Source() const;
};
