// SPDX-License-Identifier: MIT
// The dot plot on screen, a child window of the viewer's: chain 1 along the top from left to
// right, chain 2 down the left side, each pixel shaded by the plot library's raster of the
// cells under it, at screen resolution, only the part in view. The wheel zooms around the
// pointer, dragging or the arrow keys pan, Fit shows the whole plot again; part of the plot
// always stays in view. A crosshair follows the pointer over the plot.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "PictureGdi.h"
#include "coordinate_reader.h"
#include "picture_layout.h"
#include "plot_source.h"
#include "plot_view_state.h"
#include "view_navigation.h"
#include "view_region.h"
#include "window_procedure.h"

class TPlotCanvas {
  public:
    TPlotCanvas(HWND parent, int id, int dpi);
    ~TPlotCanvas();
    TPlotCanvas(const TPlotCanvas&) = delete;
    TPlotCanvas& operator=(const TPlotCanvas&) = delete;

    [[nodiscard]] HWND Handle() const { return handle_; }
    // Draws the picture's text for a screen of `dpi` dots per inch.
    void SetDpi(int dpi);

    // Shows `plot` whole, all its cells; null shows nothing.
    void SetPlot(std::shared_ptr<const dotplot::DotPlot> plot);
    [[nodiscard]] const dotplot::DotPlot* Plot() const { return state_.Plot(); }
    [[nodiscard]] const std::shared_ptr<const dotplot::DotPlot>& SharedPlot() const {
        return state_.SharedPlot();
    }
    // All the canvas shows, as the window's controller reads it.
    [[nodiscard]] const dotplot::PlotViewState& State() const { return state_; }
    // Shows a plot whose content is runs; `keep_region` keeps the part in view, as when only
    // the minimum run of the same sequences changed.
    void SetRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                    std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region);
    // Shows other runs of the plot shown.
    void SetRuns(std::shared_ptr<const dotplot::RunPlot> runs);
    [[nodiscard]] const dotplot::RunPlot* Runs() const { return state_.Runs(); }
    // Shows `cells`, the plot's cells on diagonal runs of at least `minimum_run`.
    void SetShownCells(std::uint32_t minimum_run, std::shared_ptr<const dotplot::CellStore> cells);
    [[nodiscard]] const dotplot::CellStore* ShownCells() const { return state_.ShownCells(); }
    [[nodiscard]] std::uint32_t MinimumRun() const { return state_.MinimumRun(); }

    // The sequences along the two axes, where known: they name the axes and show their
    // residues when zoomed in and at the pointer. Null or without sequences: "chain 1" and
    // "chain 2".
    void SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences);
    [[nodiscard]] const std::optional<dotplot::Sequence>& Sequence1() const;
    [[nodiscard]] const std::optional<dotplot::Sequence>& Sequence2() const;
    void SetLegendShown(bool shown);
    void SetAnnotationsShown(bool shown);
    [[nodiscard]] bool AnnotationsShown() const { return state_.AnnotationsShown(); }
    [[nodiscard]] bool LegendShown() const { return state_.LegendShown(); }

    void Fit();
    void ZoomIn();
    void ZoomOut();
    // Centres on positions p1 and/or p2 (from 1) at a readable zoom.
    void GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2);
    [[nodiscard]] const dotplot::ViewRegion& Region() const { return state_.Region(); }
    [[nodiscard]] bool IsFitted() const { return state_.IsFitted(); }
    // Where the plot's pixels are, in the canvas's client coordinates.
    [[nodiscard]] RECT PlotArea() const;

    // The stored cell under a client point, if the point is on the plot.
    [[nodiscard]] std::optional<dotplot::StoredCell> CellAt(POINT point) const;
    // The stored cell under the pointer, if it is over the plot.
    [[nodiscard]] std::optional<dotplot::StoredCell> PointerCell() const;
    // What the status bar says of the cell under the pointer; empty off the plot.
    [[nodiscard]] std::string DescribePointer() const;

    // What the view shows now, as a picture to export or copy.
    [[nodiscard]] dotplot::PlotPicture CurrentPicture();

    // Called whenever what DescribePointer says may have changed.
    std::function<void()> pointer_changed;

  private:
    friend struct TWindowProcedure<TPlotCanvas>;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Paint();
    // Draws the picture anew where the state says it changed.
    void Redraw(bool redraw);
    // After the user moved the region shown: drawn anew and the pointer's cell reported.
    void RegionMoved(bool moved);
    void Invalidate();
    void ReportPointer();

    HWND handle_ = nullptr;
    std::unique_ptr<TGdiPictureToolkit> screen_;  // the picture's font at the screen's density
    dotplot::PlotViewState state_;
    std::optional<dotplot::PlotPicture> picture_;  // of the view as it is, until stale
    std::optional<POINT> drag_from_;
};
