// SPDX-License-Identifier: MIT
#include "form/label_width.h"

#include <gtest/gtest.h>

namespace form {
namespace {

TEST(LabelWidthTest, GrowsToItsTextUpToTheRightEdge) {
    struct {
        const char* label;
        TBounds bounds;
        int textWidth;
        int expected;
    } const cases[] = {
        {"text narrower than the label", {8, 8, 232, 13}, 200, 232},
        {"text wider than the label", {8, 8, 200, 13}, 220, 220},
        {"text beyond the right edge", {8, 8, 200, 13}, 300, 241},
        {"text just reaching the edge", {8, 8, 200, 13}, 241, 241},
        // The table never draws these, but a wrong row must not give a label past the edge,
        // nor a negative width.
        {"label wider than the window", {8, 8, 300, 13}, 100, 241},
        {"label starting beyond the edge", {260, 8, 40, 13}, 30, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LabelWidth(c.bounds, c.textWidth, 249), c.expected);
    }
}

}  // namespace
}  // namespace form
