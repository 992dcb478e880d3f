// SPDX-License-Identifier: MIT
#include "QtUserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "CaptionWidth.h"

QString NameFilter(const form::TFileFilter& filter) {
    return QString::fromUtf8(filter.description.data(),
                             static_cast<qsizetype>(filter.description.size()));
}

std::optional<QString> TQtUserDialogs::ExecuteFileDialog(QWidget* owner,
                                                         const TFileDialogRequest& request) {
    // An instance rather than the static helpers: getOpenFileName insists on an existing
    // file, but a chain file may be named before it has been written.
    QFileDialog dialog(owner);
    dialog.setNameFilter(NameFilter(request.filter));
    dialog.setFileMode(QFileDialog::AnyFile);
    if (request.kind == TFileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Every run replaces the coordinate file anyway; asking here would only be noise.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    }
    dialog.setSizeGripEnabled(true);
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);

    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.constFirst();
}

namespace {

QMessageBox::Icon BoxIcon(form::TBoxIcon icon) {
    switch (icon) {
        case form::TBoxIcon::Warning:
            return QMessageBox::Warning;
        case form::TBoxIcon::Information:
            return QMessageBox::Information;
        case form::TBoxIcon::Error:
            break;
    }
    return QMessageBox::Critical;
}

}  // namespace

void TQtUserDialogs::ShowMessageBox(QWidget* owner, const TMessageBoxRequest& request) {
    QMessageBox box(BoxIcon(request.icon), request.caption, request.text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    // Nothing else of the program may take input while an outcome is on screen.
    box.setWindowModality(Qt::ApplicationModal);
    FitToCaption(box);
    box.exec();
}
