// SPDX-License-Identifier: MIT
// What a window's view of the dot plot is, whatever toolkit shows it: the plot, the cells
// shown and the minimum run they are for, the names along the axes, the region in view and
// whether it still follows the window's size, and where the pointer is. It zooms, pans and
// goes to positions over the shared navigation rules and says which cell is under a point.
// Points are in the view's own pixel coordinates (its client area, top-left 0, 0); where the
// plot area lies in them the front end tells through its text measure and size. Whatever
// changes what the picture shows returns true: the front end then draws it anew.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "coordinate_reader.h"
#include "picture_layout.h"
#include "plot_source.h"
#include "run_plot.h"
#include "view_navigation.h"
#include "view_region.h"

namespace dotplot {

// A point of the view, in pixels from its top-left corner.
struct ViewPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ViewPoint&, const ViewPoint&) = default;
};

// Where the plot's pixels lie in the view, in whole pixels.
struct ViewRect {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    [[nodiscard]] bool Contains(ViewPoint point) const {
        return point.x >= left && point.y >= top && point.x - left < width &&
               point.y - top < height;
    }
};

class PlotViewState {
  public:
    // Where the plot area lies in the view for a picture of `content`: the front end lays it
    // out with its own font for the view's size now.
    using PlotAreaOf = std::function<PictureRect(const PictureContent& content)>;

    explicit PlotViewState(PlotAreaOf plot_area_of);

    // Shows `plot` whole, all its cells; null shows nothing.
    bool SetPlot(std::shared_ptr<const DotPlot> plot);
    [[nodiscard]] const DotPlot* Plot() const { return plot_.get(); }
    [[nodiscard]] const std::shared_ptr<const DotPlot>& SharedPlot() const { return plot_; }
    // Shows a plot whose exact content is runs, drawn from them at every zoom; `plot` holds
    // its lengths. Null shows nothing. `keep_region` keeps the part in view (where the plot is
    // as large as the one shown), as when only the minimum run changed.
    bool SetRunPlot(std::shared_ptr<const DotPlot> plot, std::shared_ptr<const RunPlot> runs,
                    bool keep_region = false);
    // Shows other runs of the same plot (those of a larger minimum run, say).
    bool SetRuns(std::shared_ptr<const RunPlot> runs);
    [[nodiscard]] const RunPlot* Runs() const { return runs_.get(); }
    // Shows `cells`, the plot's cells on diagonal runs of at least `minimum_run`; nothing
    // changes without a plot or cells.
    bool SetShownCells(std::uint32_t minimum_run, std::shared_ptr<const CellStore> cells);
    [[nodiscard]] const CellStore* ShownCells() const { return shown_.get(); }
    [[nodiscard]] std::uint32_t MinimumRun() const { return minimum_run_; }

    // The axis titles and residues (UTF-8).
    bool SetNames(std::string horizontal_title, std::string vertical_title,
                  std::string horizontal_residues, std::string vertical_residues);
    // The sequences along the two axes, where known: they name the axes and give the
    // residues. Null or without sequences: "chain 1" and "chain 2".
    bool SetSequences(std::shared_ptr<const LoadedPlot> sequences);
    [[nodiscard]] const std::optional<Sequence>& Sequence1() const { return sequences_->sequence1; }
    [[nodiscard]] const std::optional<Sequence>& Sequence2() const { return sequences_->sequence2; }
    bool SetLegendShown(bool shown);
    [[nodiscard]] bool LegendShown() const { return base_.show_legend; }
    // Whether the features' tracks show beside the plot (View > Annotations).
    bool SetAnnotationsShown(bool shown);
    [[nodiscard]] bool AnnotationsShown() const { return base_.show_annotations; }

    // The view's size or its font changed: a fitted view fits again, any other keeps its
    // corner. The picture is drawn anew either way.
    bool Relayout();
    // Shows the whole plot and follows the view's size until zoomed or panned.
    bool Fit();
    bool ZoomIn();
    bool ZoomOut();
    // Zoomed by `steps` of the wheel around `at`, which becomes the pointer; anchored at the
    // middle of the pixel there, so the cell named at the pointer stays under it.
    bool ZoomAt(ViewPoint at, double steps);
    // Moved by an arrow key: `columns` and `rows` -1, 0 or 1.
    bool PanByStep(int columns, int rows);
    // Dragged by this many pixels.
    bool DragBy(int dx, int dy);
    // Centres on positions p1 and/or p2 (from 1) at a readable zoom.
    bool GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2);
    [[nodiscard]] const ViewRegion& Region() const { return region_; }
    [[nodiscard]] bool IsFitted() const { return fitted_; }

    // Where the plot's pixels are in the view.
    [[nodiscard]] ViewRect PlotArea() const;
    // What the view's picture composes now.
    [[nodiscard]] PictureContent Content() const;
    // The view's picture, as large as its plot area.
    [[nodiscard]] PlotPicture Picture() const;

    // The stored cell under a point of the view, if the point is on the plot.
    [[nodiscard]] std::optional<StoredCell> CellAt(ViewPoint point) const;
    // Where the pointer is over the view; nothing once it has left.
    void SetPointer(std::optional<ViewPoint> pointer) { pointer_ = pointer; }
    [[nodiscard]] const std::optional<ViewPoint>& Pointer() const { return pointer_; }
    // The pointer, where it is over the plot area with a plot: where a crosshair goes.
    [[nodiscard]] std::optional<ViewPoint> PointerOnPlot() const;
    // The stored cell under the pointer, if it is over the plot.
    [[nodiscard]] std::optional<StoredCell> PointerCell() const;
    // What the status bar says of the cell under a point, or of the feature whose track's
    // bar is there; empty elsewhere.
    [[nodiscard]] std::string DescribeCellAt(ViewPoint point) const;
    [[nodiscard]] std::string DescribePointer() const;

  private:
    bool SetRegion(const ViewRegion& region);
    [[nodiscard]] ViewFrame Frame() const;

    PlotAreaOf plot_area_of_;
    std::shared_ptr<const DotPlot> plot_;
    std::shared_ptr<const CellStore> shown_;
    std::shared_ptr<const RunPlot> runs_;  // where the plot's content is runs
    std::uint32_t minimum_run_ = 1;
    std::shared_ptr<const LoadedPlot> sequences_;  // never null
    PictureContent base_;                          // titles, residues, the legend's switch
    ViewRegion region_;
    bool fitted_ = true;  // follows the view's size until the user zooms or pans
    std::optional<ViewPoint> pointer_;
};

}  // namespace dotplot
