// SPDX-License-Identifier: MIT
#include "form/label_width.h"

#include <algorithm>

namespace form {

int LabelWidth(const TBounds& bounds, int textWidth, int clientWidth) {
    // std::clamp would do, were its bounds never to cross; a label wider than the room to the
    // edge crosses them.
    const int room = std::max(clientWidth - bounds.left, 0);
    return std::min(std::max(bounds.width, textWidth), room);
}

}  // namespace form
