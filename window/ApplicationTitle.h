#pragma once

#include <QString>

// The title the program goes by, taken from its program file: the file name without its
// folder, cut before its first ".", every character after the first in lower case. So a
// program file PAIRS.EXE is titled "Pairs". Error boxes carry it as their caption.
QString ApplicationTitle(const QString& programFilePath);
