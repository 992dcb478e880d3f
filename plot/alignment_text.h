// SPDX-License-Identifier: MIT
// The alignment under the pointer of a similarity plot, as text for any front end's panel
// and the clipboard: the cell's diagonal as two aligned rows of residues, about
// kAlignmentContext either side of the cell and clipped at the sequences' ends, each row
// with its first and last position; between them a line with the letter where the pair is
// identical, "+" where it scores above zero and a blank otherwise; and the cell's score.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "score_engine.h"
#include "substitution_matrix.h"

namespace dotplot {

inline constexpr std::uint32_t kAlignmentContext = 30;

struct AlignmentText {
    std::string top;                // sequence 1: "  12 VHLTPEEKSAVTALW   30"
    std::string middle;             // "     V L  + E  A  +"
    std::string bottom;             // sequence 2
    std::string score;              // "window score 35", or "no window of 10 pairs holds this cell"
    std::uint32_t cell_column = 0;  // where the cell's pair stands within the rows

    // The four lines, each ended by "\n".
    [[nodiscard]] std::string Text() const;
};

// The alignment through cell (x, y), 0-based, of `engine`'s sequences (`residues1` along
// x, `residues2` along y, as the engine was made from). Empty rows where the cell lies
// beyond the plot.
[[nodiscard]] AlignmentText AlignmentAt(const ScoreEngine& engine, std::string_view residues1,
                                        std::string_view residues2, std::uint32_t x,
                                        std::uint32_t y, std::uint32_t context = kAlignmentContext);

}  // namespace dotplot
