// SPDX-License-Identifier: MIT
#include "FontChoice.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "form/layout.h"

const QStringList& WindowFontFaces() {
    // Liberation Sans (fonts-liberation) and Arimo (fonts-croscore) are drawn to Arial's
    // widths, Nimbus Sans (fonts-urw-base35; "Nimbus Sans L" in older releases) and TeX Gyre
    // Heros to Helvetica's, which Arial copies.
    static const QStringList faces{
        QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
        QStringLiteral("Nimbus Sans"),     QStringLiteral("Arial"),
        QStringLiteral("Helvetica"),       QStringLiteral("Nimbus Sans L"),
        QStringLiteral("TeX Gyre Heros"),
    };
    return faces;
}

QString ResolvedFace(const QFont& font) {
    // Where several foundries offer a family, Qt names the one it took: "Nimbus Sans [urw]".
    const QString family = QFontInfo(font).family();
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    return foundry < 0 ? family : family.left(foundry);
}

QFont ChooseWindowFont(const QStringList& faces) {
    for (const QString& face : faces) {
        QFont font(face);
        font.setPixelSize(form::kWindow.fontPixelHeight);
        if (ResolvedFace(font).compare(face, Qt::CaseInsensitive) == 0) return font;
    }
    QFont fallback = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    fallback.setPixelSize(form::kWindow.fontPixelHeight);
    return fallback;
}
