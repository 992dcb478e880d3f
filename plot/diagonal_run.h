// SPDX-License-Identifier: MIT
// The diagonal run a set cell lies on: the longest unbroken line of set cells (x + i, y + i)
// through it, as the minimum-run filter counts runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cell_store.h"
#include "coordinate_reader.h"
#include "sequence_formats.h"

namespace dotplot {

struct DiagonalRun {
    std::uint32_t x = 0;  // its first cell, the one nearest the plot's top-left corner
    std::uint32_t y = 0;
    std::uint32_t length = 0;  // cells

    friend bool operator==(const DiagonalRun&, const DiagonalRun&) = default;
};

// The run through cell (x, y) of `cells`; nothing where that cell is not set.
[[nodiscard]] std::optional<DiagonalRun> DiagonalRunAt(const CellStore& cells, std::uint32_t x,
                                                       std::uint32_t y);

// What the status bar says of stored cell (x, y) of `plot` while `shown` (its cells on runs
// of at least `minimum_run`) is shown: its positions, whether it is set, and the run it
// lies on — "p1 = 13, p2 = 23: set; run of 5 from (11,21) to (15,25), p1 − p2 = −10". Where
// the residues along the axes are known (one character a position), an exact plot's
// positions carry theirs: "p1 = 13 K, p2 = 23 K: set; ...".
// Where an axis holds several records laid end to end (`records1`, `records2`), an exact
// plot's positions are named by record and position within it: "p1 = HBB_HUMAN 90 E".
[[nodiscard]] std::string DescribeCell(const DotPlot& plot, const CellStore& shown,
                                       std::uint32_t minimum_run, std::uint32_t x, std::uint32_t y,
                                       std::string_view residues1 = {},
                                       std::string_view residues2 = {},
                                       const std::vector<RecordSpan>& records1 = {},
                                       const std::vector<RecordSpan>& records2 = {});

// The positions of stored cell (x, y) as the clipboard takes them: "p1,p2", or where a
// cell holds several positions, their ranges "31-33,61-63".
[[nodiscard]] std::string CellPositions(const DotPlot& plot, std::uint32_t x, std::uint32_t y);

}  // namespace dotplot
