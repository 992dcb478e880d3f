// SPDX-License-Identifier: MIT
// A view of a plot as a picture: the plot's pixels and what the picture layout puts
// around them, as the window paints it and as it is exported to PNG or SVG. The layout and
// the export are the plot library's; this only measures Qt's text, draws and encodes PNG.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "coordinate_reader.h"
#include "picture_export.h"
#include "picture_layout.h"
#include "view_region.h"

class QPainter;

struct TPlotPicture {
    QImage pixels;                    // RGB888, one pixel of the plot area each
    dotplot::PictureContent content;  // everything around them
};

// The font of the picture's text, on screen and in a PNG: the one the SVG names first.
QFont PictureFont();

// Measures text in PictureFont, as the painter will draw it.
class TQtTextMeasure final : public dotplot::TextMeasure {
  public:
    TQtTextMeasure();
    [[nodiscard]] double Width(std::string_view utf8) const override;
    [[nodiscard]] double Ascent() const override;
    [[nodiscard]] double Descent() const override;

  private:
    QFont font_;
};

// The part of `shown` (the plot's cells, filtered or not) in `region`, `plot_size` pixels
// large; `base` gives the titles, residues and whether the legend shows.
TPlotPicture MakePicture(const dotplot::DotPlot& plot, const dotplot::CellStore& shown,
                         const dotplot::ViewRegion& region, QSize plot_size,
                         dotplot::PictureContent base = {});

// A picture of the plot library in Qt's form.
TPlotPicture PictureOf(dotplot::PlotPicture made);

// The picture's layout in Qt's measure.
dotplot::PictureLayout LayoutOf(const TPlotPicture& picture);
// The whole picture's size.
QSize PictureSize(const TPlotPicture& picture);

// Paints the picture, laid out as `layout`, with its top-left corner at `origin`.
void PaintPicture(QPainter& painter, QPoint origin, const TPlotPicture& picture,
                  const dotplot::PictureLayout& layout);
// Everything of the picture but the plot's pixels: the frame, ticks, swatches and texts.
void PaintAroundThePlot(QPainter& painter, const dotplot::PictureLayout& layout);
// The whole picture painted into an image of its own size, as exports and the clipboard take it.
QImage RenderPicture(const TPlotPicture& picture);

// What an export needs of Qt: its text measured and drawn by QPainter, PNG by QImageWriter.
class TQtPictureToolkit final : public dotplot::PictureToolkit {
  public:
    [[nodiscard]] const dotplot::TextMeasure& Measure() const override { return measure_; }
    [[nodiscard]] std::optional<dotplot::RgbImage> Draw(
        const dotplot::PictureLayout& layout, const dotplot::RgbPixels& plot_pixels) const override;
    [[nodiscard]] std::string EncodePng(const dotplot::RgbPixels& pixels) const override;

  private:
    TQtTextMeasure measure_;
};

// The plot's pixels of a picture (RGB888), not copied.
dotplot::RgbPixels RgbPixelsOf(const QImage& pixels);

// Writes the picture as PNG or SVG, by the name's extension, unless the name is one of the
// `inputs` it is made of. Returns what went wrong, or an empty string; on failure no file of
// that name is left behind and what the name stood for is untouched.
QString WritePicture(const std::filesystem::path& file_name, const TPlotPicture& picture,
                     const dotplot::PlotSource& inputs);
