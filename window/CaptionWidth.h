// SPDX-License-Identifier: MIT
// Message boxes wide enough for their caption. Qt sizes a box by its text and buttons only,
// and a window manager cuts a caption that does not fit the title bar ("Vex…on").
#pragma once

#include <QString>

class QMessageBox;

// The narrowest box width at which a title bar shows `caption` in full: the caption in the
// title bar's font, set bold as most window managers do, with padding and room for the
// frame's icon and up to three buttons.
int CaptionFittingWidth(const QString& caption);

// Makes `box` at least CaptionFittingWidth of its caption wide. Call it once the caption is
// set and before the box is shown.
void FitToCaption(QMessageBox& box);
