// SPDX-License-Identifier: MIT
#include "alignment_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dotplot::AlignmentAt;
using dotplot::ScoreEngine;

TEST(AlignmentText, RowsMiddleLineAndScore) {
    const std::string a = "MKVLAWHCe";
    const std::string b = "xMRVIAWkC";
    const auto engine =
        std::move(*ScoreEngine::Create(a, b, *dotplot::BuiltInMatrix("blosum62"), 3).engine);
    // The diagonal of (2, 3): V against V; M-M identical, K-R positive, L-I positive,
    // W-W, h-k no, C-C.
    const dotplot::AlignmentText text = AlignmentAt(engine, a, b, 2, 3, 30);
    EXPECT_EQ(text.top, "1 MKVLAWHC 8");
    EXPECT_EQ(text.middle, "  M+V+AW C");
    EXPECT_EQ(text.bottom, "2 MRVIAWkC 9");
    EXPECT_EQ(text.cell_column, 4U);
    EXPECT_EQ(text.score, "window score " + std::to_string(engine.CellScore(2, 3)));
    EXPECT_EQ(text.Text(),
              text.top + "\n" + text.middle + "\n" + text.bottom + "\n" + text.score + "\n");

    // Clipped to the context either side, the positions padded to one width.
    const dotplot::AlignmentText narrow = AlignmentAt(engine, a, b, 4, 5, 1);
    EXPECT_EQ(narrow.top, "4 LAW 6");
    EXPECT_EQ(narrow.bottom, "5 IAW 7");
    EXPECT_EQ(narrow.middle, "  +AW");

    // A corner cell, on no window of 3 pairs.
    const dotplot::AlignmentText corner = AlignmentAt(engine, a, b, 8, 0, 30);
    EXPECT_EQ(corner.top, "9 e 9");
    EXPECT_EQ(corner.bottom, "1 x 1");
    EXPECT_EQ(corner.score, "no window of 3 pairs holds this cell");
    EXPECT_TRUE(AlignmentAt(engine, a, b, 9, 0).top.empty());
}

TEST(AlignmentText, PositionsOfDifferentWidths) {
    const std::string a(120, 'A');
    const std::string b = "AAAA";
    const auto engine =
        std::move(*ScoreEngine::Create(a, b, *dotplot::BuiltInMatrix("identity"), 2).engine);
    const dotplot::AlignmentText text = AlignmentAt(engine, a, b, 100, 2, 30);
    EXPECT_EQ(text.top, "99 AAAA 102");
    EXPECT_EQ(text.bottom, " 1 AAAA 4");
    EXPECT_EQ(text.middle, "   AAAA");
    EXPECT_EQ(text.score, "window score 2");
}

}  // namespace
