// SPDX-License-Identifier: MIT
// Several records of a file laid end to end along one axis, so that a set of related
// sequences is seen at once: one position that pairs with nothing stands between two
// records, so each pair of records is compared on its own and no run crosses from one into
// the next; the picture draws a thin line there and the record's name, and the status bar
// and Go to speak of record names and positions within each record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sequence_formats.h"

namespace dotplot {

// The byte of the position between two records: no letter, so it pairs with nothing.
inline constexpr char kRecordSeparator = ' ';

// The records as one axis sequence named `axis_name`, each record's span noted; a single
// record stands as it is.
[[nodiscard]] Sequence JoinRecords(std::vector<Sequence> records, std::string axis_name);

// The record at an axis position (from 0) and the position within it (from 1); nothing on
// a separator, beyond the axis or where the axis holds no records.
struct RecordPlace {
    const RecordSpan* record = nullptr;
    std::uint64_t position = 0;
};
[[nodiscard]] std::optional<RecordPlace> PlaceOf(const std::vector<RecordSpan>& records,
                                                 std::uint64_t axis_position);

// An axis position as the status bar says it: "HBB_HUMAN 90" within a record, "between
// HBB_HUMAN and HBA_HUMAN" on a separator; the position from 1 where the axis holds no
// records.
[[nodiscard]] std::string PositionName(const std::vector<RecordSpan>& records,
                                       std::uint64_t axis_position);

// A position typed into Go to as "NAME:POSITION" (the last ":" splits), or plain digits:
// the axis position from 1, where it is within the axis (and the record); nothing else.
[[nodiscard]] std::optional<std::uint64_t> ParseRecordPosition(
    const std::vector<RecordSpan>& records, std::string_view typed, std::uint64_t length);

}  // namespace dotplot
