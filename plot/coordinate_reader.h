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
#include "pair_counts.h"

namespace dotplot {

// A plot whose one-bit-a-cell bitmap would exceed this is kept at a coarser resolution, one
// whose cells and their pair counts' planes (a bit a cell each) stay within it.
inline constexpr std::uint64_t kMaxStoredCells = std::uint64_t{512} * 1024 * 1024 * 8;
// Keeps the tile table small for very long, thin plots.
inline constexpr std::uint64_t kMaxStoredSide = std::uint64_t{1} << 20;

// How many cells a plot has, as far as it can be told.
struct CellTally {
    std::uint64_t count = 0;
    // True: `count` is the number of distinct cells. False: the plot is kept coarsely and
    // the file may repeat a cell (its lines come back to a position 1 they had left, or go
    // back within one), which the coarse cells cannot tell; `count` is then the number of
    // pair lines in the file, repeats counted each time.
    bool distinct = true;
};

struct DotPlot {
    std::uint64_t length1 = 0;  // positions of chain 1, the horizontal axis
    std::uint64_t length2 = 0;  // positions of chain 2, the vertical axis
    // Positions per stored cell along each axis: 1 keeps every cell exactly; otherwise the
    // stored cell (x, y) stands for positions x * scale + 1 ... (x + 1) * scale of chain 1
    // (likewise y for chain 2) and is set when any of them is.
    std::uint64_t scale = 1;
    CellStore cells;
    // Coarse plots: the position pairs each stored cell holds, where they can be counted
    // exactly (not counted() where the file may repeat a pair, or a cell is too large).
    PairCounts pair_counts;
    // The pair lines of the file, repeats included.
    std::uint64_t pair_lines = 0;
    // Whether no two pair lines can be the same: each position 1 occurs in one stretch of
    // lines only, in which position 2 ascends. The conversion writes its files so.
    bool pairs_distinct = true;

    [[nodiscard]] bool exact() const { return scale == 1; }
    // Exact plots count their distinct cells; coarse ones, their pair lines where those
    // cannot repeat, and otherwise say that they counted lines.
    [[nodiscard]] CellTally Tally() const {
        if (exact()) return {cells.CellCount(), true};
        return {pair_lines, pairs_distinct};
    }
};

enum class ReadStatus { Loaded, Refused, Cancelled };

struct ReadResult {
    ReadStatus status = ReadStatus::Refused;
    std::string message;  // why it was refused; empty otherwise
    DotPlot plot;         // filled only when loaded
};

// Told after every block how many bytes are read of how many (0 when the size is not
// known), and every fraction of a second while the input keeps it waiting for data;
// returning false stops the reading, which then reports Cancelled.
using ReadProgress = std::function<bool(std::uint64_t bytes_read, std::uint64_t bytes_total)>;

// The name "-" reads the standard input. A named pipe without a writer is given a few
// seconds for one and then reads as empty, so the reading never waits forever unasked.
[[nodiscard]] ReadResult ReadCoordinateFile(const std::filesystem::path& file,
                                            const ReadProgress& progress = {});

// What messages call the standard input.
inline constexpr char kStandardInputName[] = "standard input";

// The positions per stored cell for a plot of these lengths: 1 where the plot fits the
// memory budget exactly, otherwise the smallest factor that makes it fit.
[[nodiscard]] std::uint64_t StorageScale(std::uint64_t length1, std::uint64_t length2);

}  // namespace dotplot
