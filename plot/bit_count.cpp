// SPDX-License-Identifier: MIT
#include "bit_count.h"

#include <bit>

namespace dotplot {

namespace {

// The portable sum, taken wherever the instruction cannot be chosen or the processor lacks it.
std::uint64_t CountBitsAnywhere(const std::uint64_t* words, std::size_t count) {
    std::uint64_t total = 0;
    for (std::size_t index = 0; index < count; ++index)
        total += static_cast<std::uint64_t>(std::popcount(words[index]));
    return total;
}

#if defined(VEXARON_PLOT_POPCNT_CHOICE)
// The target attribute lets the compiler use the popcount instruction in this function alone, so
// the rest of the program still runs on processors without it. It is reached only after
// HasPopcountInstruction has said yes.
__attribute__((target("popcnt"))) std::uint64_t CountBitsWithInstruction(const std::uint64_t* words,
                                                                         std::size_t count) {
    std::uint64_t total = 0;
    for (std::size_t index = 0; index < count; ++index)
        total += static_cast<std::uint64_t>(__builtin_popcountll(words[index]));
    return total;
}
#endif

}  // namespace

#if defined(VEXARON_PLOT_POPCNT_CHOICE)
bool HasPopcountInstruction() {
    // As a function-local static, the processor is asked once, on the first call, with thread-safe
    // initialisation.
    static const bool has_instruction = __builtin_cpu_supports("popcnt") != 0;
    return has_instruction;
}
#endif

std::uint64_t CountBits(const std::uint64_t* words, std::size_t count) {
#if defined(VEXARON_PLOT_POPCNT_CHOICE)
    if (HasPopcountInstruction()) return CountBitsWithInstruction(words, count);
#endif
    return CountBitsAnywhere(words, count);
}

}  // namespace dotplot
