// SPDX-License-Identifier: MIT
#include "svg_picture.h"

#include <cstdint>

namespace dotplot {

namespace {

// Replaces the four characters with meaning in XML text and in double-quoted attributes, so that
// "a<b" becomes "a&lt;b"; every other byte, UTF-8 included, is copied unchanged.
std::string EscapeXml(std::string_view text) {
    std::string escaped;
    for (const char character : text) {
        switch (character) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += character;
        }
    }
    return escaped;
}

// One decimal at most, never a comma: the same under every locale.
std::string Number(double value) { return FormatNumber(value, 1); }

// Writes each channel as two lower-case hex digits, high nibble first, so red 200, green 0 and
// blue 255 give "#c800ff".
std::string HexColour(Rgb colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex = "#";
    for (const std::uint8_t channel : {colour.red, colour.green, colour.blue}) {
        hex += kHex[channel >> 4];
        hex += kHex[channel & 15];
    }
    return hex;
}

}  // namespace

// Standard Base64 with the "+/" alphabet and "=" padding.
std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Every three bytes or fewer become four characters, so 4 bytes reserve (4+2)/3*4 = 8.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
    // Packs three bytes into 24 bits, first byte highest, and emits four 6-bit digits from the
    // top.
    for (; index + 3 <= bytes.size(); index += 3) {
        const std::uint32_t group =
            (std::uint32_t{static_cast<unsigned char>(bytes[index])} << 16) |
            (std::uint32_t{static_cast<unsigned char>(bytes[index + 1])} << 8) |
            std::uint32_t{static_cast<unsigned char>(bytes[index + 2])};
        text += kDigits[(group >> 18) & 63U];
        text += kDigits[(group >> 12) & 63U];
        text += kDigits[(group >> 6) & 63U];
        text += kDigits[group & 63U];
    }
    // One or two bytes may remain, and the missing bytes count as zero. "Ma" packs 77<<16 | 97<<8,
    // which gives digits 19, 22 and 4, so the output is "TWE=".
    const std::size_t rest = bytes.size() - index;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[index])} << 16;
        if (rest == 2) group |= std::uint32_t{static_cast<unsigned char>(bytes[index + 1])} << 8;
        text += kDigits[(group >> 18) & 63U];
        text += kDigits[(group >> 12) & 63U];
        // With one byte left, only two digits carry data and "==" follows; with two left, three
        // digits and one "=".
        text += rest == 2 ? kDigits[(group >> 6) & 63U] : '=';
        text += '=';
    }
    return text;
}

// Writes the background, the image, the swatches, the frame and lines, then the texts, in that
// order. Later elements are painted on top, so the text and lines lie over the plot. The viewBox
// equals the width and height, so one user unit is one layout pixel.
std::string SvgDocument(const PictureLayout& layout, std::string_view png) {
    const std::string width = Number(layout.width);
    const std::string height = Number(layout.height);
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // xlink:href rather than SVG 2's plain href: renderers of SVG 1.1 and Tiny, Qt's among
    // them, know only the former, and browsers take both.
    svg +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
        width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
    // Paints the whole picture white, so the areas outside the plot are not transparent.
    svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"white\"/>\n";
    const PictureRect& plot = layout.plot;
    // Pixelated keeps one pixel a cell crisp when the picture is scaled up.
    svg += "<image x=\"" + Number(plot.x) + "\" y=\"" + Number(plot.y) + "\" width=\"" +
           Number(plot.width) + "\" height=\"" + Number(plot.height) +
           "\" preserveAspectRatio=\"none\" style=\"image-rendering:pixelated\" "
           "xlink:href=\"data:image/png;base64," +
           Base64(png) + "\"/>\n";
    // Lines and outlines on the middle of their pixels, so they stay one pixel wide.
    for (const PictureSwatch& swatch : layout.swatches)
        svg += "<rect x=\"" + Number(swatch.rect.x + 0.5) + "\" y=\"" +
               Number(swatch.rect.y + 0.5) + "\" width=\"" + Number(swatch.rect.width - 1) +
               "\" height=\"" + Number(swatch.rect.height - 1) + "\" fill=\"" +
               HexColour(swatch.colour) + "\" stroke=\"black\" stroke-width=\"1\"/>\n";
    // The shared stroke applies to the frame and every line, and fill none keeps the frame
    // rectangle hollow.
    svg += "<g stroke=\"black\" stroke-width=\"1\" fill=\"none\">\n";
    const PictureRect& frame = layout.frame;
    // The frame is shifted and shrunk like the swatches. With x 10 and width 100, the rect runs
    // from 10.5 to 109.5, and its 1-pixel stroke covers pixels 10 to 109.
    svg += "<rect x=\"" + Number(frame.x + 0.5) + "\" y=\"" + Number(frame.y + 0.5) +
           "\" width=\"" + Number(frame.width - 1) + "\" height=\"" + Number(frame.height - 1) +
           "\"/>\n";
    for (const PictureLine& line : layout.lines)
        svg += "<line x1=\"" + Number(line.x1) + "\" y1=\"" + Number(line.y1) + "\" x2=\"" +
               Number(line.x2) + "\" y2=\"" + Number(line.y2) + "\"/>\n";
    svg += "</g>\n";
    svg +=
        "<g font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\" font-size=\"11\" "
        "fill=\"black\">\n";
    for (const PictureText& text : layout.texts) {
        // Start and Middle map to their SVG anchors, and any other alignment maps to "end".
        const char* anchor = text.align == TextAlign::Start    ? "start"
                             : text.align == TextAlign::Middle ? "middle"
                                                               : "end";
        // Rotated text is moved to (x, y) and turned by -90 degrees, so it reads bottom to top and
        // its anchor applies along that vertical baseline.
        if (text.upright)
            svg += "<text x=\"" + Number(text.x) + "\" y=\"" + Number(text.y) + "\"";
        else
            svg += "<text transform=\"translate(" + Number(text.x) + " " + Number(text.y) +
                   ") rotate(-90)\"";
        // The text is escaped because it can carry names such as a matrix file's, which may
        // contain "&" or "<".
        svg += std::string(" text-anchor=\"") + anchor + "\">" + EscapeXml(text.text) + "</text>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace dotplot
