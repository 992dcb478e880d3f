// SPDX-License-Identifier: MIT
#include "alignment_text.h"

#include <algorithm>
#include <cctype>

namespace dotplot {

namespace {

// A residue as the text shows it: printable ASCII as it stands, any other byte as "?".
char Shown(char residue) { return residue < ' ' || residue > '~' ? '?' : residue; }

// Pads on the left to `width`; a longer number is returned whole, since the min keeps the
// subtraction from going below zero.
std::string PaddedNumber(std::uint64_t number, std::size_t width) {
    std::string text = std::to_string(number);
    return std::string(width - std::min(width, text.size()), ' ') + text;
}

}  // namespace

std::string AlignmentText::Text() const {
    return top + "\n" + middle + "\n" + bottom + "\n" + score + "\n";
}

// Returns an empty text when the cell lies outside either sequence. The stretch runs along the
// diagonal through the cell, with `back` and `ahead` each cut by the context and by both
// sequences' ends. For example, x=2, y=10, context=5 and lengths 20 and 30 give back=2, ahead=5,
// count=8, first1=0 and first2=8.
AlignmentText AlignmentAt(const ScoreEngine& engine, std::string_view residues1,
                          std::string_view residues2, std::uint32_t x, std::uint32_t y,
                          std::uint32_t context) {
    AlignmentText text;
    if (x >= residues1.size() || y >= residues2.size()) return text;
    const std::uint64_t back = std::min<std::uint64_t>({context, x, y});
    const std::uint64_t ahead =
        std::min<std::uint64_t>({context, residues1.size() - 1 - x, residues2.size() - 1 - y});
    const std::uint64_t first1 = x - back;
    const std::uint64_t first2 = y - back;
    const std::uint64_t count = back + ahead + 1;
    // Positions from 1, right-aligned on the left, left-aligned on the right.
    const std::size_t width =
        std::max(std::to_string(first1 + 1).size(), std::to_string(first2 + 1).size());
    const std::string left_blank(width + 1, ' ');
    text.top = PaddedNumber(first1 + 1, width) + ' ';
    text.middle = left_blank;
    text.bottom = PaddedNumber(first2 + 1, width) + ' ';
    const SubstitutionMatrix& matrix = engine.matrix();
    // The middle line shows the upper-case letter for letters equal in any case, '+' where the
    // matrix scores the pair above zero, and a blank otherwise.
    for (std::uint64_t k = 0; k < count; ++k) {
        const char a = residues1[first1 + k];
        const char b = residues2[first2 + k];
        text.top += Shown(a);
        text.bottom += Shown(b);
        const bool identical = std::toupper(static_cast<unsigned char>(a)) ==
                                   std::toupper(static_cast<unsigned char>(b)) &&
                               std::isalpha(static_cast<unsigned char>(a));
        if (identical)
            text.middle += static_cast<char>(std::toupper(static_cast<unsigned char>(a)));
        else
            text.middle += matrix.Score(a, b) > 0 ? '+' : ' ';
    }
    // The closing numbers are the last positions shown, counted from 1, as first + count.
    text.top += ' ' + std::to_string(first1 + count);
    text.bottom += ' ' + std::to_string(first2 + count);
    // No blanks at the end of the middle line, which the clipboard would carry along.
    text.middle.erase(text.middle.find_last_not_of(' ') + 1);
    // This is the cell's column in the top and bottom lines. In the example above, width is 1, so
    // the column is 1 + 1 + 2 = 4.
    text.cell_column = static_cast<std::uint32_t>(width + 1 + back);
    const std::int32_t score = engine.CellScore(x, y);
    text.score = score == kNoScore
                     ? "no window of " + std::to_string(engine.window()) + " pairs holds this cell"
                     : "window score " + std::to_string(score);
    return text;
}

}  // namespace dotplot
