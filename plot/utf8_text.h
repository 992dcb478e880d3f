// SPDX-License-Identifier: MIT
// File names and text as the viewer's front ends hand them over: text is UTF-8 in a
// std::string, a file name a std::filesystem::path (bytes on Linux, UTF-16 on Windows).
// These are the only conversions between the two, and they never throw.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace dotplot {

// The path a UTF-8 name stands for. On Linux the bytes are taken as they stand, so a name
// that is no valid UTF-8 (a Latin-1 name, say) still names its file; on Windows a name that
// cannot be converted gives an empty path.
[[nodiscard]] std::filesystem::path PathFromUtf8(std::string_view utf8);

// A path as UTF-8 text: on Linux its bytes as they stand (see ValidUtf8 for text that must
// be valid), on Windows converted from UTF-16, a unit that cannot be converted as U+FFFD.
[[nodiscard]] std::string Utf8Of(const std::filesystem::path& path);

// The file name part of a path, as UTF-8 ("sample.cor" of "/data/sample.cor").
[[nodiscard]] std::string FileNameOf(const std::filesystem::path& path);

// `text` with every byte that starts no valid UTF-8 sequence replaced by U+FFFD, so it can go
// into an SVG document or a window title whatever the bytes were.
[[nodiscard]] std::string ValidUtf8(std::string_view text);

}  // namespace dotplot
