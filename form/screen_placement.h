// SPDX-License-Identifier: MIT
// Keeps the window on the screen. Its place is fixed, but a small or strongly scaled screen
// may not reach that far; the window then moves just far enough to be wholly visible.
#pragma once

#include "form/layout.h"

namespace form {

struct TScreenPosition {
    int left;
    int top;

    friend bool operator==(const TScreenPosition&, const TScreenPosition&) = default;
};

// Where the frame `frame`, given at the window's designed place, goes on a screen whose free
// area (without panels, docks and task bars) is `available`: that place where the whole
// frame fits there; otherwise moved along each axis only as far as needed to fit. A frame
// larger than the area keeps its top-left corner, and with it the title bar, on the area.
TScreenPosition PlaceOnScreen(const TBounds& frame, const TBounds& available);

}  // namespace form
