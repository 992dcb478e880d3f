// SPDX-License-Identifier: MIT
#include "CaptionWidth.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

namespace {

// Besides its caption, a title bar holds the window's icon and up to three buttons, each
// about as wide as the bar is high, and padding at either end of the caption.
constexpr int kTitleBarButtons = 4;
constexpr int kCaptionPadding = 16;

}  // namespace

int CaptionFittingWidth(const QString& caption) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    // A bar is never lower than its text with a little room above and below.
    const int barHeight = std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                   titleMetrics.height() + 8);
    return titleMetrics.horizontalAdvance(caption) + kCaptionPadding + kTitleBarButtons * barHeight;
}

void FitToCaption(QMessageBox& box) {
    // QMessageBox works out its own size from its grid and ignores setMinimumWidth, but it
    // keeps room for a spacer across the grid.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    const QMargins margins = grid->contentsMargins();
    const int spacerWidth =
        std::max(CaptionFittingWidth(box.windowTitle()) - margins.left() - margins.right(), 0);
    grid->addItem(new QSpacerItem(spacerWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
