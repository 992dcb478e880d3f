// SPDX-License-Identifier: MIT
#include "QtUserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

#include "CaptionWidth.h"

std::optional<QString> TQtUserDialogs::ExecuteFileDialog(QWidget* owner,
                                                         const TFileDialogRequest& request) {
    // An instance rather than the static helpers: getOpenFileName insists on an existing
    // file, but a chain file may be named before it has been written.
    QFileDialog dialog(owner);
    dialog.setNameFilter(request.filter);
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

QMessageBox::Icon BoxIcon(TMessageIcon icon) {
    switch (icon) {
        case TMessageIcon::Warning:
            return QMessageBox::Warning;
        case TMessageIcon::Information:
            return QMessageBox::Information;
        case TMessageIcon::Error:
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
