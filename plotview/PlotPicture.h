// SPDX-License-Identifier: MIT
// A view of a plot as a picture: the plot's grey pixels with the axes around them, as the
// window paints it and as it is exported to PNG or SVG.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "coordinate_reader.h"
#include "plot_source.h"
#include "view_region.h"

class QPainter;

struct TPlotPicture {
    QImage pixels;  // grey, one pixel of the plot area each
    std::vector<dotplot::AxisTick> horizontal_ticks;
    std::vector<dotplot::AxisTick> vertical_ticks;
    // What each axis shows: the protein's name and length where known.
    QString horizontal_title = QStringLiteral("chain 1");
    QString vertical_title = QStringLiteral("chain 2");
};

// The axes' titles: the proteins' names and lengths where the sequences are known, otherwise
// "chain 1" and "chain 2".
void SetAxisTitles(TPlotPicture& picture, const std::optional<dotplot::Sequence>& sequence1,
                   const std::optional<dotplot::Sequence>& sequence2);

// The part of `shown` (the plot's cells, filtered or not) in `region`, `plot_size` pixels large.
TPlotPicture MakePicture(const dotplot::DotPlot& plot, const dotplot::CellStore& shown,
                         const dotplot::ViewRegion& region, QSize plot_size);

// The whole picture's size: the plot area with the margins for the axes.
QSize PictureSize(const TPlotPicture& picture);
// Where in the picture the plot area starts.
QPoint PlotAreaOffset();

// Paints the picture with its top-left corner at `origin`.
void PaintPicture(QPainter& painter, QPoint origin, const TPlotPicture& picture);

bool IsPictureFileName(const QString& file_name);  // ends in .png or .svg, any case

// Writes the picture as PNG or SVG, by the name's extension. Returns what went wrong, or an
// empty string; on failure no file of that name is left behind.
QString WritePicture(const QString& file_name, const TPlotPicture& picture);

// The plot area's size for an export whose longer side is `longer_side` pixels.
QSize ExportPlotSize(const dotplot::DotPlot& plot, int longer_side);
