// SPDX-License-Identifier: MIT
#include "runs_table.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include "picture_file.h"
#include "utf8_text.h"

namespace dotplot {

namespace {

std::string CellText(std::string_view name) {
    std::string text = ValidUtf8(std::string(name));
    std::replace_if(
        text.begin(), text.end(),
        [](char character) { return character == '\t' || character == '\n' || character == '\r'; },
        ' ');
    return text;
}

}  // namespace

void SortRuns(std::vector<RunRecord>& runs) {
    std::sort(runs.begin(), runs.end(), [](const RunRecord& a, const RunRecord& b) {
        return std::tie(a.start1, a.start2, a.end1) < std::tie(b.start1, b.start2, b.end1);
    });
}

std::string RunsTableText(const RunsTable& table) {
    const std::string name1 = CellText(table.name1);
    const std::string name2 = CellText(table.name2);
    std::string text = std::string(kRunsTableHeader) + "\n";
    text.reserve(text.size() + table.runs.size() * (name1.size() + name2.size() + 48));
    for (const RunRecord& run : table.runs) {
        text += name1;
        (text += '\t') += std::to_string(run.start1);
        (text += '\t') += std::to_string(run.end1);
        (text += '\t') += name2;
        (text += '\t') += std::to_string(run.start2);
        (text += '\t') += std::to_string(run.end2);
        (text += '\t') += std::to_string(run.length);
        text += '\t';
        if (run.score) text += std::to_string(*run.score);
        text += '\n';
    }
    return text;
}

bool IsRunsTableFileName(const std::filesystem::path& file) {
    std::string name = FileNameOf(file);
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
        std::uint64_t length = 1;
        while (x + length < shown.width() && y + length < shown.height() &&
               shown.Contains(static_cast<std::uint32_t>(x + length),
                              static_cast<std::uint32_t>(y + length)))
            ++length;
        runs.push_back({std::uint64_t{x} + 1, x + length, std::uint64_t{y} + 1, y + length, length,
                        std::nullopt});
    });
    SortRuns(runs);
    return runs;
}

}  // namespace dotplot
