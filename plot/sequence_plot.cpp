// SPDX-License-Identifier: MIT
#include "sequence_plot.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "chain_file.h"
#include "match_pairs.h"

namespace dotplot {

namespace {

char FoldCase(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + 32) : byte;
}

// The conversion's symbol list for every letter: one entry each, a to z.
std::vector<std::string> AllLetters() {
    std::vector<std::string> entries;
    for (char letter = 'a'; letter <= 'z'; ++letter) entries.emplace_back(1, letter);
    return entries;
}

std::string FoldedCopy(std::string_view residues) {
    std::string folded(residues);
    for (char& byte : folded) byte = FoldCase(byte);
    return folded;
}

std::uint64_t CeilDivide(std::uint64_t value, std::uint64_t divisor) {
    return value / divisor + (value % divisor != 0 ? 1 : 0);
}

// Asked after about this many cells: often enough for a progress bar and a Cancel button,
// seldom enough to cost nothing beside the cells.
constexpr std::uint64_t kCellsBetweenReports = std::uint64_t{1} << 22;

ReadResult Compute(std::string_view residues1, std::string_view residues2,
                   const ComputeProgress& progress) {
    ReadResult result;
    if (residues1.size() > conversion::kMaxChainLength ||
        residues2.size() > conversion::kMaxChainLength) {
        result.message = "A sequence is longer than " +
                         std::to_string(conversion::kMaxChainLength) + " residues.";
        return result;
    }
    DotPlot& plot = result.plot;
    plot.length1 = residues1.size();
    plot.length2 = residues2.size();
    plot.scale = StorageScale(plot.length1, plot.length2);

    // The conversion's own regrouping, on the sequences with their case folded; the copies
    // cost a byte a residue, the position tables four.
    const conversion::SymbolTable table = conversion::FillSymbolTable(AllLetters());
    const conversion::SortedChain sorted1 =
        conversion::BuildSortedChain(FoldedCopy(residues1), table);
    const conversion::SortedChain sorted2 =
        conversion::BuildSortedChain(FoldedCopy(residues2), table);
    std::uint64_t total = 0;
    for (std::size_t slot = 0; slot < table.symbols.size(); ++slot)
        total += std::uint64_t{sorted1.Block(slot).size()} * sorted2.Block(slot).size();

    // The exact count of cells tells the store which tiles will be dense, so those start as
    // bitmaps instead of lists turned into bitmaps later: 3.65 s -> 1.75 s for 40,000
    // residues a chain (sequence_bench /tmp 40000, best of 3, 2-core AMD EPYC shared with
    // other builds).
    plot.cells = CellStore(static_cast<std::uint32_t>(CeilDivide(plot.length1, plot.scale)),
                           static_cast<std::uint32_t>(CeilDivide(plot.length2, plot.scale)), total);
    const std::uint64_t scale = plot.scale;
    std::uint64_t done = 0;
    std::uint64_t next_report = kCellsBetweenReports;
    bool cancelled = false;
    const auto reported = [&](std::size_t cells) {
        done += cells;
        if (progress && done >= next_report) {
            next_report = done + kCellsBetweenReports;
            if (!progress(done, total)) {
                cancelled = true;
                return false;
            }
        }
        return true;
    };
    // Rows arrive as a coordinate file lists them, a column of chain 2's positions for each
    // position of chain 1, which is what the column writer is quick at; a coarse plot's go
    // through a batch, as the reader's do, which counts the pairs of each stored cell.
    if (scale == 1) {
        CellStore::ColumnWriter writer(plot.cells);
        conversion::EmitPairRows(sorted1, sorted2, table,
                                 [&](std::size_t, conversion::Position p1,
                                     std::span<const conversion::Position> column) {
                                     for (const conversion::Position p2 : column)
                                         writer.Insert(p1 - 1, p2 - 1);
                                     return reported(column.size());
                                 });
    } else {
        plot.pair_counts =
            PairCounts(plot.cells.width(), plot.cells.height(), scale, plot.length1, plot.length2);
        CellStore::ColumnBatch batch(plot.cells);
        batch.CountPairsInto(plot.pair_counts);
        conversion::EmitPairRows(
            sorted1, sorted2, table,
            [&](std::size_t, conversion::Position p1,
                std::span<const conversion::Position> column) {
                batch.Start(static_cast<std::uint32_t>((p1 - 1) / scale));
                for (const conversion::Position p2 : column)
                    batch.SetCounting(static_cast<std::uint32_t>((p2 - 1) / scale));
                return reported(column.size());
            });
        batch.Flush();
    }
    if (cancelled) {
        result.status = ReadStatus::Cancelled;
        result.plot = DotPlot();
        return result;
    }
    plot.cells.Finish();
    if (plot.pair_counts.counted()) plot.pair_counts.Finish(plot.cells);
    // One pair a cell, none twice, as the conversion writes them.
    plot.pair_lines = total;
    plot.pairs_distinct = true;
    if (progress) progress(total, total);
    result.status = ReadStatus::Loaded;
    return result;
}

}  // namespace

ReadResult ComputeSequencePlot(std::string_view residues1, std::string_view residues2,
                               const ComputeProgress& progress) {
    try {
        return Compute(residues1, residues2, progress);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    ReadResult refused;
    refused.message = "There is not enough memory for the plot of these two sequences.";
    return refused;
}

}  // namespace dotplot
