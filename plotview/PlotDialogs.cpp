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

std::optional<std::pair<QString, QString>> TQtPlotDialogs::ChooseSequenceFiles(
    QWidget* owner, const QString& title) {
    const QString filter = QObject::tr(
        "Sequence files (*.ptn *.fasta *.fa *.faa);;Chain files (*.ptn);;"
        "FASTA files (*.fasta *.fa *.faa);;All files (*)");
    // Both at once (the first picked along the top), or one after the other.
    QStringList names = QFileDialog::getOpenFileNames(
        owner, QObject::tr("%1: the sequence files for both axes, or the first").arg(title),
        last_folder_, filter);
    if (names.isEmpty()) return std::nullopt;
    last_folder_ = QFileInfo(names.front()).absolutePath();
    if (names.size() == 1) {
        const QString second = QFileDialog::getOpenFileName(
            owner, QObject::tr("%1: the sequence file for the vertical axis").arg(title),
            last_folder_, filter);
        if (second.isEmpty()) return std::nullopt;
        names.append(second);
    }
    if (names.size() != 2) {
        ShowError(owner, QObject::tr("Choose two sequence files, not %1.").arg(names.size()));
        return std::nullopt;
    }
    return std::make_pair(names[0], names[1]);
}

void TQtPlotDialogs::ShowError(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QObject::tr("Vexaron Plot"), text, QMessageBox::Ok,
                    owner);
    box.exec();
}
