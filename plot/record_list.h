// SPDX-License-Identifier: MIT
// The list a front end shows when a sequence file opened holds several records, so that the
// user picks the one meant: each record's name, length and description, filtered by what is
// typed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sequence_formats.h"

namespace dotplot {

inline constexpr char kRecordNameColumn[] = "Name";
inline constexpr char kRecordLengthColumn[] = "Length";
inline constexpr char kRecordDescriptionColumn[] = "Description";
inline constexpr char kRecordFilterPlaceholder[] = "Type to filter by name or description";

struct RecordRow {
    std::size_t number = 0;  // from 1, as --record1 takes it
    std::string name;
    std::uint64_t length = 0;  // residues
    std::string description;
};

[[nodiscard]] std::vector<RecordRow> RecordRows(const std::vector<Sequence>& records);

// The rows whose name or description holds `typed`, upper and lower case alike (ASCII), in
// their order; blanks around `typed` do not count, and an empty filter keeps every row.
[[nodiscard]] std::vector<RecordRow> FilterRecordRows(const std::vector<RecordRow>& rows,
                                                      std::string_view typed);

// The dialog's title: "Choose the record of globins45.fa".
[[nodiscard]] std::string RecordDialogTitle(const std::filesystem::path& file);

// What to ask of a sequence file just chosen in the window: nothing where a record is chosen
// already (`chosen` not empty), the file holds one record, or it cannot be read (its load
// then says why); else the dialog's title and rows.
struct RecordQuestion {
    std::string title;
    std::vector<RecordRow> rows;
};
[[nodiscard]] std::optional<RecordQuestion> RecordQuestionFor(const std::filesystem::path& file,
                                                              std::string_view chosen);

}  // namespace dotplot
