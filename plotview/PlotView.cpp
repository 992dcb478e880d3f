// SPDX-License-Identifier: MIT
#include "PlotView.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "svg_picture.h"

namespace {

// A residue as the status bar shows it: its byte, read as Latin-1 as the window's lists do.
QString ResidueText(const std::optional<dotplot::Sequence>& sequence, std::uint64_t position) {
    if (!sequence || position == 0 || position > sequence->residues.size()) return {};
    return QStringLiteral(" ") +
           QChar(static_cast<uchar>(sequence->residues[static_cast<std::size_t>(position - 1)]));
}

}  // namespace

TPlotView::TPlotView(QWidget* parent)
    : QWidget(parent), sequences_(std::make_shared<const dotplot::LoadedPlot>()) {
    setMouseTracking(true);
    setMinimumSize(240, 200);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TPlotView::~TPlotView() = default;

void TPlotView::SetPlot(std::shared_ptr<const dotplot::DotPlot> plot) {
    filters_.reset();
    plot_ = std::move(plot);
    // A new plot's sequences come with it, if at all.
    sequences_ = std::make_shared<const dotplot::LoadedPlot>();
    if (plot_) filters_ = std::make_unique<dotplot::RunFilterCache>(plot_->cells);
    picture_.reset();
    Fit();
}

void TPlotView::SetSequences(std::shared_ptr<const dotplot::LoadedPlot> sequences) {
    sequences_ = sequences ? std::move(sequences) : std::make_shared<const dotplot::LoadedPlot>();
    picture_.reset();
    update();
}

const std::optional<dotplot::Sequence>& TPlotView::Sequence1() const {
    return sequences_->sequence1;
}

const std::optional<dotplot::Sequence>& TPlotView::Sequence2() const {
    return sequences_->sequence2;
}

void TPlotView::SetMinimumRun(std::uint32_t minimum_run) {
    minimum_run_ = std::max<std::uint32_t>(minimum_run, 1);
    update();
}

const dotplot::CellStore* TPlotView::ShownCells() {
    if (!filters_) return nullptr;
    return &filters_->ForMinimumRun(minimum_run_);
}

QRect TPlotView::PlotArea() const {
    const QPoint offset = PlotAreaOffset();
    const int width = std::max(
        1, this->width() - offset.x() - static_cast<int>(dotplot::PictureLayout::kRightMargin));
    const int height = std::max(
        1, this->height() - offset.y() - static_cast<int>(dotplot::PictureLayout::kBottomMargin));
    return {offset, QSize(width, height)};
}

void TPlotView::Fit() {
    fitted_ = true;
    const QRect area = PlotArea();
    const std::uint32_t width = plot_ ? plot_->cells.width() : 1;
    const std::uint32_t height = plot_ ? plot_->cells.height() : 1;
    region_ = dotplot::FitRegion(width, height, static_cast<std::uint32_t>(area.width()),
                                 static_cast<std::uint32_t>(area.height()));
    update();
}

void TPlotView::SetRegion(const dotplot::ViewRegion& region) {
    fitted_ = false;
    region_ = region;
    update();
}

std::optional<QPoint> TPlotView::CellAt(QPoint position) const {
    if (!plot_) return std::nullopt;
    const QRect area = PlotArea();
    if (!area.contains(position)) return std::nullopt;
    // The cell under the pixel's middle, as the picture draws it.
    const double x =
        std::floor(region_.left + (position.x() - area.left() + 0.5) * region_.cells_per_pixel);
    const double y =
        std::floor(region_.top + (position.y() - area.top() + 0.5) * region_.cells_per_pixel);
    if (x < 0 || y < 0 || x >= plot_->cells.width() || y >= plot_->cells.height())
        return std::nullopt;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

QString TPlotView::DescribePoint(QPoint position) {
    const std::optional<QPoint> cell = CellAt(position);
    if (!cell) return {};
    const auto x = static_cast<std::uint32_t>(cell->x());
    const auto y = static_cast<std::uint32_t>(cell->y());
    const std::uint64_t scale = plot_->scale;
    // A coarse cell stands for several positions, so for no one residue.
    const auto positions = [scale](std::uint32_t stored, std::uint64_t length,
                                   const std::optional<dotplot::Sequence>& sequence) {
        const std::uint64_t first = stored * scale + 1;
        if (scale == 1) return QString::number(first) + ResidueText(sequence, first);
        return QStringLiteral("%1-%2").arg(first).arg(std::min(first + scale - 1, length));
    };
    QString text = QStringLiteral("p1 = %1, p2 = %2: ")
                       .arg(positions(x, plot_->length1, Sequence1()),
                            positions(y, plot_->length2, Sequence2()));
    if (!plot_->cells.Contains(x, y)) return text + tr("not set");
    const dotplot::CellStore* shown = ShownCells();
    if (minimum_run_ > 1 && shown != nullptr && !shown->Contains(x, y))
        return text + tr("set, on no run of %1").arg(minimum_run_);
    return text + tr("set");
}

TPlotPicture TPlotView::CurrentPicture() {
    const QSize size = PlotArea().size();
    if (!picture_ || picture_region_ != region_ || picture_size_ != size ||
        picture_minimum_run_ != minimum_run_) {
        if (plot_) {
            picture_ = MakePicture(*plot_, *ShownCells(), region_, size);
            SetAxisTitles(*picture_, Sequence1(), Sequence2());
        } else {
            TPlotPicture empty;
            empty.pixels = QImage(size, QImage::Format_Grayscale8);
            empty.pixels.fill(Qt::white);
            picture_ = std::move(empty);
        }
        picture_region_ = region_;
        picture_size_ = size;
        picture_minimum_run_ = minimum_run_;
    }
    return *picture_;
}

void TPlotView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintPicture(painter, QPoint(0, 0), CurrentPicture());
}

void TPlotView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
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
    const dotplot::ViewRegion whole = dotplot::FitRegion(
        plot_->cells.width(), plot_->cells.height(), static_cast<std::uint32_t>(area.width()),
        static_cast<std::uint32_t>(area.height()));
    SetRegion(dotplot::ZoomAround(region_, at.x(), at.y(), std::pow(kWheelStepFactor, steps),
                                  1 / kLargestPixelsPerCell,
                                  std::max(whole.cells_per_pixel * 2, 1 / kLargestPixelsPerCell)));
    ReportPointer(event->position().toPoint());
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
    if (drag_from_ && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = position - *drag_from_;
        drag_from_ = position;
        if (plot_ && !moved.isNull()) SetRegion(dotplot::PanBy(region_, moved.x(), moved.y()));
    }
    ReportPointer(position);
}

void TPlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_from_.reset();
        unsetCursor();
    }
}

void TPlotView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit PointerCellChanged(QString());
}

void TPlotView::ReportPointer(QPoint position) { emit PointerCellChanged(DescribePoint(position)); }
