// SPDX-License-Identifier: MIT
// How wide a label is drawn. The layout's widths were measured in the face it was drawn
// for; another face may need a few pixels more, and a label then grows to its text rather
// than cut it, but never past the window's right edge.
#pragma once

#include "form/layout.h"

namespace form {

// The width of a label at `bounds` whose text is `textWidth` wide: the wider of the two,
// but no wider than the room from the label's left edge to the client area's right edge
// (none for a label that starts beyond it). A label the table draws wider than that room is
// cut to it as well.
int LabelWidth(const TBounds& bounds, int textWidth, int clientWidth = kWindow.clientWidth);

}  // namespace form
