// SPDX-License-Identifier: MIT
#include "form/screen_placement.h"

namespace form {
namespace {

// The start of a span of `length` at `start` that fits into `[areaStart, areaStart+areaLength)`;
// a span longer than the area starts with it.
int FitSpan(int start, int length, int areaStart, int areaLength) {
    if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
    if (start < areaStart) start = areaStart;
    return start;
}

}  // namespace

TScreenPosition PlaceOnScreen(const TBounds& frame, const TBounds& available) {
    return {FitSpan(frame.left, frame.width, available.left, available.width),
            FitSpan(frame.top, frame.height, available.top, available.height)};
}

}  // namespace form
