// SPDX-License-Identifier: MIT
#include "PlotPicture.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "PlotFiles.h"

namespace {

// Encodes the image as PNG into memory through a QBuffer, with no file involved.
QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Rounds down rather than toward zero, so a coordinate of -0.5 becomes -1 and not 0.
int Floor(double value) { return static_cast<int>(std::floor(value)); }

// Pixels held elsewhere as an image, not copied: it must not outlive them.
QImage ImageOf(const dotplot::RgbPixels& pixels) {
    // Format_RGB888 takes three bytes per pixel, and the explicit stride allows padded rows; a
    // width of 10 needs at least 30 bytes per row.
    return QImage(pixels.data, static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                  static_cast<qsizetype>(pixels.stride), QImage::Format_RGB888);
}

// Grey pixels as an image of one channel, copied by hand rather than through
// QImage::convertToFormat, which may wait for ever on Qt's thread pool (see Draw).
QImage GreyImageOf(const dotplot::RgbPixels& pixels) {
    QImage grey(static_cast<int>(pixels.width), static_cast<int>(pixels.height),
                QImage::Format_Grayscale8);
    // If the allocation fails, for example for a huge picture, the null image is passed on as it
    // is.
    if (grey.isNull()) return grey;
    for (std::uint32_t row = 0; row < pixels.height; ++row) {
        const std::uint8_t* const in = pixels.Row(row);
        std::uint8_t* const out = grey.scanLine(static_cast<int>(row));
        for (std::uint32_t column = 0; column < pixels.width; ++column)
            out[column] = in[std::size_t{column} * 3];
    }
    return grey;
}

}  // namespace

QFont PictureFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Using a pixel size rather than a point size keeps the text the same size on any screen and
    // matches ExportFontMeasure's measure.
    font.setPixelSize(static_cast<int>(dotplot::ExportFontMeasure::kPixelSize));
    // Grey edges only, so the text of a picture without colour stays grey (AllGrey).
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

TQtTextMeasure::TQtTextMeasure() : font_(PictureFont()) {}

double TQtTextMeasure::Width(std::string_view utf8) const {
    return QFontMetricsF(font_).horizontalAdvance(
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

double TQtTextMeasure::Ascent() const { return QFontMetricsF(font_).ascent(); }

double TQtTextMeasure::Descent() const { return QFontMetricsF(font_).descent(); }

TPlotPicture MakePicture(const dotplot::DotPlot& plot, const dotplot::CellStore& shown,
                         const dotplot::ViewRegion& region, QSize plot_size,
                         dotplot::PictureContent base) {
    // A zero or negative widget size is raised to 1, so the plot library never gets an empty plot
    // area.
    const auto width = static_cast<std::uint32_t>(std::max(plot_size.width(), 1));
    const auto height = static_cast<std::uint32_t>(std::max(plot_size.height(), 1));
    return PictureOf(dotplot::MakePlotPicture(plot, shown, region, width, height, std::move(base)));
}

TPlotPicture PictureOf(dotplot::PlotPicture made) {
    const auto width = made.content.plot_width;
    const auto height = made.content.plot_height;
    TPlotPicture picture;
    picture.pixels =
        QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    const dotplot::RgbPixels made_pixels = dotplot::PlotPixels(made);
    // The copy goes row by row because each QImage line is padded to four bytes: a width of 5
    // gives 15 bytes of pixels in a 16-byte line, so one block copy would shift every later row.
    for (std::uint32_t row = 0; row < height; ++row)
        std::copy_n(made_pixels.Row(row), std::size_t{width} * 3,
                    picture.pixels.scanLine(static_cast<int>(row)));
    picture.content = std::move(made.content);
    return picture;
}

dotplot::PictureLayout LayoutOf(const TPlotPicture& picture) {
    // As the export lays it out, so that the view, the clipboard, a PNG and an SVG agree.
    const TQtTextMeasure measure;
    return dotplot::LayOutPicture(picture.content, dotplot::PictureMeasure(measure));
}

QSize PictureSize(const TPlotPicture& picture) {
    // Each call lays the picture out anew.
    const dotplot::PictureLayout layout = LayoutOf(picture);
    return {static_cast<int>(layout.width), static_cast<int>(layout.height)};
}

void PaintPicture(QPainter& painter, QPoint origin, const TPlotPicture& picture,
                  const dotplot::PictureLayout& layout) {
    // save and restore leave the caller's painter as they found it, and the translation makes
    // every layout coordinate relative to the picture's corner.
    painter.save();
    painter.translate(origin);
    painter.fillRect(QRect(0, 0, static_cast<int>(layout.width), static_cast<int>(layout.height)),
                     Qt::white);
    // The plot's pixels go at the layout's plot corner, rounded down to whole pixels.
    painter.drawImage(QPoint(Floor(layout.plot.x), Floor(layout.plot.y)), picture.pixels);
    PaintAroundThePlot(painter, layout);
    painter.restore();
}

void PaintAroundThePlot(QPainter& painter, const dotplot::PictureLayout& layout) {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // An aliased outline of a w x h rectangle covers w + 1 by h + 1 pixels.
    const auto outline = [](const dotplot::PictureRect& rect) {
        return QRect(Floor(rect.x), Floor(rect.y), static_cast<int>(rect.width) - 1,
                     static_cast<int>(rect.height) - 1);
    };
    painter.drawRect(outline(layout.frame));
    for (const dotplot::PictureLine& line : layout.lines)
        painter.drawLine(Floor(line.x1), Floor(line.y1), Floor(line.x2), Floor(line.y2));
    for (const dotplot::PictureSwatch& swatch : layout.swatches) {
        // Each swatch is filled with its own colour inside the black outline, and the brush is
        // cleared again afterwards.
        painter.setBrush(QColor(swatch.colour.red, swatch.colour.green, swatch.colour.blue));
        painter.drawRect(outline(swatch.rect));
    }
    painter.setBrush(Qt::NoBrush);

    painter.setFont(PictureFont());
    const QFontMetricsF metrics(painter.font());
    for (const dotplot::PictureText& text : layout.texts) {
        const QString string = QString::fromStdString(text.text);
        const double width = metrics.horizontalAdvance(string);
        // A text 40 pixels wide starts at 0 for Start, at -20 for Middle so that it is centred on
        // x, and at -40 for End so that it ends at x.
        const double start = text.align == dotplot::TextAlign::Start    ? 0
                             : text.align == dotplot::TextAlign::Middle ? -width / 2
                                                                        : -width;
        if (text.upright) {
            // drawText places the text's baseline at y.
            painter.drawText(QPointF(text.x + start, text.y), string);
        } else {
            painter.save();
            painter.translate(text.x, text.y);
            // A turn of -90 degrees makes the text read upward, and the alignment offset then runs
            // along the text, which is vertical on the page.
            painter.rotate(-90);
            painter.drawText(QPointF(start, 0), string);
            painter.restore();
        }
    }
    painter.restore();
}

QImage RenderPicture(const TPlotPicture& picture) {
    const dotplot::PictureLayout layout = LayoutOf(picture);
    // RGB32 has no transparency, and the white fill in PaintPicture covers the memory the image
    // starts with.
    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.height),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPicture(painter, QPoint(0, 0), picture, layout);
    // The painter is ended before the image is returned, so the painting is complete.
    painter.end();
    return image;
}

dotplot::RgbPixels RgbPixelsOf(const QImage& pixels) {
    // Points into the image's own bytes; the stride is bytesPerLine because its rows are padded.
    return {pixels.constBits(), static_cast<std::uint32_t>(pixels.width()),
            static_cast<std::uint32_t>(pixels.height()),
            static_cast<std::size_t>(pixels.bytesPerLine())};
}

std::optional<dotplot::RgbImage> TQtPictureToolkit::Draw(
    const dotplot::PictureLayout& layout, const dotplot::RgbPixels& plot_pixels) const {
    // The plot's pixels go in, and the picture comes out, by hand rather than through
    // QPainter::drawImage and QImage::convertToFormat: Qt converts a large image's formats on
    // its thread pool and waits for it, for ever where no thread can be started (too little
    // address space for a stack, or a limit on processes), and nothing tells it so.
    QImage drawn(static_cast<int>(layout.width), static_cast<int>(layout.height),
                 QImage::Format_RGB32);
    // If the picture is too large to allocate, nothing is drawn and the export gets no image.
    if (drawn.isNull()) return std::nullopt;
    drawn.fill(Qt::white);
    const int left = Floor(layout.plot.x);
    const int top = Floor(layout.plot.y);
    // The copy is clipped to the picture; with a layout 500 wide, the plot at x 60 and plot pixels
    // 480 wide, only 440 columns are copied.
    const int columns = std::min(static_cast<int>(plot_pixels.width), drawn.width() - left);
    const int rows = std::min(static_cast<int>(plot_pixels.height), drawn.height() - top);
    for (int row = 0; row < rows; ++row) {
        const std::uint8_t* const in = plot_pixels.Row(static_cast<std::uint32_t>(row));
        // Each RGB32 pixel is one 32-bit QRgb, so the line is addressed as QRgb values starting at
        // the plot's left edge.
        auto* const line = reinterpret_cast<QRgb*>(drawn.scanLine(top + row)) + left;
        for (int column = 0; column < columns; ++column) {
            const std::uint8_t* const pixel = in + static_cast<std::size_t>(column) * 3;
            line[column] = qRgb(pixel[0], pixel[1], pixel[2]);
        }
    }
    {
        // The painter lives only in this block, so its drawing is finished before the pixels are
        // read back below.
        QPainter painter(&drawn);
        PaintAroundThePlot(painter, layout);
    }
    dotplot::RgbImage image;
    image.width = static_cast<std::uint32_t>(drawn.width());
    image.height = static_cast<std::uint32_t>(drawn.height());
    // One Rgb for each pixel, packed row after row with no padding, unlike QImage's lines.
    image.pixels.resize(std::size_t{image.width} * image.height);
    for (std::uint32_t row = 0; row < image.height; ++row) {
        const auto* const line =
            reinterpret_cast<const QRgb*>(drawn.constScanLine(static_cast<int>(row)));
        dotplot::Rgb* const out = image.pixels.data() + std::size_t{row} * image.width;
        for (std::uint32_t column = 0; column < image.width; ++column)
            out[column] = {static_cast<std::uint8_t>(qRed(line[column])),
                           static_cast<std::uint8_t>(qGreen(line[column])),
                           static_cast<std::uint8_t>(qBlue(line[column]))};
    }
    return image;
}

std::string TQtPictureToolkit::EncodePng(const dotplot::RgbPixels& pixels) const {
    const QByteArray bytes =
        PngOf(dotplot::AllGrey(pixels) ? GreyImageOf(pixels) : ImageOf(pixels));
    return bytes.toStdString();
}

QString WritePicture(const std::filesystem::path& file_name, const TPlotPicture& picture,
                     const dotplot::PlotSource& inputs) {
    // The library's message is UTF-8 and is shown as a QString; an empty string means the write
    // succeeded.
    return QtText(dotplot::WritePicture(file_name, picture.content, RgbPixelsOf(picture.pixels),
                                        TQtPictureToolkit(), inputs));
}
