// SPDX-License-Identifier: MIT
#include "PlotDialogs.h"

#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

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

TTypedPosition ParseTypedPosition(const QString& text, std::uint64_t length) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {true, std::nullopt};
    std::uint64_t value = 0;
    for (const QChar character : trimmed) {
        if (character < QLatin1Char('0') || character > QLatin1Char('9')) return {};
        const auto digit = static_cast<std::uint64_t>(character.unicode() - '0');
        if (digit > length || value > (length - digit) / 10) return {};  // beyond the chain
        value = value * 10 + digit;
    }
    if (value < 1 || value > length) return {};
    return {true, value};
}

std::optional<TGoToAnswer> TQtPlotDialogs::ChooseGoTo(QWidget* owner, std::uint64_t length1,
                                                      std::uint64_t length2) {
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("goToDialog"));
    dialog.setWindowTitle(QObject::tr("Go to position"));
    auto* layout = new QFormLayout(&dialog);
    auto* p1 = new QLineEdit(&dialog);
    auto* p2 = new QLineEdit(&dialog);
    p1->setObjectName(QStringLiteral("p1Edit"));
    p2->setObjectName(QStringLiteral("p2Edit"));
    p1->setPlaceholderText(QObject::tr("1 to %1").arg(length1));
    p2->setPlaceholderText(QObject::tr("1 to %1").arg(length2));
    layout->addRow(QObject::tr("p1 (chain 1):"), p1);
    layout->addRow(QObject::tr("p2 (chain 2):"), p2);
    auto* note = new QLabel(QObject::tr("Give either or both."), &dialog);
    layout->addRow(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    const auto check = [&] {
        const TTypedPosition first = ParseTypedPosition(p1->text(), length1);
        const TTypedPosition second = ParseTypedPosition(p2->text(), length2);
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(first.valid && second.valid && (first.position || second.position));
    };
    QObject::connect(p1, &QLineEdit::textChanged, &dialog, check);
    QObject::connect(p2, &QLineEdit::textChanged, &dialog, check);
    check();
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return TGoToAnswer{ParseTypedPosition(p1->text(), length1).position,
                       ParseTypedPosition(p2->text(), length2).position};
}

std::optional<std::pair<QString, QString>> TQtPlotDialogs::ChooseSequenceFiles(
    QWidget* owner, const QString& title) {
    const QString filter = QObject::tr(
        "Sequence files (*.ptn *.fasta *.fa *.faa);;Chain files (*.ptn);;"
        "FASTA files (*.fasta *.fa *.faa);;All files (*)");
    // Both at once, or the first and then the second in a dialog of its own.
    QStringList names = QFileDialog::getOpenFileNames(
        owner,
        QObject::tr("%1: the sequence files of both axes, or of the horizontal one").arg(title),
        last_folder_, filter);
    if (names.isEmpty()) return std::nullopt;
    last_folder_ = QFileInfo(names.front()).absolutePath();
    if (names.size() == 1) {
        const QString second = QFileDialog::getOpenFileName(
            owner, QObject::tr("%1: the sequence file of the vertical axis").arg(title),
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

void TQtPlotDialogs::ShowAbout(QWidget* owner, const QString& text) {
    QMessageBox::about(owner, QObject::tr("About Vexaron Plot"), text);
}

void TQtPlotDialogs::CopyText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void TQtPlotDialogs::CopyImage(const QImage& image) {
    QGuiApplication::clipboard()->setImage(image);
}
