// SPDX-License-Identifier: MIT
#include "svg_picture.h"

#include <cstdio>

namespace dotplot {

namespace {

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

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

}  // namespace

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t index = 0;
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
    const std::size_t rest = bytes.size() - index;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[index])} << 16;
        if (rest == 2) group |= std::uint32_t{static_cast<unsigned char>(bytes[index + 1])} << 8;
        text += kDigits[(group >> 18) & 63U];
        text += kDigits[(group >> 12) & 63U];
        text += rest == 2 ? kDigits[(group >> 6) & 63U] : '=';
        text += '=';
    }
    return text;
}

std::string SvgDocument(const SvgPicture& picture) {
    const PictureLayout& layout = picture.layout;
    const double left = PictureLayout::kLeftMargin;
    const double top = PictureLayout::kTopMargin;
    const double right = left + layout.plot_width;
    const double bottom = top + layout.plot_height;
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // xlink:href rather than SVG 2's plain href: renderers of SVG 1.1 and Tiny, Qt's among
    // them, know only the former, and browsers take both.
    svg +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
        std::to_string(layout.width()) + "\" height=\"" + std::to_string(layout.height()) +
        "\" viewBox=\"0 0 " + std::to_string(layout.width()) + " " +
        std::to_string(layout.height()) + "\">\n";
    svg += "<rect width=\"" + std::to_string(layout.width()) + "\" height=\"" +
           std::to_string(layout.height()) + "\" fill=\"white\"/>\n";
    // Pixelated keeps one pixel a cell crisp when the picture is scaled up.
    svg += "<image x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
           std::to_string(layout.plot_width) + "\" height=\"" + std::to_string(layout.plot_height) +
           "\" preserveAspectRatio=\"none\" style=\"image-rendering:pixelated\" "
           "xlink:href=\"data:image/png;base64," +
           Base64(picture.png) + "\"/>\n";
    svg += "<g stroke=\"black\" stroke-width=\"1\" fill=\"none\">\n";
    svg += "<rect x=\"" + Number(left - 0.5) + "\" y=\"" + Number(top - 0.5) + "\" width=\"" +
           Number(layout.plot_width + 1.0) + "\" height=\"" + Number(layout.plot_height + 1.0) +
           "\"/>\n";
    for (const AxisTick& tick : picture.horizontal_ticks) {
        const std::string x = Number(left + tick.offset);
        svg += "<line x1=\"" + x + "\" y1=\"" + Number(top - 0.5) + "\" x2=\"" + x + "\" y2=\"" +
               Number(top - 0.5 - PictureLayout::kTickLength) + "\"/>\n";
    }
    for (const AxisTick& tick : picture.vertical_ticks) {
        const std::string y = Number(top + tick.offset);
        svg += "<line x1=\"" + Number(left - 0.5) + "\" y1=\"" + y + "\" x2=\"" +
               Number(left - 0.5 - PictureLayout::kTickLength) + "\" y2=\"" + y + "\"/>\n";
    }
    svg += "</g>\n";
    svg +=
        "<g font-family=\"Liberation Sans, Arial, Helvetica, sans-serif\" font-size=\"11\" "
        "fill=\"black\">\n";
    for (const AxisTick& tick : picture.horizontal_ticks)
        svg += "<text x=\"" + Number(left + tick.offset) + "\" y=\"" +
               Number(top - PictureLayout::kTickLength - 4) + "\" text-anchor=\"middle\">" +
               std::to_string(tick.position) + "</text>\n";
    for (const AxisTick& tick : picture.vertical_ticks)
        svg += "<text x=\"" + Number(left - PictureLayout::kTickLength - 4) + "\" y=\"" +
               Number(top + tick.offset + 4) + "\" text-anchor=\"end\">" +
               std::to_string(tick.position) + "</text>\n";
    svg += "<text x=\"" + Number((left + right) / 2) + "\" y=\"14\" text-anchor=\"middle\">" +
           EscapeXml(picture.horizontal_title) + "</text>\n";
    svg += "<text transform=\"translate(14 " + Number((top + bottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\">" + EscapeXml(picture.vertical_title) +
           "</text>\n";
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace dotplot
