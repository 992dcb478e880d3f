// SPDX-License-Identifier: MIT
// gzip-compressed files, as sequence databases hand them out (.fasta.gz, .dat.gz), unpacked
// in memory through zlib. A build without zlib (a Windows build made without MinGW's zlib)
// refuses them with a message that says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dotplot {

// Whether the bytes start as a gzip member does (0x1F 0x8B).
[[nodiscard]] bool IsGzipCompressed(std::string_view bytes);

// Whether this build reads gzip-compressed files.
[[nodiscard]] bool ReadsGzip();

struct GunzipResult {
    bool ok = false;
    std::string text;     // the unpacked bytes, every member's one after the other
    std::string message;  // why not, where not ok
};

// Unpacks `compressed`, one gzip member or several in a row (as `cat a.gz b.gz` makes),
// to at most `largest` bytes. Refused: damaged data, a cut-off member, bytes after the last
// member that are no member, more than `largest` bytes unpacked, or a build without zlib.
[[nodiscard]] GunzipResult Gunzip(std::string_view compressed, std::uint64_t largest);

}  // namespace dotplot
