// SPDX-License-Identifier: MIT
#include "QtApplicationTitle.h"

#include "form/application_title.h"

QString ApplicationTitle(const QString& programFilePath) {
    // form::ApplicationTitle lowers text through this hook: UTF-8 in, Qt's lower case applied,
    // UTF-8 out, so letters beyond ASCII change too.
    const auto lowerCase = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
            .toLower()
            .toStdString();
    };
    return QString::fromStdString(
        form::ApplicationTitle(programFilePath.toStdString(), form::kNativePathStyle, lowerCase));
}
