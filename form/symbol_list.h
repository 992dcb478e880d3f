// SPDX-License-Identifier: MIT
// The rules of the symbol list's two buttons. The list itself lives in the front end's list
// control; these decide what "--> add" and "remove marked" do to it.
#pragma once

#include <cstddef>
#include <vector>

namespace form {

// The most entries the list holds: as many as the twenty amino-acid codes it starts with.
// The cap is the window's own rule; the conversion's symbol table takes any number of
// entries.
inline constexpr std::size_t kSymbolCapacity = 20;

// Whether "--> add" appends the symbol field's text as a new last entry: only with a symbol
// typed and room left. Repeats are accepted and nothing is sorted in; a refused add does
// nothing and says nothing.
bool AddsSymbol(bool symbolTyped, std::size_t entryCount);

// The rows to delete, one after the other, to remove every marked entry in one pass from
// the first entry to the last: each row is valid in the list as it stands after the
// deletions before it, and the entry that moves up into a deleted row is looked at next.
std::vector<std::size_t> RowsToDelete(const std::vector<bool>& marked);

}  // namespace form
