// SPDX-License-Identifier: MIT
// The runs of a plot as a table: every maximal diagonal run of its set cells one line,
// tab-separated, under the header line
//   name1  start1  end1  name2  start2  end2  length  score
// with positions from 1, both ends included, and the score the run's highest window score
// on a plot scored by a substitution matrix, empty on an identity plot. Every kind of plot
// hands its runs over as RunRecords; the text and the file are made here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cell_store.h"
#include "coordinate_reader.h"
#include "sequence_formats.h"

namespace dotplot {

inline constexpr char kRunsTableHeader[] =
    "name1\tstart1\tend1\tname2\tstart2\tend2\tlength\tscore";

struct RunRecord {
    // Positions along sequence 1 and sequence 2, from 1, both ends included. A run along a
    // forward diagonal has start <= end on both; one that runs against a strand has its
    // start2 above its end2.
    std::uint64_t start1 = 0;
    std::uint64_t end1 = 0;
    std::uint64_t start2 = 0;
    std::uint64_t end2 = 0;
    std::uint64_t length = 0;           // pairs
    std::optional<std::int64_t> score;  // the run's highest window score, where scored

    friend bool operator==(const RunRecord&, const RunRecord&) = default;
};

struct RunsTable {
    std::string name1;  // the sequences' names, UTF-8
    std::string name2;
    std::vector<RunRecord> runs;
    // Where an axis holds several records laid end to end, their spans: a run is then named
    // by its record and counted within it, as the databases number residues. No run crosses
    // from one record into the next.
    std::vector<RecordSpan> records1{};
    std::vector<RecordSpan> records2{};
};

// Puts the runs in the table's order: by start1, then start2, then end1.
void SortRuns(std::vector<RunRecord>& runs);

// The table's text: the header line and one line per run, each ended by "\n". A tab or line
// end within a name would break the columns and is written as a space.
[[nodiscard]] std::string RunsTableText(const RunsTable& table);

// Whether the name asks for a runs table: it ends in ".tsv", any case.
[[nodiscard]] bool IsRunsTableFileName(const std::filesystem::path& file);

// Writes the table's text as `file`, as safely as a picture is written: what went wrong,
// naming the file, or an empty string.
[[nodiscard]] std::string WriteRunsTable(const std::filesystem::path& file, const RunsTable& table);

// Why the runs of `plot` cannot be told exactly, or empty where they can: a plot kept at
// several positions a cell no longer knows where its runs start and end.
[[nodiscard]] std::string IdentityRunsRefusal(const DotPlot& plot);

// The maximal diagonal runs of `shown` (the cells of exact `plot`, all or only those on runs
// of a minimum length), in the table's order, without scores.
[[nodiscard]] std::vector<RunRecord> IdentityRuns(const CellStore& shown);

}  // namespace dotplot
