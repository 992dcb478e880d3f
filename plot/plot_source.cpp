// SPDX-License-Identifier: MIT
#include "plot_source.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "diagonal_run.h"
#include "input_file.h"
#include "record_axis.h"
#include "run_plot.h"
#include "sequence_plot.h"
#include "view_navigation.h"
#include "viewer_command_line.h"

namespace dotplot {

namespace {

// At most this many names in a refusal; a file may hold thousands of records.
constexpr std::size_t kNamesListed = 12;

LoadedPlot Refused(std::string message) {
    LoadedPlot loaded;
    loaded.read.status = ReadStatus::Refused;
    loaded.read.message = std::move(message);
    return loaded;
}

void AddToNote(std::string& note, const std::string& text) {
    // Once: a file on both axes of a record compared with itself says it once.
    if (text.empty() || note.find(text) != std::string::npos) return;
    if (!note.empty()) note += "; ";
    note += text;
}

// Reads one sequence file and takes the record chosen; false with the refusal set.
bool ReadRecord(const std::filesystem::path& file, const std::string& wanted, bool all_records,
                LoadedPlot& loaded, std::optional<Sequence>& sequence) {
    SequenceFileRead read = ReadSequenceRecords(file);
    if (!read.ok) {
        loaded = Refused(read.message);
        return false;
    }
    if (all_records) {
        std::vector<std::string> gapped;
        for (const Sequence& record : read.records)
            if (record.gaps_dropped) gapped.push_back(record.name);
        if (!gapped.empty()) {
            std::string names;
            for (std::size_t index = 0; index < gapped.size() && index < kNamesListed; ++index)
                names += (index == 0 ? "" : ", ") + gapped[index];
            if (gapped.size() > kNamesListed)
                names += " and " + std::to_string(gapped.size() - kNamesListed) + " more records";
            AddToNote(loaded.note, "gaps dropped from " + names);
        }
        sequence = JoinRecords(std::move(read.records), file.filename().string());
        return true;
    }
    const RecordChoice choice = ChooseRecord(read.records, wanted, file);
    if (!choice.ok) {
        loaded = Refused(choice.message);
        return false;
    }
    Sequence& record = read.records[choice.index];
    record.from_chain_file = read.format == SequenceFormat::Chain;
    if (wanted.empty() && read.records.size() > 1)
        AddToNote(loaded.note, file.filename().string() + " holds several records; the first, " +
                                   record.name + ", is shown");
    if (record.gaps_dropped) AddToNote(loaded.note, "gaps dropped from " + record.name);
    sequence = std::move(record);
    return true;
}

// The note on features of a file's own table that could not be placed exactly.
void NoteSkippedFeatures(const std::filesystem::path& file, const Sequence& sequence,
                         std::string& note) {
    const std::vector<std::string>& skipped = sequence.skipped_features;
    if (skipped.empty()) return;
    std::string text = file.filename().string() + ": " + std::to_string(skipped.size()) +
                       (skipped.size() == 1 ? " feature" : " features") +
                       " not shown, as they cannot be placed exactly: " + skipped.front();
    if (skipped.size() > 1) text += "; …";
    AddToNote(note, text);
}

// Adds the source's GFF3 files to the sequences read; false with the refusal set where one
// cannot be read.
bool AddAnnotationFiles(const PlotSource& source, bool same_axes, LoadedPlot& loaded) {
    struct Added {
        const std::filesystem::path* file;
        bool first;
        bool second;
    };
    std::vector<Added> files;
    if (!source.gff_file1.empty())
        files.push_back({&source.gff_file1, true, same_axes && source.gff_file2.empty()});
    if (!source.gff_file2.empty()) files.push_back({&source.gff_file2, false, true});
    for (const std::filesystem::path& file : source.annotation_files)
        files.push_back({&file, true, true});
    for (const Added& added : files) {
        const Gff3Read gff = ReadGff3File(*added.file);
        if (!gff.ok) {
            loaded = Refused(gff.message);
            return false;
        }
        const std::string name = added.file->filename().string();
        const bool both = added.first && added.second;
        // A file for both axes is told only where it names a record of neither.
        const bool matches_somewhere =
            both && MatchingGff3Features(*loaded.sequence1, gff) +
                            MatchingGff3Features(*loaded.sequence2, gff) >
                        0;
        if (added.first)
            AddToNote(loaded.note,
                      AddGff3Features(*loaded.sequence1, gff, name, matches_somewhere));
        if (added.second)
            AddToNote(loaded.note, AddGff3Features(*loaded.sequence2, gff, name, both));
    }
    return true;
}

std::string LengthMismatch(const std::filesystem::path& sequence_file, std::uint64_t residues,
                           const std::filesystem::path& coordinate_file, int chain,
                           std::uint64_t length) {
    return sequence_file.string() + " holds " + std::to_string(residues) + " residues, but chain " +
           std::to_string(chain) + " of " + coordinate_file.string() + " has " +
           std::to_string(length) + " positions; the files do not belong together.";
}

bool LooksLikeSequenceFile(const std::filesystem::path& file) { return HasSequenceExtension(file); }

// Reads both sequence files of the source into `loaded`; false with the refusal set when
// one cannot be read.
bool ReadSequences(const PlotSource& source, LoadedPlot& loaded) {
    std::optional<Sequence> first;
    std::optional<Sequence> second;
    if (!ReadRecord(source.sequence_file1, source.record1, source.all_records, loaded, first))
        return false;
    // A file compared with itself is read once.
    if (source.sequence_file2 == source.sequence_file1 && source.record2 == source.record1) {
        second = first;
    } else if (!ReadRecord(source.sequence_file2, source.record2, source.all_records, loaded,
                           second)) {
        return false;
    }
    const bool same_axes =
        source.sequence_file2 == source.sequence_file1 && source.record2 == source.record1;
    NoteSkippedFeatures(source.sequence_file1, *first, loaded.note);
    if (!same_axes) NoteSkippedFeatures(source.sequence_file2, *second, loaded.note);
    loaded.sequence1 = std::move(first);
    loaded.sequence2 = std::move(second);
    return AddAnnotationFiles(source, same_axes, loaded);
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

bool IsRecordNumber(std::string_view text) {
    return !text.empty() && text.front() != '0' &&
           std::all_of(text.begin(), text.end(),
                       [](char digit) { return digit >= '0' && digit <= '9'; });
}

// Whether an axis holds nucleotides: its records, not the positions between them, which are
// no residue of any kind.
bool IsNucleotideAxis(const std::string& residues) {
    if (residues.find(kRecordSeparator) == std::string::npos) return IsNucleotideSequence(residues);
    std::string records;
    records.reserve(residues.size());
    for (const char residue : residues)
        if (residue != kRecordSeparator) records.push_back(residue);
    return IsNucleotideSequence(records);
}

// The runs of the two sequences read into `loaded`, on the strands the source asks for.
void SearchRuns(const PlotSource& source, LoadedPlot& loaded, const LoadProgress& progress) {
    const std::string& residues1 = loaded.sequence1->residues;
    const std::string& residues2 = loaded.sequence2->residues;
    const bool nucleotide1 = IsNucleotideAxis(residues1);
    const bool nucleotide2 = IsNucleotideAxis(residues2);
    const bool nucleotides = nucleotide1 && nucleotide2;
    const StrandChoice strand =
        source.strand.value_or(nucleotides ? StrandChoice::Both : StrandChoice::Forward);
    if (strand != StrandChoice::Forward && !nucleotides) {
        const std::filesystem::path& protein =
            nucleotide1 ? source.sequence_file2 : source.sequence_file1;
        loaded.read.status = ReadStatus::Refused;
        loaded.read.message = protein.filename().string() +
                              " holds a protein sequence, which has one strand: only two "
                              "nucleotide sequences are compared on their reverse strand.";
        return;
    }
    if (nucleotide1 != nucleotide2) {
        const std::filesystem::path& protein =
            nucleotide1 ? source.sequence_file2 : source.sequence_file1;
        const std::filesystem::path& nucleotide =
            nucleotide1 ? source.sequence_file1 : source.sequence_file2;
        AddToNote(loaded.note, protein.filename().string() + " holds a protein and " +
                                   nucleotide.filename().string() +
                                   " a nucleotide sequence: their letters are compared as "
                                   "they stand, on one strand");
    }
    if (source.minimum_run < 2) {
        // Every identical pair is a run of at least 1: as slow as the identity plot.
        const IdentityPlotForecast forecast =
            ForecastIdentityPlot(residues1, residues2, source.picture_side);
        if (std::string refusal = SlowIdentityPlotRefusal(forecast, source.minimum_run_option);
            !refusal.empty()) {
            loaded.read.status = ReadStatus::Refused;
            loaded.read.message = std::move(refusal);
            return;
        }
    }
    RunSearch search;
    search.minimum_run = std::max<std::uint32_t>(source.minimum_run, 1);
    search.forward = strand != StrandChoice::Reverse;
    search.reverse = strand != StrandChoice::Forward;
    std::optional<std::vector<WordRun>> runs = FindWordRuns(residues1, residues2, search, progress);
    if (!runs) {
        loaded.read.status = ReadStatus::Cancelled;
        return;
    }
    auto plot = std::make_shared<RunPlot>();
    plot->length1 = residues1.size();
    plot->length2 = residues2.size();
    plot->minimum_run = search.minimum_run;
    plot->forward = search.forward;
    plot->reverse = search.reverse;
    plot->runs = std::move(*runs);
    IndexRuns(*plot);
    loaded.runs = std::move(plot);
    loaded.read.status = ReadStatus::Loaded;
    loaded.read.plot = DotPlot();
    loaded.read.plot.length1 = residues1.size();
    loaded.read.plot.length2 = residues2.size();
}

// Every identical pair of the two sequences read into `loaded`, where that is quick enough.
void ComputeIdentityPlot(const PlotSource& source, LoadedPlot& loaded,
                         const LoadProgress& progress) {
    const IdentityPlotForecast forecast = ForecastIdentityPlot(
        loaded.sequence1->residues, loaded.sequence2->residues, source.picture_side);
    if (std::string refusal = SlowIdentityPlotRefusal(forecast, source.minimum_run_option);
        !refusal.empty()) {
        loaded.read.status = ReadStatus::Refused;
        loaded.read.message = std::move(refusal);
        return;
    }
    loaded.read =
        ComputeSequencePlot(loaded.sequence1->residues, loaded.sequence2->residues, progress);
    if (std::string dense = DenseIdentityPlotNote(forecast, source.minimum_run_option);
        loaded.read.status == ReadStatus::Loaded && !dense.empty())
        AddToNote(loaded.note, dense);
}

// A residue as a message names it: the letter, or the byte's code where it has no letter.
std::string NamedResidue(char residue) {
    if (residue > ' ' && residue <= '~') return std::string(1, residue);
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(residue);
    return std::string("byte 0x") + kHex[code >> 4] + kHex[code & 15U];
}

// Residues as they pair: a chain file's bytes exactly, as the conversion compares them; the
// letters of any other sequence file in either case, as the direct comparison pairs them.
unsigned char PairingByte(char residue, bool fold_case) {
    const auto byte = static_cast<unsigned char>(residue);
    return fold_case && byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
}

// The residues a stored cell spans along one axis, as a set of pairing bytes.
using ResidueSet = std::array<std::uint64_t, 4>;
std::vector<ResidueSet> ResidueSets(const std::string& residues, std::uint64_t scale,
                                    std::uint32_t cells, bool fold_case) {
    std::vector<ResidueSet> sets(cells, ResidueSet{});
    for (std::size_t position = 0; position < residues.size(); ++position) {
        const unsigned char byte = PairingByte(residues[position], fold_case);
        sets[position / scale][byte >> 6] |= std::uint64_t{1} << (byte & 63U);
    }
    return sets;
}

// The first set cell, by position 1 and then position 2, whose positions hold no equal
// residues; nothing where every set cell pairs equal residues.
std::optional<StoredCell> FirstUnpairedCell(const DotPlot& plot, const std::string& residues1,
                                            const std::string& residues2, bool fold_case) {
    std::optional<StoredCell> first;
    const auto note = [&first](std::uint32_t x, std::uint32_t y) {
        if (!first || x < first->x || (x == first->x && y < first->y)) first = StoredCell{x, y};
    };
    const CellStore& cells = plot.cells;
    if (plot.exact()) {
        cells.ForEachInRect(
            0, 0, cells.width(), cells.height(), [&](std::uint32_t x, std::uint32_t y) {
                if (PairingByte(residues1[x], fold_case) != PairingByte(residues2[y], fold_case))
                    note(x, y);
            });
        return first;
    }
    // A coarse cell is set where any of its position pairs is: it needs some residue that
    // both its column and its row hold.
    const std::vector<ResidueSet> columns =
        ResidueSets(residues1, plot.scale, cells.width(), fold_case);
    const std::vector<ResidueSet> rows =
        ResidueSets(residues2, plot.scale, cells.height(), fold_case);
    cells.ForEachInRect(0, 0, cells.width(), cells.height(), [&](std::uint32_t x, std::uint32_t y) {
        const ResidueSet& column = columns[x];
        const ResidueSet& row = rows[y];
        if (((column[0] & row[0]) | (column[1] & row[1]) | (column[2] & row[2]) |
             (column[3] & row[3])) == 0)
            note(x, y);
    });
    return first;
}

// The refusal of chains whose residues differ where the coordinate file has a cell; empty
// when every cell pairs equal residues. Run after CheckLengths.
std::string CheckPairs(const PlotSource& source, const LoadedPlot& loaded, const DotPlot& plot) {
    const std::string& residues1 = loaded.sequence1->residues;
    const std::string& residues2 = loaded.sequence2->residues;
    const bool fold_case = !loaded.sequence1->from_chain_file || !loaded.sequence2->from_chain_file;
    const std::optional<StoredCell> cell = FirstUnpairedCell(plot, residues1, residues2, fold_case);
    if (!cell) return {};
    // "10,9" or, coarse, "9-10,17-18".
    const std::string positions = CellPositions(plot, cell->x, cell->y);
    const std::size_t comma = positions.find(',');
    const std::string p1 = positions.substr(0, comma);
    const std::string p2 = positions.substr(comma + 1);
    const std::string text = source.sequence_file1.string() + " and " +
                             source.sequence_file2.string() + " are not the chains of " +
                             source.coordinate_file.string() + ": its cell p1 = " + p1 +
                             ", p2 = " + p2 + " is set, but ";
    if (plot.exact())
        return text + "pairs " + NamedResidue(residues1[cell->x]) + " with " +
               NamedResidue(residues2[cell->y]) + ".";
    return text + "no residue at p1 " + p1 + " equals one at p2 " + p2 + ".";
}

// The refusal of chains that are not the coordinate file's, by their lengths and then by
// the residues of every cell; empty when they are its chains.
std::string CheckChains(const PlotSource& source, const LoadedPlot& loaded, const DotPlot& plot) {
    std::string refusal = CheckLengths(source, loaded, plot);
    return refusal.empty() ? CheckPairs(source, loaded, plot) : refusal;
}

}  // namespace

RecordChoice ChooseRecord(const std::vector<Sequence>& records, std::string_view wanted,
                          const std::filesystem::path& file) {
    RecordChoice choice;
    if (records.empty()) {
        choice.message = file.string() + " holds no records.";
        return choice;
    }
    if (wanted.empty()) {
        choice.ok = true;
        return choice;
    }
    const auto named = std::find_if(records.begin(), records.end(),
                                    [&](const Sequence& record) { return record.name == wanted; });
    if (named != records.end()) {
        choice.ok = true;
        choice.index = static_cast<std::size_t>(named - records.begin());
        return choice;
    }
    if (IsRecordNumber(wanted) && wanted.size() <= 19) {
        const std::uint64_t number = std::stoull(std::string(wanted));
        if (number <= records.size()) {
            choice.ok = true;
            choice.index = static_cast<std::size_t>(number - 1);
            return choice;
        }
    }
    std::string names;
    for (std::size_t index = 0; index < records.size() && index < kNamesListed; ++index)
        names += (index == 0 ? "" : ", ") + records[index].name;
    if (records.size() > kNamesListed)
        names += " and " + std::to_string(records.size() - kNamesListed) + " more records";
    choice.message = file.string() + " holds no record " + std::string(wanted) + ": its " +
                     (records.size() == 1 ? std::string("record is ")
                                          : std::to_string(records.size()) + " records are ") +
                     names + ".";
    return choice;
}

std::optional<PlotSource> SelfComparison(const PlotSource& source) {
    const std::filesystem::path& file = source.coordinate_file;
    if (file.empty() || source.HasSequences() || NamesStandardInput(file) ||
        IsCoordinateFileName(file))
        return std::nullopt;
    if (!ReadSequenceRecords(file).ok) return std::nullopt;
    PlotSource self = source;
    self.coordinate_file.clear();
    self.sequence_file1 = file;
    self.sequence_file2 = file;
    self.all_records = true;
    return self;
}

LoadedPlot LoadPlot(const PlotSource& given, const LoadProgress& progress) {
    const std::optional<PlotSource> self = SelfComparison(given);
    const PlotSource& source = self ? *self : given;
    LoadedPlot loaded;
    // Read first: they are small beside a plot, and a wrong one is told at once.
    if (source.HasSequences() && !ReadSequences(source, loaded)) return loaded;
    if (source.SearchesRuns()) {
        SearchRuns(source, loaded, progress);
    } else if (source.ComparesSequences()) {
        ComputeIdentityPlot(source, loaded, progress);
    } else {
        loaded.read = ReadCoordinateFile(source.coordinate_file, progress);
        // A sequence file that could not be compared with itself says why as a sequence file.
        if (loaded.read.status == ReadStatus::Refused && !source.HasSequences() &&
            LooksLikeSequenceFile(source.coordinate_file) &&
            !IsCoordinateFileName(source.coordinate_file))
            loaded.read.message = ReadSequenceRecords(source.coordinate_file).message;
        if (loaded.read.status == ReadStatus::Loaded && source.HasSequences()) {
            if (std::string refusal = CheckChains(source, loaded, loaded.read.plot);
                !refusal.empty())
                return Refused(std::move(refusal));
        }
    }
    if (loaded.read.status != ReadStatus::Loaded) {
        loaded.sequence1.reset();
        loaded.sequence2.reset();
        loaded.runs.reset();
        loaded.note.clear();
    }
    return loaded;
}

LoadedPlot AttachSequences(const PlotSource& source, const DotPlot& plot) {
    LoadedPlot loaded;
    if (!ReadSequences(source, loaded)) return loaded;
    if (std::string refusal = CheckChains(source, loaded, plot); !refusal.empty())
        return Refused(std::move(refusal));
    loaded.read.status = ReadStatus::Loaded;
    return loaded;
}

LoadedPlot ReadSourceSequences(const PlotSource& source) {
    LoadedPlot loaded;
    if (!ReadSequences(source, loaded)) return loaded;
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
    if (!sequence->records.empty())
        return sequence->name + " (" + std::to_string(sequence->records.size()) + " records)";
    return sequence->name + " (" + std::to_string(sequence->residues.size()) + ")";
}

}  // namespace dotplot
