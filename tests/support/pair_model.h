// SPDX-License-Identifier: MIT
// The plain definition of the match pairs, cell by cell, to check the real computation
// against: every (p1, p2) at which both chains hold the same listed symbol, grouped by
// symbol in the order of its first entry, then by p1 and p2.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

using Pair = std::pair<std::uint64_t, std::uint64_t>;

// The program's starting symbol list: the one-letter amino-acid codes, ascending.
inline const std::vector<std::string> kDefaultSymbols = {"a", "c", "d", "e", "f", "g", "h",
                                                         "i", "k", "l", "m", "n", "p", "q",
                                                         "r", "s", "t", "v", "w", "y"};

// The text of one pair line, CR LF included.
inline std::string PairLine(std::uint64_t p1, std::uint64_t p2) {
    return std::to_string(p1) + "," + std::to_string(p2) + "\r\n";
}

inline std::vector<Pair> ModelPairs(const std::string& chain1, const std::string& chain2,
                                    const std::vector<std::string>& symbols) {
    std::vector<Pair> pairs;
    std::string seen;
    for (const std::string& entry : symbols) {
        if (entry.empty() || seen.find(entry[0]) != std::string::npos) continue;
        seen += entry[0];
        for (std::size_t i = 0; i < chain1.size(); ++i)
            for (std::size_t j = 0; j < chain2.size(); ++j)
                if (chain1[i] == entry[0] && chain2[j] == entry[0])
                    pairs.emplace_back(i + 1, j + 1);
    }
    return pairs;
}

// The whole coordinate file for two chains, built from the cell-by-cell pairs.
inline std::string ModelCoordinateFile(const std::string& chain1, const std::string& chain2,
                                       const std::vector<std::string>& symbols) {
    std::string text =
        std::to_string(chain1.size()) + "\r\n" + std::to_string(chain2.size()) + "\r\n";
    for (const auto& [p1, p2] : ModelPairs(chain1, chain2, symbols)) text += PairLine(p1, p2);
    return text;
}

}  // namespace test_support
