// SPDX-License-Identifier: MIT
// The dot plot on screen: chain 1 along the top from left to right, chain 2 down the left
// side, each pixel shaded by the cells it covers. The wheel zooms around the pointer,
// dragging pans, Fit shows the whole plot again; only the visible part is drawn, from the
// cells, at screen resolution.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "PlotPicture.h"
#include "coordinate_reader.h"
#include "plot_source.h"
#include "run_filter.h"
#include "view_region.h"

class TPlotView : public QWidget {
    Q_OBJECT

  public:
    // The closest a view zooms in: this many pixels a cell.
    static constexpr double kLargestPixelsPerCell = 40;
    static constexpr double kWheelStepFactor = 1.25;

    explicit TPlotView(QWidget* parent = nullptr);
    ~TPlotView() override;

    // Shows `plot` whole; null shows nothing.
    void SetPlot(std::shared_ptr<const dotplot::DotPlot> plot);
    [[nodiscard]] const dotplot::DotPlot* Plot() const { return plot_.get(); }

    // The sequences along the two axes, where known (null: not known); they name the axes
    // and the residues at the pointer.
    void SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences);
    [[nodiscard]] const std::optional<dotplot::Sequence>& Sequence1() const;
    [[nodiscard]] const std::optional<dotplot::Sequence>& Sequence2() const;

    // Shows only the cells on diagonal runs of at least `minimum_run` cells.
    void SetMinimumRun(std::uint32_t minimum_run);
    // The cells shown at the current minimum run; null without a plot.
    [[nodiscard]] const dotplot::CellStore* ShownCells();

    void Fit();
    [[nodiscard]] const dotplot::ViewRegion& Region() const { return region_; }
    // Where the plot's pixels are, in widget coordinates.
    [[nodiscard]] QRect PlotArea() const;

    // The stored cell under a widget point, if the point is on the plot.
    [[nodiscard]] std::optional<QPoint> CellAt(QPoint position) const;
    // What the status bar says about the cell under a widget point; empty off the plot.
    [[nodiscard]] QString DescribePoint(QPoint position);

    // What the view shows now, as a picture to export.
    [[nodiscard]] TPlotPicture CurrentPicture();

  signals:
    // The description of the cell under the pointer changed (empty: not over the plot).
    void PointerCellChanged(const QString& description);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    void SetRegion(const dotplot::ViewRegion& region);
    void ReportPointer(QPoint position);

    std::shared_ptr<const dotplot::DotPlot> plot_;
    std::shared_ptr<const dotplot::LoadedPlot> sequences_;  // never null
    std::unique_ptr<dotplot::RunFilterCache> filters_;
    std::uint32_t minimum_run_ = 1;
    dotplot::ViewRegion region_;
    bool fitted_ = true;  // follows the window's size until the user zooms or pans
    std::optional<QPoint> drag_from_;

    // The picture last drawn and what it was drawn for.
    std::optional<TPlotPicture> picture_;
    dotplot::ViewRegion picture_region_;
    QSize picture_size_;
    std::uint32_t picture_minimum_run_ = 0;
};
