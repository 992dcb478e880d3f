// SPDX-License-Identifier: MIT
// A file-name field shows only part of a long name; its tooltip shows the whole of it.
#pragma once

class QLineEdit;

// Keeps `field`'s tooltip equal to its text from now on, however the text changes. Names are
// shown exactly as they stand, also where they look like markup ("<Quelldatei1>").
void ShowTextAsToolTip(QLineEdit& field);
