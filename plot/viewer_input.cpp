// SPDX-License-Identifier: MIT
#include "viewer_input.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <system_error>

#include "picture_export.h"
#include "record_axis.h"
#include "utf8_text.h"
#include "viewer_texts.h"

namespace dotplot {

std::optional<PlotSource> DroppedPlotSource(const std::vector<std::filesystem::path>& dropped) {
    if (dropped.empty()) return std::nullopt;
    PlotSource source;
    if (dropped.size() == 2) {
        source.sequence_file1 = dropped[0];
        source.sequence_file2 = dropped[1];
    } else {
        source.coordinate_file = dropped.front();
    }
    return source;
}

std::vector<std::filesystem::path> WithRecentFile(std::vector<std::filesystem::path> recent,
                                                  const std::filesystem::path& opened) {
    if (opened.empty() || opened == "-") return recent;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(opened, error);
    if (error) absolute = opened;
    absolute = absolute.lexically_normal();
    recent.erase(std::remove(recent.begin(), recent.end(), absolute), recent.end());
    recent.insert(recent.begin(), std::move(absolute));
    if (recent.size() > kRecentFiles) recent.resize(kRecentFiles);
    return recent;
}

std::string RecentMenuText(std::size_t index, const std::filesystem::path& file) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of "&" + std::string.
    std::string text(1, '&');
    text += std::to_string(index + 1);
    text += ' ';
    text += ValidUtf8(FileNameOf(file));
    return text;
}

TypedPosition ParseTypedPosition(std::string_view text, std::uint64_t length,
                                 const std::vector<RecordSpan>& records) {
    // The set is the space and the control characters tab through carriage return (9 to 13),
    // tested directly so that the locale cannot change what counts as a space.
    const auto is_space = [](char character) {
        return character == ' ' || (character >= '\t' && character <= '\r');
    };
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    // A blank field is valid but holds no position, so Go to can move along one axis and leave the
    // other as it is.
    if (text.empty()) return {true, std::nullopt};
    if (!records.empty()) {
        const std::optional<std::uint64_t> position = ParseRecordPosition(records, text, length);
        // A failed record position returns the default TypedPosition, whose `valid` is false.
        if (!position) return {};
        return {true, position};
    }
    std::uint64_t value = 0;
    for (const char character : text) {
        // Only digits are accepted: a sign, a point or a space inside the number fails. Leading
        // zeros pass, so "007" reads as 7.
        if (character < '0' || character > '9') return {};
        const auto digit = static_cast<std::uint64_t>(character - '0');
        // Checked before each step, so the value never exceeds `length` and never overflows. With
        // length 200, "201" fails at its last digit: value is 20, (200 - 1) / 10 is 19, and 20 >
        // 19. "200" passes, since (200 - 0) / 10 is 20.
        if (digit > length || value > (length - digit) / 10) return {};  // beyond the chain
        value = value * 10 + digit;
    }
    // Catches "0", "00" and the like; the loop has already kept the value within `length`.
    if (value < 1 || value > length) return {};
    return {true, value};
}

std::optional<GoToTarget> ParseGoTo(std::string_view p1, std::string_view p2, std::uint64_t length1,
                                    std::uint64_t length2, const std::vector<RecordSpan>& records1,
                                    const std::vector<RecordSpan>& records2) {
    const TypedPosition first = ParseTypedPosition(p1, length1, records1);
    const TypedPosition second = ParseTypedPosition(p2, length2, records2);
    // Each field is read against its own chain's length and records. One bad field refuses the
    // whole target, and so do two blank fields.
    if (!first.valid || !second.valid || (!first.position && !second.position)) return std::nullopt;
    return GoToTarget{first.position, second.position};
}

std::filesystem::path ExportFileName(std::filesystem::path chosen, std::size_t filter_index) {
    // A name that IsPictureFileName accepts keeps its extension; any other name gets one appended,
    // so "plot.jpg" under the PNG filter becomes "plot.jpg.png".
    if (IsPictureFileName(chosen)) return chosen;
    // An index past the table falls back to entry 0. Index 1 gives "*.svg", whose substr(1) is
    // ".svg", turning "plot" into "plot.svg".
    const std::size_t filters = std::size(kExportFilters);
    // "*.svg" without its "*".
    chosen += std::string_view(kExportFilters[filter_index < filters ? filter_index : 0].patterns)
                  .substr(1);
    return chosen;
}

}  // namespace dotplot
