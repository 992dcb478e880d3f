// SPDX-License-Identifier: MIT
#include "record_axis.h"

#include <algorithm>
#include <iterator>

namespace dotplot {

namespace {

// Plain digits from 1 to `largest`, no sign or blanks.
std::optional<std::uint64_t> Number(std::string_view text, std::uint64_t largest) {
    // Plain digits only, with no sign or blanks; leading zeros pass, so "007" reads as 7.
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        const auto add = static_cast<std::uint64_t>(digit - '0');
        // Checked before multiplying, so value * 10 + add stays within largest. For example, with
        // largest 250, value 25 and digit 1: (250 - 1) / 10 is 24 and 25 > 24, so 251 is refused.
        if (value > (largest - add) / 10) return std::nullopt;
        value = value * 10 + add;
    }
    // Refuses 0, whether typed as "0" or "000", and any value beyond largest that the loop let
    // through.
    if (value < 1 || value > largest) return std::nullopt;
    return value;
}

std::string_view Trimmed(std::string_view text) {
    // Blanks are the space and the bytes tab through carriage return (9 to 13).
    const auto blank = [](char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// A single record comes back unchanged, with its own name. No records give an empty axis named
// axis_name.
Sequence JoinRecords(std::vector<Sequence> records, std::string axis_name) {
    if (records.size() == 1) return std::move(records.front());
    Sequence axis;
    axis.name = std::move(axis_name);
    // One separator between each two records, so the reserve fits exactly.
    std::size_t total = records.empty() ? 0 : records.size() - 1;
    for (const Sequence& record : records) total += record.residues.size();
    axis.residues.reserve(total);
    for (Sequence& record : records) {
        // A separator goes in only once the axis already holds residues, so a leading record with
        // no residues gets none after it.
        if (!axis.residues.empty()) axis.residues += kRecordSeparator;
        // The span starts after the separator. For records of 5 and 3 residues, the first spans 0
        // to 4, the separator is 5, the second starts at 6, and the axis is 9 long.
        axis.records.push_back({record.name, axis.residues.size(), record.residues.size()});
        // Feature positions move by the record's start so they point into the joined axis.
        ShiftFeatures(record.features, axis.residues.size());
        axis.features.insert(axis.features.end(), std::make_move_iterator(record.features.begin()),
                             std::make_move_iterator(record.features.end()));
        // Each skipped-feature note is prefixed with its record's name, since the notes now share
        // one list.
        for (std::string& skipped : record.skipped_features)
            axis.skipped_features.push_back(record.name + ", " + std::move(skipped));
        axis.residues += record.residues;
        axis.gaps_dropped = axis.gaps_dropped || record.gaps_dropped;
    }
    return axis;
}

// The binary search needs records in ascending start order, as JoinRecords makes them.
std::optional<RecordPlace> PlaceOf(const std::vector<RecordSpan>& records,
                                   std::uint64_t axis_position) {
    // The last record starting at or before the position.
    const auto after = std::upper_bound(
        records.begin(), records.end(), axis_position,
        [](std::uint64_t position, const RecordSpan& record) { return position < record.start; });
    if (after == records.begin()) return std::nullopt;
    const RecordSpan& record = *(after - 1);
    // The position is on the separator after this record, or past its end.
    if (axis_position >= record.start + record.length) return std::nullopt;
    // Axis position 7 in a record starting at 6 is position 2 within it.
    return RecordPlace{&record, axis_position - record.start + 1};
}

std::string PositionName(const std::vector<RecordSpan>& records, std::uint64_t axis_position) {
    if (records.empty()) return std::to_string(axis_position + 1);
    if (const std::optional<RecordPlace> place = PlaceOf(records, axis_position))
        return place->record->name + " " + std::to_string(place->position);
    // The same search again, so that a separator can be named by the records on each side of it.
    const auto after = std::upper_bound(
        records.begin(), records.end(), axis_position,
        [](std::uint64_t position, const RecordSpan& record) { return position < record.start; });
    // Before the first record or after the last, only the plain number is left.
    if (after == records.begin() || after == records.end())
        return std::to_string(axis_position + 1);
    return "between " + (after - 1)->name + " and " + after->name;
}

std::optional<std::uint64_t> ParseRecordPosition(const std::vector<RecordSpan>& records,
                                                 std::string_view typed, std::uint64_t length) {
    typed = Trimmed(typed);
    // The last colon splits, so a record name may itself hold colons.
    const std::size_t colon = typed.rfind(':');
    if (colon == std::string_view::npos) return Number(typed, length);
    const std::string_view name = Trimmed(typed.substr(0, colon));
    // Names are matched exactly; with duplicate names the first record wins.
    const auto record = std::find_if(records.begin(), records.end(),
                                     [&](const RecordSpan& span) { return span.name == name; });
    if (record == records.end()) return std::nullopt;
    const std::optional<std::uint64_t> within =
        Number(Trimmed(typed.substr(colon + 1)), record->length);
    if (!within) return std::nullopt;
    // Start plus a position from 1 gives the axis position from 1. For example, "B:2" with B
    // starting at 6 gives 8, the same place PlaceOf reads as position 2 of B.
    return record->start + *within;
}

}  // namespace dotplot
