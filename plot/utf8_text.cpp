// SPDX-License-Identifier: MIT
#include "utf8_text.h"

#include <exception>
#include <string>

namespace dotplot {

namespace {

// The length of the valid UTF-8 sequence starting text[at], or 0 where none starts there:
// no overlong forms, no surrogates, nothing beyond U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    // Reads bytes relative to `at` as unsigned, so the comparisons against 0x80 and above hold
    // whatever the signedness of char.
    const auto byte = [&](std::size_t index) {
        return static_cast<unsigned char>(text[at + index]);
    };
    const unsigned char first = byte(0);
    if (first < 0x80) return 1;
    std::size_t length = 0;
    // `low` and `high` bound the second byte, and a few lead bytes narrow them: E0 needs A0 or
    // above (no overlong forms), ED at most 9F (no surrogates), F0 at least 90 (no overlong
    // forms), F4 at most 8F (nothing past U+10FFFF).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        if (first == 0xE0) low = 0xA0;
        if (first == 0xED) high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;
    } else {
        // Continuation bytes, C0, C1 and F5 upward start no sequence.
        return 0;
    }
    // A sequence cut short by the end of the text counts as none.
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t index = 2; index < length; ++index)
        if (byte(index) < 0x80 || byte(index) > 0xBF) return 0;
    return length;
}

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view utf8) {
#ifdef _WIN32
    // Any exception the conversion throws becomes an empty path, so the function never throws.
    try {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    } catch (const std::exception&) {
        return {};
    }
#else
    // The system's names are bytes; the path keeps them exactly.
    return std::filesystem::path(std::string(utf8));
#endif
}

std::string Utf8Of(const std::filesystem::path& path) {
#ifdef _WIN32
    // By hand rather than through u8string(), which throws on a lone surrogate.
    const std::wstring& units = path.native();
    std::string text;
    text.reserve(units.size());
    for (std::size_t at = 0; at < units.size(); ++at) {
        // The cast to char16_t keeps each unit within 0 to 0xFFFF before the range tests.
        char32_t code = static_cast<char16_t>(units[at]);
        if (code >= 0xD800 && code <= 0xDBFF && at + 1 < units.size() && units[at + 1] >= 0xDC00 &&
            units[at + 1] <= 0xDFFF) {
            // Units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and `++at` consumes
            // the low unit.
            code = 0x10000 + ((code - 0xD800) << 10) +
                   (static_cast<char16_t>(units[at + 1]) - 0xDC00U);
            ++at;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        const auto put = [&text](char32_t value) { text += static_cast<char>(value); };
        // Encoded by size: one byte below 0x80, two below 0x800, three below 0x10000, four above;
        // U+FFFD takes three.
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | (code >> 6));
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | (code >> 12));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3F));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }
    return text;
#else
    return path.native();
#endif
}

std::string FileNameOf(const std::filesystem::path& path) { return Utf8Of(path.filename()); }

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        // An invalid byte is replaced alone and the scan resumes at the next one, so bytes E2 82
        // 41 give two U+FFFD, then "A".
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            ++at;
        } else {
            valid.append(text.substr(at, length));
            at += length;
        }
    }
    return valid;
}

}  // namespace dotplot
