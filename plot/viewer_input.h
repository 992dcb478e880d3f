// SPDX-License-Identifier: MIT
// What the viewer makes of what the user hands it, the same in every front end: files
// dropped onto the window, the list of recent files, the positions typed into Go to, and
// the name chosen in the export dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot_source.h"

namespace dotplot {

// What files dropped together mean: two are sequence files to compare, in the order given;
// one (or more than two: the first) is a coordinate file; none, nothing.
[[nodiscard]] std::optional<PlotSource> DroppedPlotSource(
    const std::vector<std::filesystem::path>& dropped);

// File > Open recent holds the last kRecentFiles coordinate files opened, the latest first.
inline constexpr std::size_t kRecentFiles = 8;

// `recent` after `opened` was opened: its absolute, lexically clean path moved (or added) to
// the top, the list cut to kRecentFiles. The standard input ("-") cannot be opened again
// and leaves the list as it is.
[[nodiscard]] std::vector<std::filesystem::path> WithRecentFile(
    std::vector<std::filesystem::path> recent, const std::filesystem::path& opened);

// The menu entry of the recent file at `index` (from 0): "&1 sample.cor", its number the
// key that chooses it.
[[nodiscard]] std::string RecentMenuText(std::size_t index, const std::filesystem::path& file);

// A position typed into Go to: plain digits from 1 to `length`, spaces around them allowed;
// nothing for an empty field; `valid` false for anything else.
struct TypedPosition {
    bool valid = false;
    std::optional<std::uint64_t> position;
};
// Where the axis holds several records (`records`), also "NAME:POSITION", the position
// within the record named.
[[nodiscard]] TypedPosition ParseTypedPosition(std::string_view text, std::uint64_t length,
                                               const std::vector<RecordSpan>& records = {});

// Where Go to goes: positions from 1 of chain 1 and/or chain 2.
struct GoToTarget {
    std::optional<std::uint64_t> p1;
    std::optional<std::uint64_t> p2;
};
// Both fields read; nothing unless both are valid and at least one holds a position (the
// dialog's OK button is enabled exactly then).
[[nodiscard]] std::optional<GoToTarget> ParseGoTo(std::string_view p1, std::string_view p2,
                                                  std::uint64_t length1, std::uint64_t length2,
                                                  const std::vector<RecordSpan>& records1 = {},
                                                  const std::vector<RecordSpan>& records2 = {});

// The name chosen in the export dialog: as typed where it ends in .png, .svg or .pdf, else
// with the extension of the filter chosen (kExportFilters[filter_index], PNG for an index
// beyond them) appended.
[[nodiscard]] std::filesystem::path ExportFileName(std::filesystem::path chosen,
                                                   std::size_t filter_index);

}  // namespace dotplot
