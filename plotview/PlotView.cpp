// SPDX-License-Identifier: MIT
#include "PlotView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// Turns a Qt widget point into the state's view point with the same pixel coordinates, so every
// pointer query reaches the state in widget coordinates.
dotplot::ViewPoint ViewPointOf(QPoint point) { return {point.x(), point.y()}; }

}  // namespace

TPlotView::TPlotView(QWidget* parent)
    : QWidget(parent), state_([this](const dotplot::PictureContent& content) {
          const TQtTextMeasure measure;
          return dotplot::PlotAreaFor(content, dotplot::PictureMeasure(measure), width(), height());
      }) {
    // Without tracking, move events would arrive only while a button is held, and the crosshair
    // and status text could not follow a free pointer.
    setMouseTracking(true);
    setMinimumSize(360, 240);
    // Arrow keys reach keyPressEvent only when the widget can take focus.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills its whole rectangle white first, so Qt need not erase the background
    // beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPlotView::~TPlotView() = default;

// Only marks the picture stale and schedules a paint; the picture is built again lazily in
// CurrentPicture. False does nothing, so the state's setters decide by their return value.
void TPlotView::Redraw(bool redraw) {
    if (!redraw) return;
    picture_stale_ = true;
    update();
}

// The order matters: the picture is marked stale, the pointer's cell is described again because a
// different cell now lies under it, and then listeners hear of the new region.
void TPlotView::RegionMoved(bool moved) {
    if (!moved) return;
    Redraw(true);
    ReportPointer();
    emit RegionChanged();
}

void TPlotView::SetPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    // RegionChanged goes out even when the state reports nothing to redraw.
    Redraw(state_.SetPlot(std::move(plot)));
    emit RegionChanged();
}

void TPlotView::SetRunPlot(std::shared_ptr<const dotplot::DotPlot> plot,
                           std::shared_ptr<const dotplot::RunPlot> runs, bool keep_region) {
    Redraw(state_.SetRunPlot(std::move(plot), std::move(runs), keep_region));
    ReportPointer();
    emit RegionChanged();
}

void TPlotView::SetRuns(std::shared_ptr<const dotplot::RunPlot> runs) {
    // When the state reports no change, nothing is redrawn or reported. RegionChanged is not
    // emitted because the runs do not move the region.
    if (!state_.SetRuns(std::move(runs))) return;
    Redraw(true);
    ReportPointer();
}

void TPlotView::SetShownCells(std::uint32_t minimum_run,
                              std::shared_ptr<const dotplot::CellStore> cells) {
    if (!state_.SetShownCells(minimum_run, std::move(cells))) return;
    Redraw(true);
    ReportPointer();
}

void TPlotView::SetNames(const QString& horizontal_title, const QString& vertical_title,
                         const QString& horizontal_residues, const QString& vertical_residues) {
    Redraw(state_.SetNames(horizontal_title.toStdString(), vertical_title.toStdString(),
                           horizontal_residues.toStdString(), vertical_residues.toStdString()));
    // Listeners are told of a region change only while the state reports the view fitted.
    if (state_.IsFitted()) emit RegionChanged();
}

void TPlotView::SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    Redraw(state_.SetSequences(std::move(sequences)));
    if (state_.IsFitted()) emit RegionChanged();
    ReportPointer();
}

const std::optional<dotplot::Sequence>& TPlotView::Sequence1() const { return state_.Sequence1(); }

const std::optional<dotplot::Sequence>& TPlotView::Sequence2() const { return state_.Sequence2(); }

void TPlotView::SetLegendShown(bool shown) {
    Redraw(state_.SetLegendShown(shown));
    if (state_.IsFitted()) emit RegionChanged();
}

void TPlotView::SetAnnotationsShown(bool shown) {
    Redraw(state_.SetAnnotationsShown(shown));
    if (state_.IsFitted()) emit RegionChanged();
    ReportPointer();
}

QRect TPlotView::PlotArea() const {
    const dotplot::ViewRect area = state_.PlotArea();
    return {area.left, area.top, area.width, area.height};
}

void TPlotView::Fit() {
    Redraw(state_.Fit());
    emit RegionChanged();
}

void TPlotView::ZoomIn() { RegionMoved(state_.ZoomIn()); }

void TPlotView::ZoomOut() { RegionMoved(state_.ZoomOut()); }

void TPlotView::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    RegionMoved(state_.GoTo(p1, p2));
}

std::optional<QPoint> TPlotView::CellAt(QPoint position) const {
    const std::optional<dotplot::StoredCell> cell = state_.CellAt(ViewPointOf(position));
    if (!cell) return std::nullopt;
    return QPoint(static_cast<int>(cell->x), static_cast<int>(cell->y));
}

std::optional<QPoint> TPlotView::PointerCell() const {
    const std::optional<dotplot::StoredCell> cell = state_.PointerCell();
    if (!cell) return std::nullopt;
    return QPoint(static_cast<int>(cell->x), static_cast<int>(cell->y));
}

QString TPlotView::DescribePoint(QPoint position) const {
    return QString::fromStdString(state_.DescribeCellAt(ViewPointOf(position)));
}

// The picture is built again when none exists, when a setter marked it stale, or when its pixel
// size no longer matches the plot area. For example, after a resize from 400x300 to 500x300 the
// size test alone forces a rebuild. The caller gets its own copy.
TPlotPicture TPlotView::CurrentPicture() {
    const QSize size = PlotArea().size();
    if (!picture_ || picture_stale_ || picture_->pixels.size() != size) {
        picture_ = PictureOf(state_.Picture());
        picture_stale_ = false;
    }
    return *picture_;
}

void TPlotView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const TPlotPicture picture = CurrentPicture();
    PaintPicture(painter, QPoint(0, 0), picture, LayoutOf(picture));
    // The crosshair over the plot, through the middle of the pixel under the pointer.
    if (const std::optional<dotplot::ViewPoint> pointer = state_.PointerOnPlot()) {
        // The state gives a pointer only when it is over the plot, so the crosshair lines span
        // only the plot area.
        const QRect area = PlotArea();
        painter.setPen(QPen(QColor(0, 90, 200, 140), 1));
        painter.drawLine(area.left(), pointer->y, area.right(), pointer->y);
        painter.drawLine(pointer->x, area.top(), pointer->x, area.bottom());
    }
}

void TPlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Read before Relayout, which may change it: a view that was fitted before the resize reports
    // its region to listeners.
    const bool fitted = state_.IsFitted();
    Redraw(state_.Relayout());
    if (fitted) emit RegionChanged();
}

void TPlotView::wheelEvent(QWheelEvent* event) {
    if (!Plot()) return;
    // One wheel notch is 120 units, so 240 gives 2 steps and a smooth-scroll delta of -60 gives
    // -0.5. A purely horizontal scroll gives 0 and is ignored.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    RegionMoved(state_.ZoomAt(ViewPointOf(event->position().toPoint()), steps));
    event->accept();
}

void TPlotView::keyPressEvent(QKeyEvent* event) {
    // Without a plot, keys go to the base class so they can propagate to the parent.
    if (!Plot()) return QWidget::keyPressEvent(event);
    int columns = 0;
    int rows = 0;
    switch (event->key()) {
        case Qt::Key_Left:
            columns = -1;
            break;
        case Qt::Key_Right:
            columns = 1;
            break;
        case Qt::Key_Up:
            rows = -1;
            break;
        case Qt::Key_Down:
            rows = 1;
            break;
        default:
            return QWidget::keyPressEvent(event);
    }
    // Each arrow pans one step along a single axis, with columns or rows set to -1 or 1.
    RegionMoved(state_.PanByStep(columns, rows));
    event->accept();
}

void TPlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_from_ = event->position().toPoint();
        setCursor(Qt::ClosedHandCursor);
    }
}

void TPlotView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    state_.SetPointer(ViewPointOf(position));
    if (drag_from_ && (event->buttons() & Qt::LeftButton)) {
        // drag_from_ moves with every event, so DragBy gets increments: from (100,50) to (104,47)
        // it receives (4,-3).
        const QPoint moved = position - *drag_from_;
        drag_from_ = position;
        // RegionMoved already redraws and reports the pointer, so returning here avoids doing it
        // twice.
        if (state_.DragBy(moved.x(), moved.y())) return RegionMoved(true);
    }
    ReportPointer();
    // Without a region move, only the crosshair needs repainting.
    update();  // the crosshair
}

void TPlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Ends the drag. The buttons test in mouseMoveEvent also stops a drag whose release was
        // missed.
        drag_from_.reset();
        unsetCursor();
    }
}

void TPlotView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Clearing the pointer removes the crosshair, and the empty description clears the status
    // text.
    state_.SetPointer(std::nullopt);
    update();
    emit PointerCellChanged(QString());
}

void TPlotView::ReportPointer() {
    emit PointerCellChanged(QString::fromStdString(state_.DescribePointer()));
}
