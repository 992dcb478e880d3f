// SPDX-License-Identifier: MIT
// The match pairs of two chains: every cell (p1, p2) of their dot plot at which both
// chains hold the same listed symbol, grouped by symbol in list order, then ordered by
// p1 and p2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace conversion {

// The distinct symbols of the symbol list, in the order of their first entry. The
// first byte of each list entry is its symbol; empty entries name none.
struct SymbolTable {
    std::vector<unsigned char> symbols;
};

SymbolTable FillSymbolTable(const std::vector<std::string>& entries);

// A 1-based chain position. Chains are never longer than the largest of them.
using Position = std::uint32_t;

// The 1-based chain positions of a sorted chain's characters, in the same order.
using PositionTable = std::vector<Position>;

// A chain's listed characters regrouped: one block per symbol table slot, in slot order,
// each holding the positions of the slot's character in the chain, ascending. Only the
// positions are kept: a block's character is its slot's symbol.
struct SortedChain {
    PositionTable positions;
    std::vector<std::size_t> block_starts;  // one per slot, then the end of the last block

    // The chain positions holding the symbol of `slot`, ascending.
    [[nodiscard]] std::span<const Position> Block(std::size_t slot) const {
        return std::span<const Position>(positions).subspan(
            block_starts[slot], block_starts[slot + 1] - block_starts[slot]);
    }
};

// Regroups a chain no longer than the largest Position. The table is sized exactly, from
// a count of each symbol first; it throws std::bad_alloc when memory runs out.
SortedChain BuildSortedChain(std::string_view chain, const SymbolTable& table);

// Walks the match pairs one row at a time, in output order: calls
// row_sink(slot, p1, column) for every position p1 of chain 1 holding the symbol of
// `slot`, where `column` are the positions of chain 2 holding it (never empty). The row
// sink returns false to stop the scan (a failed write); EmitPairRows then returns false.
template <typename RowSink>
bool EmitPairRows(const SortedChain& chain1, const SortedChain& chain2, const SymbolTable& table,
                  RowSink&& row_sink) {
    for (std::size_t slot = 0; slot < table.symbols.size(); ++slot) {
        const std::span<const Position> column = chain2.Block(slot);
        if (column.empty()) continue;
        for (const Position p1 : chain1.Block(slot)) {
            if (!row_sink(slot, p1, column)) return false;
        }
    }
    return true;
}

}  // namespace conversion
