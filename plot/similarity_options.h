// SPDX-License-Identifier: MIT
// How a similarity plot is scored, as the command line and the window take it: the
// substitution matrix by name or file, the window and the threshold, if any.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "score_engine.h"

namespace dotplot {

// A threshold beyond this could never be reached, nor its opposite missed.
inline constexpr std::int32_t kLargestThreshold = 32000;

struct SimilarityOptions {
    std::string matrix;  // a built-in name or a file; empty: the identity dot plot
    std::uint32_t window = kDefaultWindow;
    std::optional<std::int32_t> threshold;  // none: shaded by score

    [[nodiscard]] bool Scored() const { return !matrix.empty(); }
    friend bool operator==(const SimilarityOptions&, const SimilarityOptions&) = default;
};

}  // namespace dotplot
