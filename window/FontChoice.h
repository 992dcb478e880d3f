// SPDX-License-Identifier: MIT
// The face the window's texts are drawn in. The fixed layout was drawn for an 11-pixel face
// with the widths of Arial; several free faces share them, and whichever the machine has
// shows every text in full.
#pragma once

#include <QFont>
#include <QStringList>

// The faces with Arial's widths, best first.
const QStringList& WindowFontFaces();

// The face Qt draws `font` in, without the foundry Qt adds where several offer it.
QString ResolvedFace(const QFont& font);

// The first of `faces` that the machine really has, at the layout's pixel size. Qt would
// quietly draw a missing face in another one, so each is checked against the face Qt
// resolves it to. Without any of them, the default sans-serif face at that size: the
// window still opens, though a text may then be cut.
QFont ChooseWindowFont(const QStringList& faces = WindowFontFaces());
