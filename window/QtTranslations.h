// SPDX-License-Identifier: MIT
// Qt's own texts, those of the file dialogs, the message boxes' buttons and the edit fields'
// context menus, in the user's language, as the desktop's other programs show them. The
// window's own texts are not translated.
#pragma once

#include <QLocale>
#include <QTranslator>
#include <memory>

// Loads Qt's translation for `locale` from Qt's translations folder and installs it in the
// application. The translation stays in use for as long as the returned object lives; null
// when Qt has none for that language.
std::unique_ptr<QTranslator> InstallQtTranslator(const QLocale& locale);
