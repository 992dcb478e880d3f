// SPDX-License-Identifier: MIT
#include "PlotPicture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "picture_file.h"
#include "svg_picture.h"

namespace {

QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

int Floor(double value) { return static_cast<int>(std::floor(value)); }

}  // namespace

QFont PictureFont() {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(dotplot::ExportFontMeasure::kPixelSize));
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
    const auto width = static_cast<std::uint32_t>(std::max(plot_size.width(), 1));
    const auto height = static_cast<std::uint32_t>(std::max(plot_size.height(), 1));
    dotplot::PlotPicture made =
        dotplot::MakePlotPicture(plot, shown, region, width, height, std::move(base));
    TPlotPicture picture;
    picture.pixels =
        QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Grayscale8);
    for (std::uint32_t row = 0; row < height; ++row)
        std::copy_n(made.greys.data() + std::size_t{row} * width, width,
                    picture.pixels.scanLine(static_cast<int>(row)));
    picture.content = std::move(made.content);
    return picture;
}

dotplot::PictureLayout LayoutOf(const TPlotPicture& picture) {
    return dotplot::LayOutPicture(picture.content, TQtTextMeasure());
}

QSize PictureSize(const TPlotPicture& picture) {
    const dotplot::PictureLayout layout = LayoutOf(picture);
    return {static_cast<int>(layout.width), static_cast<int>(layout.height)};
}

void PaintPicture(QPainter& painter, QPoint origin, const TPlotPicture& picture,
                  const dotplot::PictureLayout& layout) {
    painter.save();
    painter.translate(origin);
    painter.fillRect(QRect(0, 0, static_cast<int>(layout.width), static_cast<int>(layout.height)),
                     Qt::white);
    painter.drawImage(QPoint(Floor(layout.plot.x), Floor(layout.plot.y)), picture.pixels);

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
        painter.setBrush(QColor(swatch.grey, swatch.grey, swatch.grey));
        painter.drawRect(outline(swatch.rect));
    }
    painter.setBrush(Qt::NoBrush);

    painter.setFont(PictureFont());
    const QFontMetricsF metrics(painter.font());
    for (const dotplot::PictureText& text : layout.texts) {
        const QString string = QString::fromStdString(text.text);
        const double width = metrics.horizontalAdvance(string);
        const double start = text.align == dotplot::TextAlign::Start    ? 0
                             : text.align == dotplot::TextAlign::Middle ? -width / 2
                                                                        : -width;
        if (text.upright) {
            painter.drawText(QPointF(text.x + start, text.y), string);
        } else {
            painter.save();
            painter.translate(text.x, text.y);
            painter.rotate(-90);
            painter.drawText(QPointF(start, 0), string);
            painter.restore();
        }
    }
    painter.restore();
}

bool IsPictureFileName(const QString& file_name) {
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("svg");
}

QImage RenderPicture(const TPlotPicture& picture) {
    const dotplot::PictureLayout layout = LayoutOf(picture);
    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.height),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPicture(painter, QPoint(0, 0), picture, layout);
    painter.end();
    return image;
}

QString WritePicture(const QString& file_name, const TPlotPicture& picture) {
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("png")) {
        bytes = PngOf(RenderPicture(picture).convertToFormat(QImage::Format_Grayscale8));
    } else if (suffix == QLatin1String("svg")) {
        const QByteArray png = PngOf(picture.pixels);
        // The viewer's own font draws the text, so the layout takes the widths of the font
        // the document names rather than those of whatever font Qt has here.
        const dotplot::PictureLayout layout =
            dotplot::LayOutPicture(picture.content, dotplot::SvgTextMeasure());
        bytes = QByteArray::fromStdString(dotplot::SvgDocument(
            layout, std::string_view(png.constData(), static_cast<std::size_t>(png.size()))));
    } else {
        return QObject::tr("%1: the picture's name must end in .png or .svg.").arg(file_name);
    }
    if (bytes.isEmpty()) return QObject::tr("%1: the picture could not be made.").arg(file_name);
    const std::string failure = dotplot::WritePictureFile(
        QFile::encodeName(file_name).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QFile::decodeName(QByteArray::fromStdString(failure));
}

QSize ExportPlotSize(const dotplot::DotPlot& plot, int longer_side) {
    const double width = std::max<double>(plot.cells.width(), 1);
    const double height = std::max<double>(plot.cells.height(), 1);
    const double longer = std::max(width, height);
    return {std::max(1, static_cast<int>(std::lround(longer_side * width / longer))),
            std::max(1, static_cast<int>(std::lround(longer_side * height / longer)))};
}
