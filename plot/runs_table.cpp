// SPDX-License-Identifier: MIT
#include "runs_table.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "picture_file.h"
#include "record_axis.h"
#include "utf8_text.h"

namespace dotplot {

namespace {

// Makes the text valid UTF-8 and turns every tab, line feed and carriage return into a space, so
// that a name can never split a line or shift its columns.
std::string CellText(std::string_view name) {
    std::string text = ValidUtf8(std::string(name));
    std::replace_if(
        text.begin(), text.end(),
        [](char character) { return character == '\t' || character == '\n' || character == '\r'; },
        ' ');
    return text;
}

// The names a table's column gives its runs: the axis's own, or each record's, made fit for
// a column once rather than for every run.
class AxisNames {
  public:
    // Each record's name is cleaned once here, not once for each run that names it.
    AxisNames(const std::vector<RecordSpan>& records, const std::string& axis_name)
        : records_(records), axis_name_(CellText(axis_name)) {
        record_names_.reserve(records.size());
        for (const RecordSpan& record : records) record_names_.push_back(CellText(record.name));
    }

    // The name and the position within it of an axis position (from 1).
    [[nodiscard]] std::pair<const std::string&, std::uint64_t> At(std::uint64_t position) const {
        // With no records, or a position that PlaceOf does not place, the run is named by the axis
        // and keeps its own position. PlaceOf counts from 0, so the position is shifted down by
        // one first.
        if (!records_.empty())
            if (const std::optional<RecordPlace> place = PlaceOf(records_, position - 1))
                return {record_names_[static_cast<std::size_t>(place->record - records_.data())],
                        place->position};
        return {axis_name_, position};
    }

  private:
    // This is a reference, not a copy: the records vector must outlive this object.
    const std::vector<RecordSpan>& records_;
    std::string axis_name_;
    std::vector<std::string> record_names_;
};

}  // namespace

// std::sort is not stable, so runs that tie on all three keys end up in no fixed order.
void SortRuns(std::vector<RunRecord>& runs) {
    std::sort(runs.begin(), runs.end(), [](const RunRecord& a, const RunRecord& b) {
        return std::tie(a.start1, a.start2, a.end1) < std::tie(b.start1, b.start2, b.end1);
    });
}

std::string RunsTableText(const RunsTable& table) {
    const AxisNames names1(table.records1, table.name1);
    const AxisNames names2(table.records2, table.name2);
    std::string text = std::string(kRunsTableHeader) + "\n";
    // The 48 characters are an estimate for the six numbers and the tabs on each line.
    text.reserve(text.size() + table.runs.size() * (table.name1.size() + table.name2.size() + 48));
    for (const RunRecord& run : table.runs) {
        // The end positions are read only for their place within a record. The record named is the
        // start's, since a run never crosses from one record into the next.
        const auto [name1, start1] = names1.At(run.start1);
        const auto [name2, start2] = names2.At(run.start2);
        text += name1;
        (text += '\t') += std::to_string(start1);
        (text += '\t') += std::to_string(names1.At(run.end1).second);
        (text += '\t') += name2;
        (text += '\t') += std::to_string(start2);
        (text += '\t') += std::to_string(names2.At(run.end2).second);
        (text += '\t') += std::to_string(run.length);
        // The tab is written even when there is no score, so every line keeps all eight columns.
        text += '\t';
        if (run.score) text += std::to_string(*run.score);
        text += '\n';
    }
    return text;
}

bool IsRunsTableFileName(const std::filesystem::path& file) {
    std::string name = FileNameOf(file);
    // A name shorter than ".tsv" cannot end in it. The tolower call is given an unsigned char, as
    // it requires.
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    return end == ".tsv";
}

std::string WriteRunsTable(const std::filesystem::path& file, const RunsTable& table) {
    return WritePictureFile(file, RunsTableText(table));
}

std::string IdentityRunsRefusal(const DotPlot& plot) {
    if (plot.exact()) return {};
    return "the runs cannot be told exactly: the plot is kept at " + std::to_string(plot.scale) +
           " positions a cell";
}

std::vector<RunRecord> IdentityRuns(const CellStore& shown) {
    std::vector<RunRecord> runs;
    shown.ForEachInRect(0, 0, shown.width(), shown.height(), [&](std::uint32_t x, std::uint32_t y) {
        // Each run is told once, from its first cell.
        if (x > 0 && y > 0 && shown.Contains(x - 1, y - 1)) return;
        // For example, with (3,5), (4,6) and (5,7) set and (2,4) clear, the run starts at (3,5)
        // and length reaches 3. Cells (4,6) and (5,7) return early.
        std::uint64_t length = 1;
        while (x + length < shown.width() && y + length < shown.height() &&
               shown.Contains(static_cast<std::uint32_t>(x + length),
                              static_cast<std::uint32_t>(y + length)))
            ++length;
        // Counted from 1, the cells 3..5 and 5..7 become start1 4, end1 6, start2 6, end2 8.
        runs.push_back({std::uint64_t{x} + 1, x + length, std::uint64_t{y} + 1, y + length, length,
                        std::nullopt});
    });
    // Puts the runs in table order whatever order ForEachInRect visited the cells in.
    SortRuns(runs);
    return runs;
}

}  // namespace dotplot
