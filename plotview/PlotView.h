// SPDX-License-Identifier: MIT
// The dot plot on screen: chain 1 along the top from left to right, chain 2 down the left
// side, each pixel shaded by the cells it covers. The wheel zooms around the pointer,
// dragging or the arrow keys pan, Fit shows the whole plot again; part of the plot always
// stays in view. Only the visible part is drawn, from the cells, at screen resolution; a
// crosshair follows the pointer over the plot.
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
#include "plot_view_state.h"
#include "view_navigation.h"
#include "view_region.h"

class TPlotView : public QWidget {
    Q_OBJECT

  public:
    static constexpr double kLargestPixelsPerCell = dotplot::kLargestPixelsPerCell;
    static constexpr double kWheelStepFactor = dotplot::kZoomStepFactor;

    explicit TPlotView(QWidget* parent = nullptr);
    ~TPlotView() override;

    // Shows `plot` whole, all its cells; null shows nothing.
    void SetPlot(std::shared_ptr<const dotplot::DotPlot> plot);
    [[nodiscard]] const dotplot::DotPlot* Plot() const { return state_.Plot(); }
    [[nodiscard]] const std::shared_ptr<const dotplot::DotPlot>& SharedPlot() const {
        return state_.SharedPlot();
    }
    // All the view shows, as the window's controller reads it.
    [[nodiscard]] const dotplot::PlotViewState& State() const { return state_; }

    // Shows `cells`, the plot's cells on diagonal runs of at least `minimum_run`.
    void SetShownCells(std::uint32_t minimum_run, std::shared_ptr<const dotplot::CellStore> cells);
    // Shows a plot whose content is runs; `keep_region` keeps the part in view, as when only
    // the minimum run of the same sequences changed.
    void SetRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                    std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region);
    // Shows other runs of the plot shown.
    void SetRuns(std::shared_ptr<const dotplot::RunPlot> runs);
    [[nodiscard]] const dotplot::RunPlot* Runs() const { return state_.Runs(); }
    // The cells shown and the minimum run they are for; null without a plot.
    [[nodiscard]] const dotplot::CellStore* ShownCells() const { return state_.ShownCells(); }
    [[nodiscard]] std::uint32_t MinimumRun() const { return state_.MinimumRun(); }

    // The axis titles and residues, and whether the legend shows.
    void SetNames(const QString& horizontal_title, const QString& vertical_title,
                  const QString& horizontal_residues = {}, const QString& vertical_residues = {});
    // The sequences along the two axes, where known: they name the axes, show their residues
    // when zoomed in and at the pointer. Null or without sequences: "chain 1" and "chain 2".
    void SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences);
    [[nodiscard]] const std::optional<dotplot::Sequence>& Sequence1() const;
    [[nodiscard]] const std::optional<dotplot::Sequence>& Sequence2() const;
    void SetLegendShown(bool shown);
    [[nodiscard]] bool LegendShown() const { return state_.LegendShown(); }
    void SetAnnotationsShown(bool shown);
    [[nodiscard]] bool AnnotationsShown() const { return state_.AnnotationsShown(); }

    void Fit();
    void ZoomIn();
    void ZoomOut();
    // Centres on positions p1 and/or p2 (from 1) at a readable zoom.
    void GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2);
    [[nodiscard]] const dotplot::ViewRegion& Region() const { return state_.Region(); }
    // Where the plot's pixels are, in widget coordinates.
    [[nodiscard]] QRect PlotArea() const;

    // The stored cell under a widget point, if the point is on the plot.
    [[nodiscard]] std::optional<QPoint> CellAt(QPoint position) const;
    // The stored cell under the pointer, if it is over the plot.
    [[nodiscard]] std::optional<QPoint> PointerCell() const;
    // What the status bar says about the cell under a widget point; empty off the plot.
    [[nodiscard]] QString DescribePoint(QPoint position) const;

    // What the view shows now, as a picture to export.
    [[nodiscard]] TPlotPicture CurrentPicture();

  signals:
    // The description of the cell under the pointer changed (empty: not over the plot).
    void PointerCellChanged(const QString& description);
    // The region shown changed.
    void RegionChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    // Draws the picture anew where the state says it changed.
    void Redraw(bool redraw);
    // After the user moved the region shown: drawn anew, the pointer's cell and the region
    // reported.
    void RegionMoved(bool moved);
    void ReportPointer();

    dotplot::PlotViewState state_;
    std::optional<QPoint> drag_from_;

    // The picture last drawn and what it was drawn for.
    std::optional<TPlotPicture> picture_;
    bool picture_stale_ = true;
};
