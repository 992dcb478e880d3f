// SPDX-License-Identifier: MIT
// An exported picture as SVG: the plot's pixels as an embedded PNG image, exactly as shown,
// with everything else of the picture's layout as vector lines, boxes and text. Every
// number is written the same whatever the locale.
#pragma once

#include <string>
#include <string_view>

#include "picture_layout.h"

namespace dotplot {

// The measure to lay an SVG out with: the widths of the face it names first, with room for
// DejaVu Sans, 15% wider, which viewers without that face (Qt's among them) fall back to.
[[nodiscard]] inline ExportFontMeasure SvgTextMeasure() { return ExportFontMeasure(1.16); }

// `png`: the plot's pixels, layout.plot's size, as a PNG file.
[[nodiscard]] std::string SvgDocument(const PictureLayout& layout, std::string_view png);

[[nodiscard]] std::string Base64(std::string_view bytes);

}  // namespace dotplot
