// SPDX-License-Identifier: MIT
// Reads a coordinate file into the cells of its dot plot: two length lines, then one
// "p1,p2" line per cell, every line ended by CR LF, lines in any order. Checks the file as
// the conversion writes it and refuses anything else with a message that names the file,
// the line and what is wrong there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "cell_store.h"

namespace dotplot {

// A plot whose one-bit-a-cell bitmap would exceed this is kept at a coarser resolution.
inline constexpr std::uint64_t kMaxStoredCells = std::uint64_t{512} * 1024 * 1024 * 8;
// Keeps the tile table small for very long, thin plots.
inline constexpr std::uint64_t kMaxStoredSide = std::uint64_t{1} << 20;

struct DotPlot {
    std::uint64_t length1 = 0;  // positions of chain 1, the horizontal axis
    std::uint64_t length2 = 0;  // positions of chain 2, the vertical axis
    // Positions per stored cell along each axis: 1 keeps every cell exactly; otherwise the
    // stored cell (x, y) stands for positions x * scale + 1 ... (x + 1) * scale of chain 1
    // (likewise y for chain 2) and is set when any of them is.
    std::uint64_t scale = 1;
    CellStore cells;

    [[nodiscard]] bool exact() const { return scale == 1; }
};

enum class ReadStatus { Loaded, Refused, Cancelled };

struct ReadResult {
    ReadStatus status = ReadStatus::Refused;
    std::string message;  // why it was refused; empty otherwise
    DotPlot plot;         // filled only when loaded
};

// Told after every block how many bytes are read of how many (0 when the size is not
// known); returning false stops the reading, which then reports Cancelled.
using ReadProgress = std::function<bool(std::uint64_t bytes_read, std::uint64_t bytes_total)>;

[[nodiscard]] ReadResult ReadCoordinateFile(const std::filesystem::path& file,
                                            const ReadProgress& progress = {});

// The positions per stored cell for a plot of these lengths: 1 where the plot fits the
// memory budget exactly, otherwise the smallest factor that makes it fit.
[[nodiscard]] std::uint64_t StorageScale(std::uint64_t length1, std::uint64_t length2);

}  // namespace dotplot
