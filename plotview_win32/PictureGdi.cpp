// SPDX-License-Identifier: MIT
#include "PictureGdi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "WicPng.h"
#include "dpi_scale.h"
#include "wide_text.h"

namespace {

// Rounds down, not towards zero as a cast does: -0.5 gives -1, so a coordinate a little left of or
// above the origin lands one pixel further out.
int Floor(double value) { return static_cast<int>(std::floor(value)); }

// A 24-bit device-independent bitmap, top row first, its pixels blue, green, red.
BITMAPINFO RgbBitmapInfo(std::uint32_t width, std::uint32_t height) {
    // A negative height makes the bitmap top-down. Without it, GDI would read row 0 as the bottom
    // row and the picture would come out upside down.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Rows of a device-independent bitmap are padded to whole 32-bit words.
std::uint32_t DibStride(std::uint32_t width, std::uint32_t bytes_per_pixel) {
    // Rounds the byte count up to a multiple of 4. For width 5 at 3 bytes a pixel: 15 + 3 = 18,
    // masked to 16, so each row carries one padding byte.
    return (width * bytes_per_pixel + 3) & ~3U;
}

struct TDeleteDc {
    void operator()(HDC context) const { DeleteDC(context); }
};
using TMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, TDeleteDc>;

// A font of the picture's face turned a quarter anticlockwise, for the vertical title.
TFont MakeUprightFont(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    description.lfEscapement = 900;
    description.lfOrientation = 900;
    return TFont(CreateFontIndirectW(&description));
}

}  // namespace

int PictureFontHeight(int dpi) { return ScaledToDpi(kExportFontHeight, dpi); }

TFont MakePictureFont(int pixel_height) {
    // The face is chosen once, on the first call, and kept for the process. Arial is used when it
    // exists and also when neither face exists; Liberation Sans is used only when it exists and
    // Arial does not.
    static const wchar_t* const face = HasFontFamily(L"Arial") || !HasFontFamily(L"Liberation Sans")
                                           ? L"Arial"
                                           : L"Liberation Sans";
    // Grey edges only, no colour fringes: a picture without colour stays grey, a grey PNG.
    return TFont(CreateFontW(-pixel_height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                             ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, face));
}

// Draws nothing; this memory context exists only to hold `font` for measuring. The font it
// replaces is kept so the destructor can put it back before deleting the context.
TGdiTextMeasure::TGdiTextMeasure(HFONT font)
    : context_(CreateCompatibleDC(nullptr)), previous_(SelectObject(context_, font)) {
    TEXTMETRICW metrics{};
    // Ascent and descent are read once, here. Later text is measured against the same font, so
    // they do not change.
    GetTextMetricsW(context_, &metrics);
    ascent_ = metrics.tmAscent;
    descent_ = metrics.tmDescent;
}

TGdiTextMeasure::~TGdiTextMeasure() {
    SelectObject(context_, previous_);
    DeleteDC(context_);
}

double TGdiTextMeasure::Width(std::string_view utf8) const {
    // The width is measured on the UTF-16 text, which is the form DrawPicture passes to TextOutW,
    // so measured and drawn widths agree.
    const std::wstring text = WideFromUtf8(utf8);
    SIZE size{};
    GetTextExtentPoint32W(context_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void DrawPixels(HDC context, int left, int top, const dotplot::RgbPixels& pixels) {
    // Empty or null pixels draw nothing, and no buffer is allocated for them.
    if (pixels.data == nullptr || pixels.width == 0 || pixels.height == 0) return;
    const BITMAPINFO info = RgbBitmapInfo(pixels.width, pixels.height);
    // A DIB's rows are padded and its pixels blue first: copied over, channels swapped.
    const std::uint32_t stride = DibStride(pixels.width, 3);
    // Padding bytes stay zero. For width 5, each 16-byte row holds 15 bytes of pixels and one pad
    // byte.
    std::vector<std::uint8_t> bits(std::size_t{stride} * pixels.height);
    for (std::uint32_t row = 0; row < pixels.height; ++row) {
        const std::uint8_t* const in = pixels.Row(row);
        std::uint8_t* const out = bits.data() + std::size_t{row} * stride;
        for (std::size_t byte = 0; byte < std::size_t{pixels.width} * 3; byte += 3) {
            out[byte] = in[byte + 2];
            out[byte + 1] = in[byte + 1];
            out[byte + 2] = in[byte];
        }
    }
    SetDIBitsToDevice(context, left, top, pixels.width, pixels.height, 0, 0, 0, pixels.height,
                      bits.data(), &info, DIB_RGB_COLORS);
}

void DrawPicture(HDC context, int left, int top, const dotplot::PictureLayout& layout,
                 const dotplot::RgbPixels& plot_pixels, HFONT font) {
    const RECT whole{left, top, left + static_cast<int>(layout.width),
                     top + static_cast<int>(layout.height)};
    FillRect(context, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawPixels(context, left + Floor(layout.plot.x), top + Floor(layout.plot.y), plot_pixels);

    // Saving the context means the pen, font, background mode and text alignment set below are all
    // undone by RestoreDC. The caller's context comes back as it was given.
    const int saved = SaveDC(context);
    SelectObject(context, GetStockObject(BLACK_PEN));
    // A w x h rectangle's outline covers its w by h pixels, as the Qt viewer draws it.
    const auto outline = [&](const dotplot::PictureRect& rect, HBRUSH fill) {
        // Each corner is floored separately, but the size is cast. So x = 10.7 with width 20 gives
        // a box from 10 to 30, and FrameRect then covers pixels 10 to 29.
        const RECT box{left + Floor(rect.x), top + Floor(rect.y),
                       left + Floor(rect.x) + static_cast<int>(rect.width),
                       top + Floor(rect.y) + static_cast<int>(rect.height)};
        if (fill != nullptr) FillRect(context, &box, fill);
        FrameRect(context, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    };
    outline(layout.frame, nullptr);
    for (const dotplot::PictureLine& line : layout.lines) {
        // GDI leaves out a line's last pixel; the layout's lines include both ends.
        const int x1 = left + Floor(line.x1);
        const int y1 = top + Floor(line.y1);
        const int x2 = left + Floor(line.x2);
        const int y2 = top + Floor(line.y2);
        MoveToEx(context, x1, y1, nullptr);
        // Extends the end by one pixel towards the direction of travel. A line from (2,3) to (7,3)
        // is drawn to (8,3), so pixel 7 is painted. A one-point line is not extended.
        LineTo(context, x2 + (x2 > x1) - (x2 < x1), y2 + (y2 > y1) - (y2 < y1));
    }
    for (const dotplot::PictureSwatch& swatch : layout.swatches) {
        // Each swatch gets its own brush in its own colour. The box is filled first and then
        // framed in black.
        const TGdiObject<HBRUSH> brush(
            CreateSolidBrush(RGB(swatch.colour.red, swatch.colour.green, swatch.colour.blue)));
        outline(swatch.rect, brush.get());
    }

    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, RGB(0, 0, 0));
    // With TA_BASELINE, each text's y is its baseline, not its top.
    SetTextAlign(context, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    const TFont upright_font = MakeUprightFont(font);
    for (const dotplot::PictureText& text : layout.texts) {
        const std::wstring wide = WideFromUtf8(text.text);
        const int length = static_cast<int>(wide.size());
        // The normal font is selected again on every pass because the other branch leaves the
        // rotated font selected. Width is always measured in the normal font, which gives the
        // length along the text in either direction.
        SelectObject(context, font);
        SIZE size{};
        GetTextExtentPoint32W(context, wide.c_str(), length, &size);
        const double width = size.cx;
        // Shifts the anchor against the text's direction. For Middle with a width of 40, start is
        // -20, so text anchored at x = 100 begins at 80.
        const double start = text.align == dotplot::TextAlign::Start    ? 0
                             : text.align == dotplot::TextAlign::Middle ? -width / 2
                                                                        : -width;
        if (text.upright) {
            TextOutW(context, left + static_cast<int>(std::lround(text.x + start)),
                     top + static_cast<int>(std::lround(text.y)), wide.c_str(), length);
        } else {
            // Runs upwards from its anchor: `start` pixels along the text is up the picture.
            SelectObject(context, upright_font.get());
            TextOutW(context, left + static_cast<int>(std::lround(text.x)),
                     top + static_cast<int>(std::lround(text.y - start)), wide.c_str(), length);
        }
    }
    // RestoreDC runs before `upright_font` goes out of scope, so the rotated font is no longer
    // selected in the context when that local is released.
    RestoreDC(context, saved);
}

TGdiPictureToolkit::TGdiPictureToolkit(int font_height)
    : font_(MakePictureFont(font_height)), measure_(font_.get()) {}

std::optional<dotplot::RgbImage> TGdiPictureToolkit::Draw(
    const dotplot::PictureLayout& layout, const dotplot::RgbPixels& plot_pixels) const {
    dotplot::RgbImage image;
    // Rounds the size down but keeps it at least 1 by 1. A layout 0.4 pixels wide still gets one
    // column.
    image.width = static_cast<std::uint32_t>(std::max(layout.width, 1.0));
    image.height = static_cast<std::uint32_t>(std::max(layout.height, 1.0));

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(image.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(image.height);  // top row first
    info.bmiHeader.biPlanes = 1;
    // Uses 32 bits a pixel here. Rows are then width × 4 bytes, always a whole number of 32-bit
    // words, so the copy below can index pixels without a stride.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const TGdiObject<HBITMAP> bitmap(
        CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const TMemoryDc context(CreateCompatibleDC(nullptr));
    // If the bitmap or the context cannot be made, the result is empty and nothing is drawn.
    if (!bitmap || !context || bits == nullptr) return std::nullopt;
    const HGDIOBJ previous = SelectObject(context.get(), bitmap.get());
    DrawPicture(context.get(), 0, 0, layout, plot_pixels, font_.get());
    // GDI may hold back drawing calls. The flush makes sure the pixels are in `bits` before they
    // are read.
    GdiFlush();
    // Puts the context's own bitmap back, so the DIB section is no longer selected when the
    // context and the bitmap are destroyed.
    SelectObject(context.get(), previous);

    // Blue, green, red and a byte unused a pixel.
    const auto* drawn = static_cast<const std::uint8_t*>(bits);
    image.pixels.resize(std::size_t{image.width} * image.height);
    for (std::size_t index = 0; index < image.pixels.size(); ++index)
        image.pixels[index] = {drawn[index * 4 + 2], drawn[index * 4 + 1], drawn[index * 4]};
    return image;
}

std::string TGdiPictureToolkit::EncodePng(const dotplot::RgbPixels& pixels) const {
    // An encoding failure comes back as an empty string, not as an error.
    return ::EncodePng(pixels).value_or(std::string());
}
