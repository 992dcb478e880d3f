// SPDX-License-Identifier: MIT
// Counts the set bits of many words at once. The baseline x86-64 instruction set has no
// popcount instruction, so there std::popcount is a library call per word; where the
// processor has the instruction, a version built for it is taken instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dotplot {

[[nodiscard]] std::uint64_t CountBits(const std::uint64_t* words, std::size_t count);

}  // namespace dotplot
