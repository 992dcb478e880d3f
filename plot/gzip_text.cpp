// SPDX-License-Identifier: MIT
#include "gzip_text.h"

#include <array>
#include <limits>
#include <memory>

#if VEXARON_HAVE_ZLIB
#include <zlib.h>
#endif

namespace dotplot {

// Casting to unsigned char keeps the comparison with 0x1F and 0x8B correct where char is signed.
bool IsGzipCompressed(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

#if VEXARON_HAVE_ZLIB

bool ReadsGzip() { return true; }

namespace {

struct InflateEnd {
    // Only ends the inflate state on every return path; the z_stream itself lives on Gunzip's
    // stack and is not freed here.
    void operator()(z_stream* stream) const { inflateEnd(stream); }
};

}  // namespace

// Inflates into a 64 KiB block each round and checks the size limit before appending each block to
// the result.
GunzipResult Gunzip(std::string_view compressed, std::uint64_t largest) {
    GunzipResult result;
    z_stream stream{};
    // 16 + the largest window: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        result.message = "cannot be unpacked: zlib could not start";
        return result;
    }
    // Comes after the init check, so inflateEnd never runs on a stream that failed to start.
    const std::unique_ptr<z_stream, InflateEnd> owner(&stream);
    const auto* next = reinterpret_cast<const Bytef*>(compressed.data());
    std::size_t left = compressed.size();
    std::array<Bytef, 64 * 1024> block;
    int status = Z_OK;
    while (true) {
        // zlib counts in uInt; a larger input is given piece by piece.
        const auto piece =
            static_cast<uInt>(std::min<std::size_t>(left, std::numeric_limits<uInt>::max()));
        // Input pointers are reset every round from `next`, since one round may hand zlib only
        // part of the input.
        stream.next_in = const_cast<Bytef*>(next);
        stream.avail_in = piece;
        stream.next_out = block.data();
        stream.avail_out = static_cast<uInt>(block.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // The input zlib consumed this round; whatever it did not take stays counted in `left` for
        // the next round.
        const std::size_t used = piece - stream.avail_in;
        next += used;
        left -= used;
        const std::size_t produced = block.size() - stream.avail_out;
        // Checked before appending, so `text` never grows past `largest`.
        if (result.text.size() + produced > largest) {
            result.message = "unpacks to more than " + std::to_string(largest) + " bytes";
            return result;
        }
        result.text.append(reinterpret_cast<const char*>(block.data()), produced);
        if (status == Z_STREAM_END) {
            if (left == 0) break;
            // Another member follows, or bytes that are none.
            if (!IsGzipCompressed(std::string_view(reinterpret_cast<const char*>(next), left))) {
                result.message =
                    "is a damaged gzip-compressed file: bytes that are no gzip data "
                    "follow its end";
                return result;
            }
            // The reset keeps the gzip mode set by inflateInit2, so the next member's header is
            // parsed, and `next` already points at it.
            inflateReset(&stream);
            continue;
        }
        // With no input left and no output produced, Z_BUF_ERROR means the data stopped before the
        // member's end.
        if (status == Z_BUF_ERROR && left == 0 && produced == 0) {
            result.message = "is a damaged gzip-compressed file: it is cut off";
            return result;
        }
        // Z_BUF_ERROR that comes with input left or output produced only means the block filled
        // up, so the loop goes on.
        if (status != Z_OK && status != Z_BUF_ERROR) {
            result.message = std::string("is a damaged gzip-compressed file: ") +
                             (stream.msg != nullptr ? stream.msg : "zlib cannot unpack it");
            return result;
        }
    }
    // Reached only through the break, when a member ends exactly where the input ends.
    result.ok = true;
    return result;
}

#else

bool ReadsGzip() { return false; }

GunzipResult Gunzip(std::string_view, std::uint64_t) {
    GunzipResult result;
    result.message = "gzip-compressed files are not read in this build";
    return result;
}

#endif

}  // namespace dotplot
