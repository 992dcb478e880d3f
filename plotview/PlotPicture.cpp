// SPDX-License-Identifier: MIT
#include "PlotPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "raster.h"
#include "svg_picture.h"

namespace {

using dotplot::PictureLayout;

constexpr uchar kOutsideGrey = 228;

PictureLayout LayoutOf(const TPlotPicture& picture) {
    PictureLayout layout;
    layout.plot_width = static_cast<std::uint32_t>(picture.pixels.width());
    layout.plot_height = static_cast<std::uint32_t>(picture.pixels.height());
    return layout;
}

QByteArray PngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

}  // namespace

TPlotPicture MakePicture(const dotplot::DotPlot& plot, const dotplot::CellStore& shown,
                         const dotplot::ViewRegion& region, QSize plot_size) {
    TPlotPicture picture;
    const auto width = static_cast<std::uint32_t>(std::max(plot_size.width(), 1));
    const auto height = static_cast<std::uint32_t>(std::max(plot_size.height(), 1));
    const std::vector<std::uint8_t> greys =
        dotplot::ShadeCounts(dotplot::CountCells(shown, region, width, height));
    picture.pixels =
        QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_Grayscale8);
    for (std::uint32_t row = 0; row < height; ++row)
        std::copy_n(greys.data() + std::size_t{row} * width, width,
                    picture.pixels.scanLine(static_cast<int>(row)));
    // Pixels whose middle lies beyond the plot's edges are tinted, so the plot's extent shows
    // where it does not fill the view.
    const auto inside = [&region](std::uint32_t pixel, double origin, std::uint32_t cells) {
        const double at = origin + (pixel + 0.5) * region.cells_per_pixel;
        return at >= 0 && at < std::max<std::uint32_t>(cells, 1);
    };
    std::vector<bool> column_inside(width);
    for (std::uint32_t column = 0; column < width; ++column)
        column_inside[column] = inside(column, region.left, plot.cells.width());
    for (std::uint32_t row = 0; row < height; ++row) {
        uchar* const line = picture.pixels.scanLine(static_cast<int>(row));
        const bool row_inside = inside(row, region.top, plot.cells.height());
        for (std::uint32_t column = 0; column < width; ++column)
            if (!row_inside || !column_inside[column]) line[column] = kOutsideGrey;
    }
    picture.horizontal_ticks =
        dotplot::AxisTicks(region.left, region.cells_per_pixel, width, plot.scale, plot.length1,
                           PictureLayout::kTickSpacing);
    picture.vertical_ticks =
        dotplot::AxisTicks(region.top, region.cells_per_pixel, height, plot.scale, plot.length2,
                           PictureLayout::kTickSpacing / 2);
    return picture;
}

void SetAxisTitles(TPlotPicture& picture, const std::optional<dotplot::Sequence>& sequence1,
                   const std::optional<dotplot::Sequence>& sequence2) {
    picture.horizontal_title = QString::fromStdString(dotplot::AxisTitle(sequence1, 1));
    picture.vertical_title = QString::fromStdString(dotplot::AxisTitle(sequence2, 2));
}

QSize PictureSize(const TPlotPicture& picture) {
    const PictureLayout layout = LayoutOf(picture);
    return {static_cast<int>(layout.width()), static_cast<int>(layout.height())};
}

QPoint PlotAreaOffset() {
    return {static_cast<int>(PictureLayout::kLeftMargin),
            static_cast<int>(PictureLayout::kTopMargin)};
}

void PaintPicture(QPainter& painter, QPoint origin, const TPlotPicture& picture) {
    painter.save();
    const QSize size = PictureSize(picture);
    painter.fillRect(QRect(origin, size), Qt::white);
    const QPoint plot_origin = origin + PlotAreaOffset();
    const int plot_width = picture.pixels.width();
    const int plot_height = picture.pixels.height();
    painter.drawImage(plot_origin, picture.pixels);

    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRect(plot_origin - QPoint(1, 1), QSize(plot_width + 1, plot_height + 1)));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const int tick = static_cast<int>(PictureLayout::kTickLength);
    for (const dotplot::AxisTick& mark : picture.horizontal_ticks) {
        const int x = plot_origin.x() + static_cast<int>(std::floor(mark.offset));
        painter.drawLine(x, plot_origin.y() - 1, x, plot_origin.y() - 1 - tick);
        painter.drawText(QRect(x - 50, plot_origin.y() - tick - 18, 100, 14),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(mark.position));
    }
    for (const dotplot::AxisTick& mark : picture.vertical_ticks) {
        const int y = plot_origin.y() + static_cast<int>(std::floor(mark.offset));
        painter.drawLine(plot_origin.x() - 1, y, plot_origin.x() - 1 - tick, y);
        painter.drawText(QRect(origin.x(), y - 7, plot_origin.x() - origin.x() - tick - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(mark.position));
    }
    painter.drawText(QRect(plot_origin.x(), origin.y() + 2, plot_width, 14), Qt::AlignHCenter,
                     picture.horizontal_title);
    painter.translate(origin.x() + 8, plot_origin.y() + plot_height / 2);
    painter.rotate(-90);
    painter.drawText(QRect(-plot_height / 2, -6, plot_height, 14), Qt::AlignHCenter,
                     picture.vertical_title);
    painter.restore();
}

bool IsPictureFileName(const QString& file_name) {
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("svg");
}

QString WritePicture(const QString& file_name, const TPlotPicture& picture) {
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    QByteArray bytes;
    if (suffix == QLatin1String("png")) {
        QImage image(PictureSize(picture), QImage::Format_RGB32);
        QPainter painter(&image);
        PaintPicture(painter, QPoint(0, 0), picture);
        painter.end();
        bytes = PngOf(image.convertToFormat(QImage::Format_Grayscale8));
    } else if (suffix == QLatin1String("svg")) {
        const QByteArray png = PngOf(picture.pixels);
        dotplot::SvgPicture svg;
        svg.layout = LayoutOf(picture);
        svg.png = std::string_view(png.constData(), static_cast<std::size_t>(png.size()));
        svg.horizontal_ticks = picture.horizontal_ticks;
        svg.vertical_ticks = picture.vertical_ticks;
        svg.horizontal_title = picture.horizontal_title.toStdString();
        svg.vertical_title = picture.vertical_title.toStdString();
        bytes = QByteArray::fromStdString(dotplot::SvgDocument(svg));
    } else {
        return QObject::tr("%1: the picture's name must end in .png or .svg.").arg(file_name);
    }
    if (bytes.isEmpty()) return QObject::tr("%1: the picture could not be made.").arg(file_name);
    // Written aside and renamed at the end, so a failure leaves no half-written picture.
    QSaveFile file(file_name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QObject::tr("%1: cannot be written: %2.").arg(file_name, file.errorString());
    return {};
}

QSize ExportPlotSize(const dotplot::DotPlot& plot, int longer_side) {
    const double width = std::max<double>(plot.cells.width(), 1);
    const double height = std::max<double>(plot.cells.height(), 1);
    const double longer = std::max(width, height);
    return {std::max(1, static_cast<int>(std::lround(longer_side * width / longer))),
            std::max(1, static_cast<int>(std::lround(longer_side * height / longer)))};
}
