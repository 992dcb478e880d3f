// SPDX-License-Identifier: MIT
// Counts the set bits of many words at once. The baseline x86-64 instruction set has no
// popcount instruction, so there std::popcount is a library call per word; where the
// processor has the instruction, a version built for it is taken instead. The store's
// Finish counts every bitmap with it: in `perf record build-test/bench/plot_bench FOLDER
// 20000` (Release, g++ 12, 2 shared cores) the count takes 2.2 % of all samples as
// __popcountdi2 without the choice and 0.8 % with it. plot_bench's own times cannot tell
// the difference (0.252-0.254 s against 0.251-0.259 s for reading and drawing) on this
// busy machine.
#pragma once

#include <cstddef>
#include <cstdint>

// Where the baseline instruction set lacks popcount but the compiler can build a function
// for processors that have it. VEXARON_PLOT_PORTABLE leaves the choice out, so that the
// portable count is the one taken.
#if defined(__x86_64__) && !defined(__POPCNT__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(VEXARON_PLOT_PORTABLE)
#define VEXARON_PLOT_POPCNT_CHOICE 1
#endif

namespace dotplot {

[[nodiscard]] std::uint64_t CountBits(const std::uint64_t* words, std::size_t count);

#if defined(VEXARON_PLOT_POPCNT_CHOICE)
// Whether this processor has the popcount instruction.
[[nodiscard]] bool HasPopcountInstruction();
#endif

}  // namespace dotplot
