// SPDX-License-Identifier: MIT
#include "PlotFiles.h"

#include <QByteArray>
#include <QFile>
#include <QVariant>
#include <system_error>

// On Windows the QString's UTF-16 goes straight into a wide path; elsewhere QFile::encodeName
// turns the text into the local 8-bit bytes that the system opens.
std::filesystem::path QtPath(const QString& name) {
#ifdef _WIN32
    return std::filesystem::path(name.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(name).toStdString());
#endif
}

QString QtName(const std::filesystem::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    // QFile::decodeName turns the path's bytes back into text, and it is used only for showing the
    // name.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

QString QtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::filesystem::path LocalPath(const QUrl& url) {
    // Any URL of no local file gives an empty path, which callers can test for.
    if (!url.isLocalFile()) return {};
#ifdef _WIN32
    return QtPath(url.toLocalFile());
#else
    // toLocalFile() would decode the bytes as UTF-8; the encoded path keeps them.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::filesystem::path(bytes.toStdString());
#endif
}

QUrl LocalUrl(const std::filesystem::path& path) {
#ifdef _WIN32
    return QUrl::fromLocalFile(QtName(path));
#else
    std::error_code error;
    std::filesystem::path whole = std::filesystem::absolute(path, error);
    // If absolute() fails, the path is used as given, so a URL is still made.
    if (error) whole = path;
    // Every byte but '/' is percent-encoded, so the path is pure ASCII and survives fromLatin1 and
    // StrictMode unchanged; the byte 0xE9, for example, becomes "%E9".
    const QByteArray encoded = QByteArray::fromStdString(whole.native()).toPercentEncoding("/");
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
#endif
}

QVariant StoredPath(const std::filesystem::path& path) {
#ifdef _WIN32
    return QtName(path);
#else
    // Kept as a QByteArray so PathOfStored can tell it from a name that was kept as text.
    return QByteArray::fromStdString(path.native());
#endif
}

std::filesystem::path PathOfStored(const QVariant& stored) {
    // Stored bytes come back as they are; anything else is read as text through QtPath.
    if (stored.typeId() == QMetaType::QByteArray)
        return std::filesystem::path(stored.toByteArray().toStdString());
    return QtPath(stored.toString());
}
