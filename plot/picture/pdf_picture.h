// SPDX-License-Identifier: MIT
// An exported picture as a one-page PDF file, written without any toolkit: the plot's pixels
// as a grey image, everything else of the picture's layout (frame, ticks, swatches, texts) as
// vector lines, boxes and text in Helvetica, one of the 14 fonts every PDF reader has, so the
// text stays sharp at any zoom and can be selected and searched. A pixel of the layout is a
// pixel at 96 per inch (0.75 point), as an SVG's; rendered at 96 dots per inch the page has
// the PNG's size and every line and text its place.
//
// Text is written in the WinAnsiEncoding (Latin-1 and a few signs such as '–', '…', '€'). A
// character outside it (a Greek letter in a protein's name, say) has no glyph in the standard
// fonts: it is drawn as '?', and the text's words as copied or searched keep the character
// (/ActualText). UnencodableCharacters tells which, so the user can be told.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_export.h"
#include "picture_layout.h"

namespace dotplot {

// The plot's pixels as the PDF draws them: an image and where it goes in the picture. The
// plot area clips it; where the image does not cover the whole plot area, the area shows
// `background`.
struct PdfPlotImage {
    RgbImage pixels;
    PictureRect place;
    std::uint8_t background = kOutsideGrey;
};

// The image for a view `view_pixels` (content.plot_width x content.plot_height, placed at
// `plot`): where the view shows each cell as a pixel or more, one pixel a stored cell of the
// cells in view, scaled up, so the cells stay crisp at any zoom and the file small; else the
// view's pixels as they stand.
[[nodiscard]] PdfPlotImage PdfImageOf(const PictureContent& content, const PictureRect& plot,
                                      const RgbPixels& view_pixels);

// Whether the image is compressed (FlateDecode through zlib); a build without zlib writes it
// uncompressed, which every reader takes as well.
[[nodiscard]] bool PdfCompresses();

// The bytes of the PDF file of `layout` with `image` in its plot area. `compress` false
// writes the image uncompressed even where zlib is at hand.
[[nodiscard]] std::string PdfDocument(const PictureLayout& layout, const PdfPlotImage& image,
                                      bool compress = true);

// The characters of the layout's texts that the PDF draws as '?' since its font's encoding
// lacks them, each once, in the order they first appear, as UTF-8.
[[nodiscard]] std::vector<std::string> UnencodableCharacters(const PictureLayout& layout);

}  // namespace dotplot
