// SPDX-License-Identifier: MIT
// The conversions between Qt's names and text and the plot library's paths and UTF-8. A
// file's name is kept as the system's own bytes (a std::filesystem::path) from wherever it
// comes, the command line, a dropped file's URL or the settings, to the call that opens it:
// a QString holds only names that are valid text, and would turn a Latin-1 "lat\xe9in.cor"
// into another name. QStrings of names are only shown.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <filesystem>
#include <string_view>

// A file name typed or chosen as text, as the system will open it.
std::filesystem::path QtPath(const QString& name);
// A path as Qt shows it; bytes that are no text become U+FFFD.
QString QtName(const std::filesystem::path& path);
// UTF-8 text of the plot library as a QString.
QString QtText(std::string_view utf8);

// The file a "file:" URL names, its percent-encoded bytes as they stand (a dropped file's
// or a file dialog's); empty for a URL of no local file.
std::filesystem::path LocalPath(const QUrl& url);
// The "file:" URL of a path, its bytes percent-encoded as they stand.
QUrl LocalUrl(const std::filesystem::path& path);

// A path kept in the settings, as the system's bytes, and read back. A name that an older
// version kept as text is taken as UTF-8.
QVariant StoredPath(const std::filesystem::path& path);
std::filesystem::path PathOfStored(const QVariant& stored);
