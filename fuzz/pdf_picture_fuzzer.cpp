// SPDX-License-Identifier: MIT
// The PDF writer on any names: the titles and the records' names are the input's parts split
// by NULs, whatever their bytes. Every text of the layout must come out as one literal string
// shown with Tj, in order, which unescaped holds one byte a character, each printable ASCII
// character as it stands and '?' or a code of 128 and more for any other; and the
// cross-reference table must point at every object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "picture/pdf_picture.h"

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// The literal string that starts at `at` (its "("), unescaped; `at` moves past its ")".
std::string Unescaped(std::string_view pdf, std::size_t& at) {
    Check(pdf[at] == '(');
    std::string bytes;
    for (++at; at < pdf.size() && pdf[at] != ')'; ++at) {
        // The writer escapes nothing but the delimiters, the backslash and, in octal, every
        // byte that is no printable ASCII; an unescaped "(" would nest.
        Check(pdf[at] != '(');
        if (pdf[at] != '\\') {
            bytes += pdf[at];
            continue;
        }
        Check(at + 1 < pdf.size());
        const char next = pdf[++at];
        if (next == '(' || next == ')' || next == '\\') {
            bytes += next;
            continue;
        }
        Check(at + 2 < pdf.size());
        int value = 0;
        for (int digit = 0; digit < 3; ++digit, ++at) {
            Check(pdf[at] >= '0' && pdf[at] <= '7');
            value = value * 8 + (pdf[at] - '0');
        }
        --at;
        Check(value < 0x20 || value >= 0x7F);
        bytes += static_cast<char>(value);
    }
    Check(at < pdf.size());
    ++at;
    return bytes;
}

// The bytes of the character at `at`: its UTF-8 sequence, or one byte that starts none.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte < 0x80                   ? 1
                               : byte >= 0xC2 && byte < 0xE0 ? 2
                               : byte >= 0xE0 && byte < 0xF0 ? 3
                               : byte >= 0xF0 && byte < 0xF5 ? 4
                                                             : 1;
    if (length == 1 || at + length > text.size()) return 1;
    std::uint32_t point = byte & (0x7FU >> length);
    for (std::size_t next = 1; next < length; ++next) {
        const auto continuation = static_cast<unsigned char>(text[at + next]);
        if ((continuation & 0xC0U) != 0x80) return 1;
        point = (point << 6) | (continuation & 0x3FU);
    }
    if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point < 0xE000))) ||
        (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
        return 1;
    return length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\0', start);
        parts.emplace_back(input.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    dotplot::PictureContent content;
    content.plot_width = 60;
    content.plot_height = 40;
    content.length1 = 60;
    content.length2 = 40;
    content.horizontal_title = parts[0];
    content.vertical_title = parts.size() > 1 ? parts[1] : "";
    for (std::size_t index = 2; index < parts.size() && index < 6; ++index)
        content.horizontal_records.push_back({parts[index], (index - 2) * 15, 14});
    content.legend_shades = {{dotplot::Rgb::Grey(0), parts.back()}};
    const dotplot::PictureLayout layout =
        dotplot::LayOutPicture(content, dotplot::ExportFontMeasure());
    const std::vector<dotplot::Rgb> pixels(60 * 40, dotplot::Rgb::Grey(128));
    const std::string pdf = dotplot::PdfDocument(
        layout,
        dotplot::PdfImageOf(content, layout.plot, dotplot::PackedPixels(pixels.data(), 60, 40)),
        size % 2 == 0);

    // Every text in order, as one string shown by Tj.
    std::size_t at = 0;
    for (const dotplot::PictureText& text : layout.texts) {
        at = pdf.find(" Tm (", at);
        Check(at != std::string::npos);
        at += 4;
        const std::string shown = Unescaped(pdf, at);
        Check(std::string_view(pdf).substr(at, 7) == " Tj ET\n");
        std::size_t index = 0;
        for (std::size_t byte = 0; byte < text.text.size();
             byte += CharacterLength(text.text, byte), ++index) {
            Check(index < shown.size());
            const auto character = static_cast<unsigned char>(text.text[byte]);
            const auto drawn = static_cast<unsigned char>(shown[index]);
            if (character >= 0x20 && character < 0x7F)
                Check(drawn == character);
            else
                Check(drawn == '?' || drawn >= 0x80);
        }
        Check(index == shown.size());
    }
    Check(pdf.find(" Tm (", at) == std::string::npos);

    // The cross-reference table: its entries point at "N 0 obj".
    const std::size_t startxref = pdf.rfind("startxref\n");
    Check(startxref != std::string::npos);
    const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
    Check(pdf.compare(xref, 12, "xref\n0 8\n000") == 0);
    for (int object = 1; object < 8; ++object) {
        const std::size_t entry = xref + 9 + 20 * static_cast<std::size_t>(object);
        const std::size_t offset = std::stoul(pdf.substr(entry, 10));
        const std::string head = std::to_string(object) + " 0 obj\n";
        Check(pdf.compare(offset, head.size(), head) == 0);
    }
    return 0;
}
