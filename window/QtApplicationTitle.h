// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// form::ApplicationTitle with Qt's lower case, which knows the letters beyond ASCII too.
QString ApplicationTitle(const QString& programFilePath);
