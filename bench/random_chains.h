// SPDX-License-Identifier: MIT
// The benchmarks' input: random chains of natural amino-acid composition written as chain
// files, the default symbol list, and the process's peak memory.
#pragma once

#include <sys/resource.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bench {

inline const std::vector<std::string> kDefaultSymbols = {"a", "c", "d", "e", "f", "g", "h",
                                                         "i", "k", "l", "m", "n", "p", "q",
                                                         "r", "s", "t", "v", "w", "y"};

// Relative amino-acid frequencies in natural proteins, in per mille, for a c d e f g h i
// k l m n p q r s t v w y.
inline constexpr std::array<int, 20> kNaturalFrequencies = {83, 14, 55, 68, 39, 71, 23, 59, 58, 97,
                                                            24, 41, 47, 39, 55, 66, 53, 69, 11, 29};

inline std::string RandomChain(std::size_t length, std::mt19937_64& random) {
    std::discrete_distribution<int> pick(kNaturalFrequencies.begin(), kNaturalFrequencies.end());
    std::string chain(length, ' ');
    for (char& residue : chain)
        residue = kDefaultSymbols[static_cast<std::size_t>(pick(random))][0];
    return chain;
}

// A chain file: the chain on its first line.
inline void WriteChainFile(const std::filesystem::path& name, const std::string& chain) {
    std::ofstream(name, std::ios::binary) << chain << "\r\n";
}

// Matches of two chains drawn from the same frequencies: about length^2 * sum(f^2) lines
// of some 12 bytes; used only to check for room before a size is run.
inline std::uintmax_t EstimatedOutputBytes(std::size_t length) {
    double sum_of_squares = 0;
    for (const int frequency : kNaturalFrequencies)
        sum_of_squares += (frequency / 1000.0) * (frequency / 1000.0);
    return static_cast<std::uintmax_t>(static_cast<double>(length) * static_cast<double>(length) *
                                       sum_of_squares * 14.0);
}

inline long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace bench
