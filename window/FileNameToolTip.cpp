// SPDX-License-Identifier: MIT
#include "FileNameToolTip.h"

#include <QLineEdit>
#include <QString>

namespace {

// Qt takes a tooltip that looks like markup for rich text, so the name is always given as
// escaped rich text, kept on one line.
QString ToolTipFor(const QString& text) {
    if (text.isEmpty()) return {};
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace

void ShowTextAsToolTip(QLineEdit& field) {
    field.setToolTip(ToolTipFor(field.text()));
    QObject::connect(&field, &QLineEdit::textChanged, &field,
                     [&field](const QString& text) { field.setToolTip(ToolTipFor(text)); });
}
