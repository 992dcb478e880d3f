// SPDX-License-Identifier: MIT
// A plot's picture drawn with GDI: the pixels the plot library computed for the view,
// put on the device as they are, and around them what the library's layout holds (frame,
// ticks, labels, titles, residues, legend). The window paints it on screen; exports and
// the clipboard have it drawn into memory by the picture toolkit, which also encodes PNG
// through the Windows Imaging Component.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picture_export.h"
#include "picture_layout.h"
#include "win32_handles.h"

// The picture's face at `pixel_height` pixels: Arial, whose widths are those of the
// Liberation Sans the Linux viewer and the SVG name, or Liberation Sans itself where a
// system has that one and no Arial (Wine without Microsoft's fonts).
TFont MakePictureFont(int pixel_height);

// The font height of exported pictures and of the clipboard's: the layout's own 11 pixels.
inline constexpr int kExportFontHeight = static_cast<int>(dotplot::ExportFontMeasure::kPixelSize);

// The picture font's pixel height on a screen of `dpi` dots per inch: the export's at 96 dpi,
// scaled with the screen, so the text keeps its size on a scaled screen.
int PictureFontHeight(int dpi);

// Measures text in a GDI font, as DrawPicture draws it.
class TGdiTextMeasure final : public dotplot::TextMeasure {
  public:
    explicit TGdiTextMeasure(HFONT font);
    ~TGdiTextMeasure() override;
    TGdiTextMeasure(const TGdiTextMeasure&) = delete;
    TGdiTextMeasure& operator=(const TGdiTextMeasure&) = delete;

    [[nodiscard]] double Width(std::string_view utf8) const override;
    [[nodiscard]] double Ascent() const override { return ascent_; }
    [[nodiscard]] double Descent() const override { return descent_; }

  private:
    HDC context_;
    HGDIOBJ previous_;
    double ascent_ = 0;
    double descent_ = 0;
};

// Puts the pixels on `context` with their top-left corner at (left, top), one device pixel
// each.
void DrawPixels(HDC context, int left, int top, const dotplot::RgbPixels& pixels);

// Draws the whole picture, laid out as `layout` in `font`, with its top-left corner at
// (left, top): white ground, the plot's pixels, and everything else of the layout in black.
void DrawPicture(HDC context, int left, int top, const dotplot::PictureLayout& layout,
                 const dotplot::RgbPixels& plot_pixels, HFONT font);

// What the plot library's export needs of Windows: text measured and drawn with GDI in the
// picture's font at `font_height` pixels, the picture drawn into memory, PNG encoded by WIC.
// The thread that draws or encodes must have COM (TComSession).
class TGdiPictureToolkit final : public dotplot::PictureToolkit {
  public:
    explicit TGdiPictureToolkit(int font_height = kExportFontHeight);

    [[nodiscard]] const dotplot::TextMeasure& Measure() const override { return measure_; }
    [[nodiscard]] std::optional<dotplot::RgbImage> Draw(
        const dotplot::PictureLayout& layout, const dotplot::RgbPixels& plot_pixels) const override;
    [[nodiscard]] std::string EncodePng(const dotplot::RgbPixels& pixels) const override;

    [[nodiscard]] HFONT Font() const { return font_.get(); }

  private:
    TFont font_;
    TGdiTextMeasure measure_;
};
