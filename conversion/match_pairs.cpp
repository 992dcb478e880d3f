// SPDX-License-Identifier: MIT
#include "match_pairs.h"

#include <algorithm>
#include <array>
#include <limits>

namespace conversion {

SymbolTable FillSymbolTable(const std::vector<std::string>& entries) {
    SymbolTable table;
    for (const std::string& entry : entries) {
        if (entry.empty()) continue;
        const auto symbol = static_cast<unsigned char>(entry.front());
        // A symbol listed again would only pair the same cells again.
        if (std::find(table.symbols.begin(), table.symbols.end(), symbol) == table.symbols.end())
            table.symbols.push_back(symbol);
    }
    return table;
}

SortedChain BuildSortedChain(std::string_view chain, const SymbolTable& table) {
    // The slot of every byte value, or none. A symbol table holds each byte at most once.
    constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();
    std::array<std::size_t, 256> slot_of;
    slot_of.fill(kNoSlot);
    for (std::size_t slot = 0; slot < table.symbols.size(); ++slot)
        slot_of[table.symbols[slot]] = slot;

    // Counted first, so that the table is allocated once at exactly its size: a grown
    // table would hold up to twice the positions while it is copied.
    std::vector<std::size_t> counts(table.symbols.size(), 0);
    for (const char byte : chain) {
        const std::size_t slot = slot_of[static_cast<unsigned char>(byte)];
        if (slot != kNoSlot) ++counts[slot];
    }

    SortedChain result;
    result.block_starts.resize(table.symbols.size() + 1);
    std::size_t total = 0;
    for (std::size_t slot = 0; slot < counts.size(); ++slot) {
        result.block_starts[slot] = total;
        total += counts[slot];
    }
    result.block_starts.back() = total;

    result.positions.resize(total);
    std::vector<std::size_t> next(result.block_starts.begin(), result.block_starts.end() - 1);
    for (std::size_t index = 0; index < chain.size(); ++index) {
        const std::size_t slot = slot_of[static_cast<unsigned char>(chain[index])];
        if (slot != kNoSlot) result.positions[next[slot]++] = static_cast<Position>(index + 1);
    }
    return result;
}

}  // namespace conversion
