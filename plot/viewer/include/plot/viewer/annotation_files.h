// SPDX-License-Identifier: MIT
// File > Add annotations... for every front end: a GFF3 file added to the plot shown, its
// features on the records of either axis that it names, kept with the plot's files so that
// a reload (another minimum run, say) keeps them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "plot_source.h"

namespace dotplot {

struct AnnotationsAdded {
    bool ok = false;
    std::string message;  // why not, naming the file, where not ok
    PlotSource source;    // the plot's files with the GFF3 file among them, where ok
    // The sequences of both axes with the file's features added, and the note on them.
    std::shared_ptr<const LoadedPlot> sequences;
};

// The sequences of `shown` (the files of the plot in view) read again with `gff_file`
// added to both axes. Refused: a plot without sequences (a coordinate file without its
// chains attached), and a file that cannot be read as GFF3.
[[nodiscard]] AnnotationsAdded AddAnnotationFile(const PlotSource& shown,
                                                 const std::filesystem::path& gff_file);

// Whether the plot of these files has sequences to annotate.
[[nodiscard]] bool CanAddAnnotations(const PlotSource& shown);

inline constexpr char kAnnotationsNeedSequences[] =
    "Annotations need the sequences along the axes: compare sequence files, or attach the "
    "chains of the coordinate file first.";

}  // namespace dotplot
