// SPDX-License-Identifier: MIT
// The dot plot of two sequences, computed directly: a cell (p1, p2) is set where both hold
// the same letter, upper or lower case alike; every other byte ("*", "-", digits) matches
// nothing. It is the plot a coordinate file gives for the lower-cased chains converted with
// all 26 letters listed, kept the same way (at the same coarser scale where it is too large).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "coordinate_reader.h"

namespace dotplot {

// Told now and then how many cells are set of how many; returning false stops the
// computation, which then reports Cancelled.
using ComputeProgress = std::function<bool(std::uint64_t cells_done, std::uint64_t cells_total)>;

// `residues1` runs along the horizontal axis, `residues2` down the vertical one. Loaded, or
// Refused when memory runs out, or Cancelled.
[[nodiscard]] ReadResult ComputeSequencePlot(std::string_view residues1, std::string_view residues2,
                                             const ComputeProgress& progress = {});

}  // namespace dotplot
