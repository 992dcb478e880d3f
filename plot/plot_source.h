// SPDX-License-Identifier: MIT
// What a plot is made from, and the loading of it in one call for every front end: a
// coordinate file, alone or with the two sequence files of its chains attached, or two
// sequence files compared directly. Where the sequences are known they come with the plot,
// so the axes can name the proteins and show their residues.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coordinate_reader.h"
#include "sequence_file.h"
#include "word_runs.h"

namespace dotplot {

struct PlotSource {
    // Empty when the two sequence files are compared directly.
    std::filesystem::path coordinate_file;
    // The chains of the coordinate file's two axes, or the two sequences compared; either
    // both or neither are given with a coordinate file.
    std::filesystem::path sequence_file1;
    std::filesystem::path sequence_file2;
    // The record of each sequence file to use, by its name or its number from 1 (see
    // ChooseRecord); empty for the first.
    std::string record1{};
    std::string record2{};
    // Every record of each sequence file laid end to end along its axis (JoinRecords), each
    // pair of records compared on its own, instead of one record of each.
    bool all_records = false;
    // GFF3 files of features along the horizontal (1) and the vertical (2) axis, matched to
    // its records by their sequence names; a file compared with itself takes the first's
    // on both axes where no second is given. `annotation_files` go to both axes alike, as
    // the window adds them.
    std::filesystem::path gff_file1{};
    std::filesystem::path gff_file2{};
    std::vector<std::filesystem::path> annotation_files{};

    // Two sequence files compared with a minimum run of 2 or more are searched for their
    // runs from the words they share rather than turned into every cell (a RunPlot).
    std::uint32_t minimum_run = 1;
    // Searched for runs whatever the minimum run, as the runs table wants them.
    bool search_runs = false;
    // The strands two sequences are compared on; nothing: both for two nucleotide
    // sequences, the forward one otherwise.
    std::optional<StrandChoice> strand = std::nullopt;
    // The longer side of the picture the plot is first shown at, for telling an identity
    // plot that would be too dense to read.
    std::uint32_t picture_side = 1000;
    // The option that gives a minimum run, as a refusal names it.
    std::string minimum_run_option = "--min-run";

    [[nodiscard]] bool ComparesSequences() const { return coordinate_file.empty(); }
    [[nodiscard]] bool SearchesRuns() const {
        return ComparesSequences() && (minimum_run >= 2 || search_runs);
    }
    [[nodiscard]] bool HasSequences() const { return !sequence_file1.empty(); }
};

struct RunPlot;

struct LoadedPlot {
    ReadResult read;  // Loaded with the plot, or Refused with the message, or Cancelled
    // Where the source searches runs: the plot's exact content; `read.plot` then holds the
    // lengths alone, without cells.
    std::shared_ptr<const RunPlot> runs;
    // The residues along the horizontal and the vertical axis, where known.
    std::optional<Sequence> sequence1;
    std::optional<Sequence> sequence2;
    // What the user should know about a plot that loaded: a file of several records of which
    // the first is used because none was chosen, gaps dropped from a record, a protein
    // compared with a nucleotide sequence, a plot dense at its size. Empty otherwise.
    std::string note;
};

struct RecordChoice {
    bool ok = false;
    std::size_t index = 0;  // into the records, where ok
    std::string message;    // why none, naming the file and the records there are
};

// The record `wanted` names among `records` of `file`: the first whose name it is, else, where
// it is a number from 1 without a leading zero, the record of that number; empty wants the
// first. Refused with the names of the records there are (the first few where there are many).
[[nodiscard]] RecordChoice ChooseRecord(const std::vector<Sequence>& records,
                                        std::string_view wanted, const std::filesystem::path& file);

// Told how much is done of how much (bytes of a coordinate file, cells of a computed plot,
// or residues searched for runs); returning false cancels the load.
using LoadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

[[nodiscard]] LoadedPlot LoadPlot(const PlotSource& source, const LoadProgress& progress = {});

// A single file opened as a plot (`coordinate_file` alone) that is a sequence file rather
// than a coordinate file (named other than .cor, not the standard input, and read as a
// sequence file): the source that compares it with itself, all its records against all.
// Nothing for any other source.
[[nodiscard]] std::optional<PlotSource> SelfComparison(const PlotSource& source);

// Reads the source's two sequence files for `plot`, already loaded from the source's
// coordinate file, and checks them against its lengths: Loaded with the sequences and the
// note (`read.plot` stays empty), or Refused.
[[nodiscard]] LoadedPlot AttachSequences(const PlotSource& source, const DotPlot& plot);

// Reads the source's two sequence files alone, for a plot computed from them by other
// means: Loaded with the sequences and the note (`read.plot` stays empty), or Refused.
[[nodiscard]] LoadedPlot ReadSourceSequences(const PlotSource& source);

// A sequence's residues as the picture and the status bar show them, one character a
// position: printable ASCII as it stands, any other byte as "?" (a chain file may hold
// Latin-1 or other bytes, which never pair and have no one-byte form in UTF-8 text).
// Empty where the sequence is not known.
[[nodiscard]] std::string ShownResidues(const std::optional<Sequence>& sequence);

// An axis's title: the protein's name and its length, "HBB_HUMAN (146)", where its sequence
// is known, the file's name and its records where they are laid end to end,
// "globins4.sto (4 records)"; else "chain 1" or "chain 2".
[[nodiscard]] std::string AxisTitle(const std::optional<Sequence>& sequence, int chain);

}  // namespace dotplot
