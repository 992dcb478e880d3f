// SPDX-License-Identifier: MIT
#include "bit_count.h"

#include <bit>

// VEXARON_PLOT_PORTABLE leaves the choice out, so that the portable count is the one taken.
#if defined(__x86_64__) && !defined(__POPCNT__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(VEXARON_PLOT_PORTABLE)
#define VEXARON_PLOT_POPCNT_CHOICE 1
#endif

namespace dotplot {

namespace {

std::uint64_t CountBitsAnywhere(const std::uint64_t* words, std::size_t count) {
    std::uint64_t total = 0;
    for (std::size_t index = 0; index < count; ++index)
        total += static_cast<std::uint64_t>(std::popcount(words[index]));
    return total;
}

#if defined(VEXARON_PLOT_POPCNT_CHOICE)
__attribute__((target("popcnt"))) std::uint64_t CountBitsWithInstruction(const std::uint64_t* words,
                                                                         std::size_t count) {
    std::uint64_t total = 0;
    for (std::size_t index = 0; index < count; ++index)
        total += static_cast<std::uint64_t>(__builtin_popcountll(words[index]));
    return total;
}
#endif

}  // namespace

std::uint64_t CountBits(const std::uint64_t* words, std::size_t count) {
#if defined(VEXARON_PLOT_POPCNT_CHOICE)
    static const bool has_instruction = __builtin_cpu_supports("popcnt") != 0;
    if (has_instruction) return CountBitsWithInstruction(words, count);
#endif
    return CountBitsAnywhere(words, count);
}

}  // namespace dotplot
