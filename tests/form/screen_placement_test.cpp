// SPDX-License-Identifier: MIT
#include "form/screen_placement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace form {
namespace {

// The window's frame at its designed place: the client area 249 x 300 at 375, 236 with a
// title bar of 24 px and borders of 4 px.
constexpr TBounds kDesignedFrame{375, 236, 249 + 8, 300 + 28};

struct TPlacementCase {
    const char* label;
    TBounds available;
    TScreenPosition expected;
};

void PrintTo(const TPlacementCase& c, std::ostream* out) { *out << c.label; }

// Screens in device pixels, divided by the scale factor into the logical pixels the window
// is placed in, less a panel where the desktop has one.
TBounds Screen(int width, int height, double scale, int panelTop = 0) {
    return {0, panelTop, static_cast<int>(width / scale),
            static_cast<int>(height / scale) - panelTop};
}

class PlaceOnScreenTest : public testing::TestWithParam<TPlacementCase> {};

TEST_P(PlaceOnScreenTest, MovesOnlyAsFarAsNeeded) {
    EXPECT_EQ(PlaceOnScreen(kDesignedFrame, GetParam().available), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlaceOnScreenTest,
    testing::Values(
        TPlacementCase{"Fits", Screen(1280, 1024, 1), {375, 236}},
        TPlacementCase{"FitsBelowAPanelOnTop", Screen(1920, 1080, 1.25, 32), {375, 236}},
        TPlacementCase{"TooLowMovedUp", Screen(1280, 1024, 2), {375, 184}},
        TPlacementCase{"TooLowAtOneAndAHalf", Screen(1024, 768, 1.5), {375, 184}},
        TPlacementCase{"TooSmallMovedUpAndLeft", Screen(800, 600, 1.5), {276, 72}},
        TPlacementCase{"ExactlyTheFramesSize", {375, 236, 257, 328}, {375, 236}},
        TPlacementCase{"PanelOnTheLeftWiderThanThePlace", {400, 0, 880, 1024}, {400, 236}},
        TPlacementCase{"LowerThanTheFrameKeepsTheTitleBar", {0, 0, 640, 200}, {375, 0}},
        TPlacementCase{"SmallerThanTheFrameKeepsTheTopLeftCorner", {50, 40, 200, 200}, {50, 40}},
        TPlacementCase{"SecondScreenLeftOfTheFirst", {-1280, 0, 1280, 1024}, {-257, 236}},
        // A work area that a task bar on the right leaves too narrow and too low.
        TPlacementCase{"TaskBarOnTheRight", {0, 0, 600, 480}, {343, 152}}),
    [](const testing::TestParamInfo<TPlacementCase>& test) {
        return std::string(test.param.label);
    });

}  // namespace
}  // namespace form
