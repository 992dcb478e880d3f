// SPDX-License-Identifier: MIT
#include "plot_source.h"

#include "sequence_plot.h"

namespace dotplot {

namespace {

LoadedPlot Refused(std::string message) {
    LoadedPlot loaded;
    loaded.read.status = ReadStatus::Refused;
    loaded.read.message = std::move(message);
    return loaded;
}

void NoteFurtherRecords(std::string& note, const std::filesystem::path& file,
                        const SequenceReadResult& read) {
    if (!read.more_records) return;
    if (!note.empty()) note += "; ";
    note += file.filename().string() + " holds several records; the first, " + read.sequence.name +
            ", is shown";
}

std::string LengthMismatch(const std::filesystem::path& sequence_file, std::uint64_t residues,
                           const std::filesystem::path& coordinate_file, int chain,
                           std::uint64_t length) {
    return sequence_file.string() + " holds " + std::to_string(residues) + " residues, but chain " +
           std::to_string(chain) + " of " + coordinate_file.string() + " has " +
           std::to_string(length) + " positions; the files do not belong together.";
}

bool LooksLikeSequenceFile(const std::filesystem::path& file) {
    return HasFastaExtension(file) || file.extension() == ".ptn" || file.extension() == ".PTN";
}

// Reads both sequence files of the source into `loaded`; false with the refusal set when
// one cannot be read.
bool ReadSequences(const PlotSource& source, LoadedPlot& loaded) {
    SequenceReadResult first = ReadSequenceFile(source.sequence_file1);
    if (!first.ok) {
        loaded = Refused(first.message);
        return false;
    }
    SequenceReadResult second = ReadSequenceFile(source.sequence_file2);
    if (!second.ok) {
        loaded = Refused(second.message);
        return false;
    }
    NoteFurtherRecords(loaded.note, source.sequence_file1, first);
    NoteFurtherRecords(loaded.note, source.sequence_file2, second);
    loaded.sequence1 = std::move(first.sequence);
    loaded.sequence2 = std::move(second.sequence);
    return true;
}

// The refusal of chains that are not the coordinate file's; empty when their lengths agree.
std::string CheckLengths(const PlotSource& source, const LoadedPlot& loaded, const DotPlot& plot) {
    if (loaded.sequence1->residues.size() != plot.length1)
        return LengthMismatch(source.sequence_file1, loaded.sequence1->residues.size(),
                              source.coordinate_file, 1, plot.length1);
    if (loaded.sequence2->residues.size() != plot.length2)
        return LengthMismatch(source.sequence_file2, loaded.sequence2->residues.size(),
                              source.coordinate_file, 2, plot.length2);
    return {};
}

}  // namespace

LoadedPlot LoadPlot(const PlotSource& source, const LoadProgress& progress) {
    LoadedPlot loaded;
    // Read first: they are small beside a plot, and a wrong one is told at once.
    if (source.HasSequences() && !ReadSequences(source, loaded)) return loaded;
    if (source.ComparesSequences()) {
        loaded.read =
            ComputeSequencePlot(loaded.sequence1->residues, loaded.sequence2->residues, progress);
    } else {
        loaded.read = ReadCoordinateFile(source.coordinate_file, progress);
        // A protein file opened alone is the likeliest slip of a new user.
        if (loaded.read.status == ReadStatus::Refused &&
            LooksLikeSequenceFile(source.coordinate_file))
            loaded.read.message +=
                " It looks like a sequence file: two of them are compared directly.";
        if (loaded.read.status == ReadStatus::Loaded && source.HasSequences()) {
            if (std::string refusal = CheckLengths(source, loaded, loaded.read.plot);
                !refusal.empty())
                return Refused(std::move(refusal));
        }
    }
    if (loaded.read.status != ReadStatus::Loaded) {
        loaded.sequence1.reset();
        loaded.sequence2.reset();
        loaded.note.clear();
    }
    return loaded;
}

LoadedPlot AttachSequences(const PlotSource& source, const DotPlot& plot) {
    LoadedPlot loaded;
    if (!ReadSequences(source, loaded)) return loaded;
    if (std::string refusal = CheckLengths(source, loaded, plot); !refusal.empty())
        return Refused(std::move(refusal));
    loaded.read.status = ReadStatus::Loaded;
    return loaded;
}

std::string ShownResidues(const std::optional<Sequence>& sequence) {
    if (!sequence) return {};
    std::string shown = sequence->residues;
    for (char& residue : shown)
        if (residue < ' ' || residue > '~') residue = '?';
    return shown;
}

std::string AxisTitle(const std::optional<Sequence>& sequence, int chain) {
    if (!sequence) return "chain " + std::to_string(chain);
    return sequence->name + " (" + std::to_string(sequence->residues.size()) + ")";
}

}  // namespace dotplot
