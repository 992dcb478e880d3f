// SPDX-License-Identifier: MIT
#include "form/symbol_list.h"

namespace form {

bool AddsSymbol(bool symbolTyped, std::size_t entryCount) {
    return symbolTyped && entryCount < kSymbolCapacity;
}

std::vector<std::size_t> RowsToDelete(const std::vector<bool>& marked) {
    std::vector<std::size_t> rows;
    std::size_t row = 0;  // where the entry being looked at stands now
    for (const bool isMarked : marked) {
        if (isMarked) {
            rows.push_back(row);
        } else {
            ++row;
        }
    }
    return rows;
}

}  // namespace form
