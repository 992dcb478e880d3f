#include "match_pairs.h"

#include <algorithm>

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
    SortedChain result;
    result.block_starts.reserve(table.symbols.size() + 1);
    // One pass over the chain per symbol: the table holds at most 256 distinct symbols
    // and usually about 20, so this stays linear in the chain's length.
    for (const unsigned char symbol : table.symbols) {
        result.block_starts.push_back(result.positions.size());
        for (std::size_t index = 0; index < chain.size(); ++index) {
            if (static_cast<unsigned char>(chain[index]) == symbol) {
                result.positions.push_back(index + 1);
            }
        }
    }
    result.block_starts.push_back(result.positions.size());
    return result;
}

}  // namespace conversion
