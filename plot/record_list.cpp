// SPDX-License-Identifier: MIT
#include "record_list.h"

#include <algorithm>

#include "sequence_file.h"
#include "utf8_text.h"

namespace dotplot {

namespace {

// ASCII letters only; other bytes, including those of UTF-8 characters, compare exactly.
char Lower(char byte) { return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : byte; }

bool Holds(std::string_view text, std::string_view part) {
    // Case-blind substring search. An empty part matches any non-empty text, but not empty text.
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char one, char other) { return Lower(one) == Lower(other); }) !=
           text.end();
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Rows are numbered from 1 in file order. Names and descriptions are made valid UTF-8 for display.
std::vector<RecordRow> RecordRows(const std::vector<Sequence>& records) {
    std::vector<RecordRow> rows;
    rows.reserve(records.size());
    for (std::size_t index = 0; index < records.size(); ++index)
        rows.push_back({index + 1, ValidUtf8(records[index].name), records[index].residues.size(),
                        ValidUtf8(records[index].description)});
    return rows;
}

std::vector<RecordRow> FilterRecordRows(const std::vector<RecordRow>& rows,
                                        std::string_view typed) {
    // Only spaces and tabs are trimmed from the filter.
    typed = Trimmed(typed);
    std::vector<RecordRow> kept;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(kept), [&](const RecordRow& row) {
        // A row is kept if its name or its description contains the filter.
        return Holds(row.name, typed) || Holds(row.description, typed);
    });
    return kept;
}

std::string RecordDialogTitle(const std::filesystem::path& file) {
    return "Choose the record of " + ValidUtf8(FileNameOf(file));
}

std::optional<RecordQuestion> RecordQuestionFor(const std::filesystem::path& file,
                                                std::string_view chosen) {
    // The question is asked only when a file is given and no record is chosen yet.
    if (file.empty() || !chosen.empty()) return std::nullopt;
    const SequenceFileRead read = ReadSequenceRecords(file);
    // An unreadable file, or one with fewer than two records, needs no choice.
    if (!read.ok || read.records.size() < 2) return std::nullopt;
    return RecordQuestion{RecordDialogTitle(file), RecordRows(read.records)};
}

}  // namespace dotplot
