// SPDX-License-Identifier: MIT
// The command line's exports of a similarity plot scored by a substitution matrix, as a
// picture or its runs table (.tsv), and the runs table of a coordinate file's plot.
#pragma once

#include "picture_export.h"

namespace dotplot {

// Whether the request is one of these: scored by a matrix, or the runs table of a
// coordinate file.
[[nodiscard]] bool IsSimilarityExport(const ExportRequest& request);

// Reads the files, scores or filters the plot and writes the picture or the table. A runs
// table is refused where its runs cannot be told exactly: an identity plot kept coarsely,
// or a scored plot without a threshold.
[[nodiscard]] ExportOutcome RunSimilarityExport(const ExportRequest& request,
                                                const PictureToolkit& toolkit);

}  // namespace dotplot
