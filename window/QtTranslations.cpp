// SPDX-License-Identifier: MIT
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::unique_ptr<QTranslator> InstallQtTranslator(const QLocale& locale) {
    auto translator = std::make_unique<QTranslator>();
    // Tries the locale's languages in the user's order of preference, most specific first
    // ("qtbase_de_AT", then "qtbase_de").
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
    return translator;
}
