// SPDX-License-Identifier: MIT
#include "PlotDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "PlotPicture.h"

std::optional<QString> TQtPlotDialogs::ChooseFileToOpen(QWidget* owner) {
    const QString name =
        QFileDialog::getOpenFileName(owner, QObject::tr("Open coordinate file"), last_folder_,
                                     QObject::tr("Coordinate files (*.cor);;All files (*)"));
    if (name.isEmpty()) return std::nullopt;
    last_folder_ = QFileInfo(name).absolutePath();
    return name;
}

std::optional<QString> TQtPlotDialogs::ChooseExportFile(QWidget* owner) {
    QString selected_filter;
    QString name = QFileDialog::getSaveFileName(owner, QObject::tr("Export the view"), last_folder_,
                                                QObject::tr("PNG image (*.png);;SVG image (*.svg)"),
                                                &selected_filter);
    if (name.isEmpty()) return std::nullopt;
    // A name typed without a known extension gets the one of the chosen filter.
    if (!IsPictureFileName(name))
        name += selected_filter.contains(QLatin1String("*.svg")) ? QStringLiteral(".svg")
                                                                 : QStringLiteral(".png");
    last_folder_ = QFileInfo(name).absolutePath();
    return name;
}

void TQtPlotDialogs::ShowError(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QObject::tr("Vexaron Plot"), text, QMessageBox::Ok,
                    owner);
    box.exec();
}
