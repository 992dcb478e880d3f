// SPDX-License-Identifier: MIT
// Keeps the Qt window on the screen by the rule of form/screen_placement.h.
#pragma once

class QWidget;

// Applies form::PlaceOnScreen to the top-level `window` when it is shown, on the screen that
// holds its designed place, once more as soon as the window manager has given it its frame.
void KeepOnScreen(QWidget& window);
