// SPDX-License-Identifier: MIT
#include "picture/pdf_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/helvetica_metrics.h"

#if VEXARON_HAVE_ZLIB
#include <zlib.h>
#endif

namespace dotplot {

namespace {

// The layout's pixel in points: 96 pixels an inch, as an SVG's.
constexpr double kPointsPerPixel = 0.75;
// The text's size in the layout's pixels, as the layout measured it.
constexpr double kFontSize = ExportFontMeasure::kPixelSize;

std::string Number(double value) { return FormatNumber(value, 3); }

// The code points of UTF-8 text, a byte that starts no valid sequence as U+FFFD.
std::u32string CodePoints(std::string_view utf8) {
    std::u32string points;
    for (std::size_t index = 0; index < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[index]);
        std::size_t length = 0;
        char32_t point = 0;
        if (byte < 0x80) {
            length = 1;
            point = byte;
        } else if (byte >= 0xC2 && byte < 0xE0) {
            length = 2;
            point = byte & 0x1FU;
        } else if (byte >= 0xE0 && byte < 0xF0) {
            length = 3;
            point = byte & 0x0FU;
        } else if (byte >= 0xF0 && byte < 0xF5) {
            length = 4;
            point = byte & 0x07U;
        }
        bool valid = length > 0 && index + length <= utf8.size();
        for (std::size_t next = 1; valid && next < length; ++next) {
            const auto continuation = static_cast<unsigned char>(utf8[index + next]);
            if ((continuation & 0xC0U) != 0x80) valid = false;
            point = (point << 6) | (continuation & 0x3FU);
        }
        if (valid && ((length == 3 && (point < 0x800 || (point >= 0xD800 && point < 0xE000))) ||
                      (length == 4 && (point < 0x10000 || point > 0x10FFFF))))
            valid = false;
        if (!valid) {
            points += U'\uFFFD';
            ++index;
            continue;
        }
        points += point;
        index += length;
    }
    return points;
}

std::string Utf8OfPoint(char32_t point) {
    std::string text;
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
    return text;
}

// A text as the font draws it: its WinAnsiEncoding codes, '?' for a character the encoding
// lacks, and whether there was one.
struct EncodedText {
    std::string codes;
    bool substituted = false;
};

EncodedText Encode(const std::u32string& points) {
    EncodedText encoded;
    for (const char32_t point : points) {
        const std::optional<std::uint8_t> code = WinAnsiCode(point);
        encoded.codes += code ? static_cast<char>(*code) : '?';
        if (!code) encoded.substituted = true;
    }
    return encoded;
}

// A PDF literal string: the delimiters and the escape character escaped, every byte outside
// printable ASCII written in octal, so no name can end the string or the content stream.
std::string LiteralString(std::string_view bytes) {
    std::string literal = "(";
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '(' || character == ')' || character == '\\') {
            literal += '\\';
            literal += character;
        } else if (byte < 0x20 || byte >= 0x7F) {
            literal += '\\';
            literal += static_cast<char>('0' + (byte >> 6));
            literal += static_cast<char>('0' + ((byte >> 3) & 7));
            literal += static_cast<char>('0' + (byte & 7));
        } else {
            literal += character;
        }
    }
    return literal + ")";
}

// A text string in UTF-16BE with its byte-order mark, as hex: any character at all.
std::string Utf16HexString(const std::u32string& points) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex = "<FEFF";
    const auto unit = [&](std::uint32_t value) {
        for (int shift = 12; shift >= 0; shift -= 4) hex += kHex[(value >> shift) & 15U];
    };
    for (const char32_t point : points) {
        if (point >= 0x10000) {
            const std::uint32_t rest = point - 0x10000;
            unit(0xD800 + (rest >> 10));
            unit(0xDC00 + (rest & 0x3FF));
        } else {
            unit(point);
        }
    }
    return hex + ">";
}

double DrawnWidth(std::string_view codes) {
    double width = 0;
    for (const char code : codes) width += HelveticaWidth(static_cast<std::uint8_t>(code));
    return width * kFontSize / 1000;
}

std::string Grey(std::uint8_t grey) { return Number(grey / 255.0); }

// The fill colour's operator: grey as ever, a colour in red, green and blue.
std::string FillColour(Rgb colour) {
    if (colour.IsGrey()) return Grey(colour.red) + " g";
    return Grey(colour.red) + " " + Grey(colour.green) + " " + Grey(colour.blue) + " rg";
}

void AppendText(std::string& content, const PictureText& text) {
    const std::u32string points = CodePoints(text.text);
    const EncodedText encoded = Encode(points);
    const double width = DrawnWidth(encoded.codes);
    const double shift = text.align == TextAlign::Start    ? 0
                         : text.align == TextAlign::Middle ? width / 2
                                                           : width;
    // The page's y runs downwards (see PdfDocument), so the text matrix mirrors it back:
    // upright left to right, or turned a quarter anticlockwise, running upwards.
    const std::string matrix = text.upright
                                   ? "1 0 0 -1 " + Number(text.x - shift) + " " + Number(text.y)
                                   : "0 -1 -1 0 " + Number(text.x) + " " + Number(text.y + shift);
    if (encoded.substituted)
        content += "/Span << /ActualText " + Utf16HexString(points) + " >> BDC\n";
    content += "BT /F1 " + Number(kFontSize) + " Tf " + matrix + " Tm " +
               LiteralString(encoded.codes) + " Tj ET\n";
    if (encoded.substituted) content += "EMC\n";
}

// A box outlined on the middle of its edge pixels, as the SVG draws it.
std::string OutlineRect(const PictureRect& rect) {
    return Number(rect.x + 0.5) + " " + Number(rect.y + 0.5) + " " + Number(rect.width - 1) + " " +
           Number(rect.height - 1) + " re";
}

std::optional<std::string> Deflate(const std::vector<std::uint8_t>& bytes) {
#if VEXARON_HAVE_ZLIB
    if (bytes.size() > std::numeric_limits<uLong>::max() / 2) return std::nullopt;
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, bytes.data(),
                  static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        return std::nullopt;
    packed.resize(size);
    return packed;
#else
    (void)bytes;
    return std::nullopt;
#endif
}

// The file as it grows, with each object's offset for the cross-reference table.
class PdfFile {
  public:
    PdfFile() {
        // A comment of bytes above 127 after the header tells a transfer the file is binary.
        bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    }
    void Object(std::string_view body) {
        offsets_.push_back(bytes_.size());
        bytes_ += std::to_string(offsets_.size()) + " 0 obj\n";
        bytes_ += body;
        bytes_ += "\nendobj\n";
    }
    void Stream(std::string_view dictionary, std::string_view data) {
        std::string body = "<< ";
        body += dictionary;
        body += " /Length " + std::to_string(data.size()) + " >>\nstream\n";
        body += data;
        body += "\nendstream";
        Object(body);
    }
    std::string Finish(int root) {
        const std::size_t xref = bytes_.size();
        bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n";
        // Each entry is exactly 20 bytes, its end of line two.
        bytes_ += "0000000000 65535 f \n";
        for (const std::size_t offset : offsets_) {
            std::string digits = std::to_string(offset);
            bytes_ += std::string(10 - std::min<std::size_t>(10, digits.size()), '0') + digits +
                      " 00000 n \n";
        }
        bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
                  std::to_string(root) + " 0 R /Info " + std::to_string(offsets_.size()) +
                  " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return std::move(bytes_);
    }

  private:
    std::string bytes_;
    std::vector<std::size_t> offsets_;
};

}  // namespace

PdfPlotImage PdfImageOf(const PictureContent& content, const PictureRect& plot,
                        const RgbPixels& view_pixels) {
    PdfPlotImage image;
    const auto copy_view = [&] {
        image.pixels.width = view_pixels.width;
        image.pixels.height = view_pixels.height;
        image.pixels.pixels.resize(std::size_t{view_pixels.width} * view_pixels.height);
        for (std::uint32_t row = 0; row < view_pixels.height; ++row)
            for (std::uint32_t column = 0; column < view_pixels.width; ++column)
                image.pixels.pixels[std::size_t{row} * view_pixels.width + column] =
                    view_pixels.At(column, row);
        image.place = {plot.x, plot.y, static_cast<double>(view_pixels.width),
                       static_cast<double>(view_pixels.height)};
        return image;
    };
    const ViewRegion& region = content.region;
    const std::uint64_t scale = std::max<std::uint64_t>(content.scale, 1);
    const double columns_total = static_cast<double>((content.length1 + scale - 1) / scale);
    const double rows_total = static_cast<double>((content.length2 + scale - 1) / scale);
    if (!content.has_plot || region.cells_per_pixel > 1 || region.cells_per_pixel <= 0 ||
        view_pixels.width == 0 || view_pixels.height == 0)
        return copy_view();
    // The stored cells the plot area shows a part of, within the plot.
    const double per_pixel = region.cells_per_pixel;
    const double first_column = std::max(0.0, std::floor(region.left));
    const double end_column =
        std::min(columns_total, std::ceil(region.left + view_pixels.width * per_pixel));
    const double first_row = std::max(0.0, std::floor(region.top));
    const double end_row =
        std::min(rows_total, std::ceil(region.top + view_pixels.height * per_pixel));
    if (end_column <= first_column || end_row <= first_row) return copy_view();
    const auto columns = static_cast<std::uint32_t>(end_column - first_column);
    const auto rows = static_cast<std::uint32_t>(end_row - first_row);
    // Each cell's grey from the view's pixel at its middle: at a pixel or more a cell, that
    // pixel's middle lies within the cell, so the pixel shows it.
    const auto pixel_of = [per_pixel](double cell, double origin, std::uint32_t pixels) {
        const double at = std::floor((cell + 0.5 - origin) / per_pixel);
        return static_cast<std::uint32_t>(std::clamp(at, 0.0, static_cast<double>(pixels - 1)));
    };
    std::vector<std::uint32_t> source_columns(columns);
    for (std::uint32_t column = 0; column < columns; ++column)
        source_columns[column] = pixel_of(first_column + column, region.left, view_pixels.width);
    image.pixels.width = columns;
    image.pixels.height = rows;
    image.pixels.pixels.resize(std::size_t{columns} * rows);
    for (std::uint32_t row = 0; row < rows; ++row) {
        const std::uint32_t source_row = pixel_of(first_row + row, region.top, view_pixels.height);
        Rgb* target = image.pixels.pixels.data() + std::size_t{row} * columns;
        for (std::uint32_t column = 0; column < columns; ++column)
            target[column] = view_pixels.At(source_columns[column], source_row);
    }
    image.place = {plot.x + (first_column - region.left) / per_pixel,
                   plot.y + (first_row - region.top) / per_pixel, columns / per_pixel,
                   rows / per_pixel};
    return image;
}

bool PdfCompresses() { return VEXARON_HAVE_ZLIB != 0; }

std::string PdfDocument(const PictureLayout& layout, const PdfPlotImage& image, bool compress) {
    PdfFile file;
    file.Object("<< /Type /Catalog /Pages 2 0 R >>");
    file.Object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    const std::string page_width = Number(layout.width * kPointsPerPixel);
    const std::string page_height = Number(layout.height * kPointsPerPixel);
    file.Object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + page_width + " " + page_height +
                "] /Resources << /Font << /F1 4 0 R >> /XObject << /Im1 5 0 R >> >> "
                "/Contents 6 0 R >>");
    // The widths are the font's own; given, a reader that draws another face in its place
    // keeps every text as wide as laid out.
    std::string widths;
    for (int code = 32; code <= 255; ++code) {
        if (code > 32) widths += ' ';
        widths += std::to_string(HelveticaWidth(static_cast<std::uint8_t>(code)));
    }
    file.Object(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
        "/FirstChar 32 /LastChar 255 /Widths [" +
        widths + "] >>");

    const RgbImage& pixels = image.pixels;
    // Grey pixels as one grey channel, as a plot without colour always was; colour in RGB.
    const bool grey = AllGrey(pixels.View());
    const std::string image_dictionary =
        "/Type /XObject /Subtype /Image /Width " + std::to_string(std::max(pixels.width, 1U)) +
        " /Height " + std::to_string(std::max(pixels.height, 1U)) +
        (grey ? " /ColorSpace /DeviceGray" : " /ColorSpace /DeviceRGB") +
        " /BitsPerComponent 8 /Interpolate false";
    std::vector<std::uint8_t> samples;
    samples.reserve(pixels.pixels.size() * (grey ? 1 : 3));
    for (const Rgb pixel : pixels.pixels) {
        samples.push_back(pixel.red);
        if (!grey) {
            samples.push_back(pixel.green);
            samples.push_back(pixel.blue);
        }
    }
    if (samples.empty()) samples.assign(1, 255);
    const std::optional<std::string> packed = compress ? Deflate(samples) : std::nullopt;
    if (packed)
        file.Stream(image_dictionary + " /Filter /FlateDecode", *packed);
    else
        file.Stream(
            image_dictionary,
            std::string_view(reinterpret_cast<const char*>(samples.data()), samples.size()));

    // The layout's pixels, y running downwards from the page's top, as the layout has them.
    std::string content = Number(kPointsPerPixel) + " 0 0 " + Number(-kPointsPerPixel) + " 0 " +
                          page_height + " cm\n";
    content += "1 g 0 0 " + Number(layout.width) + " " + Number(layout.height) + " re f\n";
    const PictureRect& plot = layout.plot;
    const std::string plot_rect = Number(plot.x) + " " + Number(plot.y) + " " + Number(plot.width) +
                                  " " + Number(plot.height) + " re";
    content += "q " + plot_rect + " W n\n";
    content += Grey(image.background) + " g " + plot_rect + " f\n";
    // The image's first row at its top: the unit square's top edge maps to place.y.
    content += Number(image.place.width) + " 0 0 " + Number(-image.place.height) + " " +
               Number(image.place.x) + " " + Number(image.place.y + image.place.height) +
               " cm /Im1 Do\nQ\n";
    content += "1 w 0 G\n";
    for (const PictureSwatch& swatch : layout.swatches)
        content += FillColour(swatch.colour) + " " + OutlineRect(swatch.rect) + " B\n";
    content += OutlineRect(layout.frame) + " S\n";
    for (const PictureLine& line : layout.lines)
        content += Number(line.x1) + " " + Number(line.y1) + " m " + Number(line.x2) + " " +
                   Number(line.y2) + " l S\n";
    // Further vector parts of the layout (annotation tracks, say) are drawn here too, before
    // the texts, which go on top.
    content += "0 g\n";
    for (const PictureText& text : layout.texts) AppendText(content, text);
    file.Stream("", content);
    file.Object("<< /Producer (vexaron-plot) >>");
    return file.Finish(1);
}

std::vector<std::string> UnencodableCharacters(const PictureLayout& layout) {
    std::vector<std::string> found;
    for (const PictureText& text : layout.texts) {
        for (const char32_t point : CodePoints(text.text)) {
            if (WinAnsiCode(point)) continue;
            std::string character = Utf8OfPoint(point);
            if (std::find(found.begin(), found.end(), character) == found.end())
                found.push_back(std::move(character));
        }
    }
    return found;
}

}  // namespace dotplot
