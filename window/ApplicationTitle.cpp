/*
 * Turns a program file path into its title: the folder is dropped, the name cut at its first dot,
 * the rest lower-cased.
 */
#include "ApplicationTitle.h"

#include <QFileInfo>

QString ApplicationTitle(const QString& programFilePath) {
    const QString fileName = QFileInfo(programFilePath).fileName();
    const QString stem = fileName.left(fileName.indexOf(QLatin1Char('.')));
    if (stem.isEmpty()) return stem;
    return stem.left(1) + stem.mid(1).toLower();
}
