// SPDX-License-Identifier: MIT
#include "plot_view_state.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "diagonal_run.h"
#include "picture_export.h"
#include "plot/viewer/feature_hover.h"

namespace dotplot {

namespace {

// A side of the plot area as the navigation and the picture take it: at least one pixel, so
// that nothing divides by an empty view.
std::uint32_t AreaSide(int pixels) { return static_cast<std::uint32_t>(std::max(pixels, 1)); }

}  // namespace

// sequences_ starts as an empty LoadedPlot rather than null, so Sequence1 and Sequence2 can
// dereference it without a check.
PlotViewState::PlotViewState(PlotAreaOf plot_area_of)
    : plot_area_of_(std::move(plot_area_of)), sequences_(std::make_shared<const LoadedPlot>()) {}

// Any previous runs are dropped, the minimum run returns to 1 in both the state and the picture's
// content, and the view is fitted to the new plot.
bool PlotViewState::SetPlot(std::shared_ptr<const DotPlot> plot) {
    plot_ = std::move(plot);
    // The aliasing constructor points at the plot's own cells while sharing ownership of the whole
    // plot, so the shown cells keep the plot alive as long as they are held.
    shown_ = plot_ ? std::shared_ptr<const CellStore>(plot_, &plot_->cells) : nullptr;
    runs_.reset();
    minimum_run_ = 1;
    base_.minimum_run = 1;
    return Fit();
}

bool PlotViewState::SetRunPlot(std::shared_ptr<const DotPlot> plot,
                               std::shared_ptr<const RunPlot> runs, bool keep_region) {
    // A region can be kept only when an old plot, a new plot and runs all exist, and the lengths
    // match. The old plot must also have been a run plot or exact. Changing the minimum run from 3
    // to 5 on the same pair of sequences is one such case.
    const bool same_size = plot_ && plot && runs && plot_->length1 == plot->length1 &&
                           plot_->length2 == plot->length2 && (runs_ || plot_->exact());
    // Saved before SetPlot, because SetPlot calls Fit, which overwrites both the region and the
    // fitted flag.
    const ViewRegion region = region_;
    const bool fitted = fitted_;
    // Without runs the plot is dropped too, so a run plot is never shown without its runs.
    SetPlot(runs ? std::move(plot) : nullptr);
    runs_ = plot_ ? std::move(runs) : nullptr;
    if (runs_) minimum_run_ = runs_->minimum_run;
    // A fitted view is refitted instead, so it keeps following the view's size.
    if (keep_region && same_size && !fitted) {
        region_ = region;
        fitted_ = false;
        return true;
    }
    return Fit();
}

bool PlotViewState::SetRuns(std::shared_ptr<const RunPlot> runs) {
    // Returns false, so nothing is redrawn, unless a run plot is already shown and new runs are
    // given; the plot and the region stay as they are.
    if (!runs_ || !runs) return false;
    runs_ = std::move(runs);
    minimum_run_ = runs_->minimum_run;
    return true;
}

bool PlotViewState::SetShownCells(std::uint32_t minimum_run,
                                  std::shared_ptr<const CellStore> cells) {
    if (!plot_ || !cells) return false;
    shown_ = std::move(cells);
    // A minimum run of 0 counts as 1.
    minimum_run_ = std::max<std::uint32_t>(minimum_run, 1);
    base_.minimum_run = minimum_run_;
    // The picture's note on the minimum run comes or goes, and with it a row of the legend.
    return Relayout();
}

bool PlotViewState::SetNames(std::string horizontal_title, std::string vertical_title,
                             std::string horizontal_residues, std::string vertical_residues) {
    base_.horizontal_title = std::move(horizontal_title);
    base_.vertical_title = std::move(vertical_title);
    base_.horizontal_residues = std::move(horizontal_residues);
    base_.vertical_residues = std::move(vertical_residues);
    return Relayout();
}

bool PlotViewState::SetSequences(std::shared_ptr<const LoadedPlot> sequences) {
    sequences_ = sequences ? std::move(sequences) : std::make_shared<const LoadedPlot>();
    // The named content is rebuilt from the new sequences, with the current base_ passed in as its
    // starting point.
    base_ = NamedContent(Sequence1(), Sequence2(), base_);
    return Relayout();
}

bool PlotViewState::SetLegendShown(bool shown) {
    base_.show_legend = shown;
    // The plot area changes.
    return Relayout();
}

bool PlotViewState::SetAnnotationsShown(bool shown) {
    base_.show_annotations = shown;
    return Relayout();
}

// Always true, because a changed layout needs a redraw even where the region stays. Only a fitted
// view moves; any other keeps its region.
bool PlotViewState::Relayout() {
    if (fitted_) Fit();
    return true;
}

// Frame goes through PlotArea and Content, so the fit reflects base_ as it is now, legend and
// annotations included.
bool PlotViewState::Fit() {
    fitted_ = true;
    const ViewFrame frame = Frame();
    region_ = FitRegion(frame.plot_width, frame.plot_height, frame.view_width, frame.view_height);
    return true;
}

bool PlotViewState::ZoomIn() {
    // Without a plot this returns false and nothing is redrawn.
    return plot_ && SetRegion(ZoomAroundMiddle(region_, Frame(), kZoomStepFactor));
}

bool PlotViewState::ZoomOut() {
    return plot_ && SetRegion(ZoomAroundMiddle(region_, Frame(), 1 / kZoomStepFactor));
}

bool PlotViewState::ZoomAt(ViewPoint at, double steps) {
    // Zero steps change nothing, so they return false.
    if (!plot_ || steps == 0) return false;
    const ViewRect area = PlotArea();
    pointer_ = at;
    // Adding 0.5 anchors the zoom at the pixel's middle. A negative step count gives a factor
    // below 1 and zooms out; 2 steps zoom by the factor squared.
    return SetRegion(ZoomAroundPoint(region_, Frame(), at.x - area.left + 0.5,
                                     at.y - area.top + 0.5, std::pow(kZoomStepFactor, steps)));
}

bool PlotViewState::PanByStep(int columns, int rows) {
    return plot_ && SetRegion(dotplot::PanByStep(region_, Frame(), columns, rows));
}

bool PlotViewState::DragBy(int dx, int dy) {
    if (!plot_ || (dx == 0 && dy == 0)) return false;
    // KeepInView clamps the panned region to the frame, so a drag cannot carry the plot out of
    // view.
    return SetRegion(KeepInView(PanBy(region_, dx, dy), Frame()));
}

bool PlotViewState::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    // At least one position is needed. The plot's scale is passed so that positions along the
    // chains map to cells.
    if (!plot_ || (!p1 && !p2)) return false;
    return SetRegion(GoToPosition(region_, Frame(), plot_->scale, p1, p2));
}

// Every explicit navigation ends up here, and it stops the view following its size.
bool PlotViewState::SetRegion(const ViewRegion& region) {
    fitted_ = false;
    region_ = region;
    return true;
}

PictureContent PlotViewState::Content() const {
    // With the rows a picture of runs adds under the plot, so that the area leaves them room.
    return ViewContent(runs_ ? WithRunLegend(*runs_, base_) : base_, plot_.get(), region_);
}

ViewRect PlotViewState::PlotArea() const {
    // Whole pixels from the layout's, as the screen draws them.
    const PictureRect area = plot_area_of_(Content());
    return {static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
            static_cast<int>(area.height)};
}

ViewFrame PlotViewState::Frame() const {
    const ViewRect area = PlotArea();
    // For a run plot the frame spans the runs' lengths, each at least 1 so an empty chain never
    // gives a zero-sized frame.
    if (runs_)
        return {static_cast<std::uint32_t>(std::max<std::uint64_t>(runs_->length1, 1)),
                static_cast<std::uint32_t>(std::max<std::uint64_t>(runs_->length2, 1)),
                AreaSide(area.width), AreaSide(area.height)};
    return ViewFrameOf(plot_.get(), AreaSide(area.width), AreaSide(area.height));
}

PlotPicture PlotViewState::Picture() const {
    const ViewRect area = PlotArea();
    const std::uint32_t width = AreaSide(area.width);
    const std::uint32_t height = AreaSide(area.height);
    // A run plot is drawn from its runs at every zoom. Without a plot, an empty picture is still
    // composed from base_ and the region.
    if (runs_) return MakeRunPlotPicture(*runs_, region_, width, height, base_);
    return plot_ ? MakePlotPicture(*plot_, *shown_, region_, width, height, base_)
                 : EmptyViewPicture(base_, region_, width, height);
}

std::optional<StoredCell> PlotViewState::CellAt(ViewPoint point) const {
    if (!plot_) return std::nullopt;
    const ViewRect area = PlotArea();
    // This check also keeps the pixel offsets cast to unsigned non-negative.
    if (!area.Contains(point)) return std::nullopt;
    return CellAtPixel(region_, Frame(), static_cast<std::uint32_t>(point.x - area.left),
                       static_cast<std::uint32_t>(point.y - area.top));
}

std::optional<ViewPoint> PlotViewState::PointerOnPlot() const {
    if (!plot_ || !pointer_ || !PlotArea().Contains(*pointer_)) return std::nullopt;
    return pointer_;
}

std::optional<StoredCell> PlotViewState::PointerCell() const {
    if (!pointer_) return std::nullopt;
    return CellAt(*pointer_);
}

std::string PlotViewState::DescribeCellAt(ViewPoint point) const {
    const std::optional<StoredCell> cell = CellAt(point);
    // The cells of a run plot are described from its runs, not from stored cells.
    if (cell && runs_)
        return DescribeRunCell(*runs_, cell->x, cell->y, base_.horizontal_residues,
                               base_.vertical_residues);
    // Off the plot, the point may lie on a feature track's bar, which is looked up at the pixel's
    // centre.
    if (!cell) {
        const ViewRect area = PlotArea();
        const PictureRect plot{static_cast<double>(area.left), static_cast<double>(area.top),
                               static_cast<double>(area.width), static_cast<double>(area.height)};
        return DescribeFeatureAt(Content(), plot, point.x + 0.5, point.y + 0.5);
    }
    if (!shown_) return {};
    // A static empty list stands in for the records of a sequence that is not known, without
    // building one on each call.
    static const std::vector<RecordSpan> kNoRecords;
    return DescribeCell(*plot_, *shown_, minimum_run_, cell->x, cell->y, base_.horizontal_residues,
                        base_.vertical_residues, Sequence1() ? Sequence1()->records : kNoRecords,
                        Sequence2() ? Sequence2()->records : kNoRecords);
}

std::string PlotViewState::DescribePointer() const {
    return pointer_ ? DescribeCellAt(*pointer_) : std::string();
}

}  // namespace dotplot
