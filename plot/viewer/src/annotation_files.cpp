// SPDX-License-Identifier: MIT
#include "plot/viewer/annotation_files.h"

#include <utility>

namespace dotplot {

namespace {

// The files as they are read: a sequence file opened alone is compared with itself.
std::optional<PlotSource> ReadAs(const PlotSource& shown) {
    if (shown.HasSequences()) return shown;
    return SelfComparison(shown);
}

}  // namespace

bool CanAddAnnotations(const PlotSource& shown) { return ReadAs(shown).has_value(); }

// The GFF file goes onto a copy of the shown source, so the caller's files stay as they were when
// the read fails; the copy is what gets read, so the new features come in with the sequences.
AnnotationsAdded AddAnnotationFile(const PlotSource& shown, const std::filesystem::path& gff_file) {
    AnnotationsAdded added;
    PlotSource source = shown;
    source.annotation_files.push_back(gff_file);
    const std::optional<PlotSource> read_as = ReadAs(source);
    // No sequences to hang features on: the shown source has none, and SelfComparison gave nothing
    // either.
    if (!read_as) {
        added.message = kAnnotationsNeedSequences;
        return added;
    }
    // The sequences are read at once on the calling thread; any status but Loaded hands back the
    // read's own message and leaves ok false.
    auto sequences = std::make_shared<LoadedPlot>(ReadSourceSequences(*read_as));
    if (sequences->read.status != ReadStatus::Loaded) {
        added.message = sequences->read.message;
        return added;
    }
    // Only on success do the extended source and its sequences go back, for the caller to take
    // both together.
    added.ok = true;
    added.source = std::move(source);
    added.sequences = std::move(sequences);
    return added;
}

}  // namespace dotplot
