// SPDX-License-Identifier: MIT
#include "PlotView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "diagonal_run.h"
#include "picture_export.h"

TPlotView::TPlotView(QWidget* parent)
    : QWidget(parent), sequences_(std::make_shared<const dotplot::LoadedPlot>()) {
    setMouseTracking(true);
    setMinimumSize(360, 240);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPlotView::~TPlotView() = default;

void TPlotView::SetPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    plot_ = std::move(plot);
    shown_ = plot_ ? std::shared_ptr<const dotplot::CellStore>(plot_, &plot_->cells) : nullptr;
    minimum_run_ = 1;
    picture_stale_ = true;
    Fit();
}

void TPlotView::SetShownCells(std::uint32_t minimum_run,
                              std::shared_ptr<const dotplot::CellStore> cells) {
    if (!plot_ || !cells) return;
    shown_ = std::move(cells);
    minimum_run_ = std::max<std::uint32_t>(minimum_run, 1);
    picture_stale_ = true;
    update();
    ReportPointer();
}

void TPlotView::SetNames(const QString& horizontal_title, const QString& vertical_title,
                         const QString& horizontal_residues, const QString& vertical_residues) {
    base_.horizontal_title = horizontal_title.toStdString();
    base_.vertical_title = vertical_title.toStdString();
    base_.horizontal_residues = horizontal_residues.toStdString();
    base_.vertical_residues = vertical_residues.toStdString();
    picture_stale_ = true;
    if (fitted_) Fit();
    update();
}

void TPlotView::SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    sequences_ = sequences ? std::move(sequences) : std::make_shared<const dotplot::LoadedPlot>();
    base_ = dotplot::NamedContent(Sequence1(), Sequence2(), base_);
    picture_stale_ = true;
    if (fitted_) Fit();
    update();
    ReportPointer();
}

const std::optional<dotplot::Sequence>& TPlotView::Sequence1() const {
    return sequences_->sequence1;
}

const std::optional<dotplot::Sequence>& TPlotView::Sequence2() const {
    return sequences_->sequence2;
}

void TPlotView::SetLegendShown(bool shown) {
    base_.show_legend = shown;
    picture_stale_ = true;
    // The plot area changes; a fitted view fits again, any other keeps its corner.
    if (fitted_) Fit();
    update();
}

dotplot::PictureContent TPlotView::Content() const {
    return dotplot::ViewContent(base_, plot_.get(), region_);
}

QRect TPlotView::PlotArea() const {
    const dotplot::PictureRect area =
        dotplot::PlotAreaFor(Content(), TQtTextMeasure(), width(), height());
    return {static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
            static_cast<int>(area.height)};
}

dotplot::ViewFrame TPlotView::Frame() const {
    const QRect area = PlotArea();
    return dotplot::ViewFrameOf(plot_.get(), static_cast<std::uint32_t>(area.width()),
                                static_cast<std::uint32_t>(area.height()));
}

void TPlotView::Fit() {
    fitted_ = true;
    const dotplot::ViewFrame frame = Frame();
    region_ = dotplot::FitRegion(frame.plot_width, frame.plot_height, frame.view_width,
                                 frame.view_height);
    picture_stale_ = true;
    update();
    emit RegionChanged();
}

void TPlotView::ZoomIn() {
    if (plot_) SetRegion(dotplot::ZoomAroundMiddle(region_, Frame(), dotplot::kZoomStepFactor));
}

void TPlotView::ZoomOut() {
    if (plot_) SetRegion(dotplot::ZoomAroundMiddle(region_, Frame(), 1 / dotplot::kZoomStepFactor));
}

void TPlotView::GoTo(std::optional<std::uint64_t> p1, std::optional<std::uint64_t> p2) {
    if (!plot_ || (!p1 && !p2)) return;
    SetRegion(dotplot::GoToPosition(region_, Frame(), plot_->scale, p1, p2));
}

void TPlotView::SetRegion(const dotplot::ViewRegion& region) {
    fitted_ = false;
    region_ = region;
    picture_stale_ = true;
    update();
    ReportPointer();
    emit RegionChanged();
}

std::optional<QPoint> TPlotView::CellAt(QPoint position) const {
    if (!plot_) return std::nullopt;
    const QRect area = PlotArea();
    if (!area.contains(position)) return std::nullopt;
    const std::optional<dotplot::StoredCell> cell = dotplot::CellAtPixel(
        region_, Frame(), static_cast<std::uint32_t>(position.x() - area.left()),
        static_cast<std::uint32_t>(position.y() - area.top()));
    if (!cell) return std::nullopt;
    return QPoint(static_cast<int>(cell->x), static_cast<int>(cell->y));
}

std::optional<QPoint> TPlotView::PointerCell() const {
    if (!pointer_) return std::nullopt;
    return CellAt(*pointer_);
}

QString TPlotView::DescribePoint(QPoint position) const {
    const std::optional<QPoint> cell = CellAt(position);
    if (!cell || !shown_) return {};
    return QString::fromStdString(dotplot::DescribeCell(
        *plot_, *shown_, minimum_run_, static_cast<std::uint32_t>(cell->x()),
        static_cast<std::uint32_t>(cell->y()), base_.horizontal_residues, base_.vertical_residues));
}

TPlotPicture TPlotView::CurrentPicture() {
    const QSize size = PlotArea().size();
    if (!picture_ || picture_stale_ || picture_->pixels.size() != size) {
        if (plot_) {
            picture_ = MakePicture(*plot_, *shown_, region_, size, base_);
        } else {
            picture_ = PictureOf(
                dotplot::EmptyViewPicture(base_, region_, static_cast<std::uint32_t>(size.width()),
                                          static_cast<std::uint32_t>(size.height())));
        }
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
    if (plot_ && pointer_) {
        const QRect area = PlotArea();
        if (area.contains(*pointer_)) {
            painter.setPen(QPen(QColor(0, 90, 200, 140), 1));
            painter.drawLine(area.left(), pointer_->y(), area.right(), pointer_->y());
            painter.drawLine(pointer_->x(), area.top(), pointer_->x(), area.bottom());
        }
    }
}

void TPlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    picture_stale_ = true;
    if (fitted_) Fit();
}

void TPlotView::wheelEvent(QWheelEvent* event) {
    if (!plot_) return;
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) return;
    const QRect area = PlotArea();
    // Anchored at the middle of the pixel under the pointer, so the cell the status bar
    // names stays under the pointer.
    const QPointF at = event->position() - QPointF(area.topLeft()) + QPointF(0.5, 0.5);
    pointer_ = event->position().toPoint();
    SetRegion(dotplot::ZoomAroundPoint(region_, Frame(), at.x(), at.y(),
                                       std::pow(dotplot::kZoomStepFactor, steps)));
    event->accept();
}

void TPlotView::keyPressEvent(QKeyEvent* event) {
    if (!plot_) return QWidget::keyPressEvent(event);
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
    SetRegion(dotplot::PanByStep(region_, Frame(), columns, rows));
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
    pointer_ = position;
    if (drag_from_ && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = position - *drag_from_;
        drag_from_ = position;
        if (plot_ && !moved.isNull()) {
            SetRegion(dotplot::KeepInView(dotplot::PanBy(region_, moved.x(), moved.y()), Frame()));
            return;
        }
    }
    ReportPointer();
    update();  // the crosshair
}

void TPlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_from_.reset();
        unsetCursor();
    }
}

void TPlotView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointer_.reset();
    update();
    emit PointerCellChanged(QString());
}

void TPlotView::ReportPointer() {
    emit PointerCellChanged(pointer_ ? DescribePoint(*pointer_) : QString());
}
