// SPDX-License-Identifier: MIT
// The PDF picture rendered back by poppler (pdftoppm, pdftotext), where it is installed: its
// page has the PNG's size at 96 dots per inch, its plot area the view's pixels, its frame and
// texts the layout's places, and every text reads back as it was, odd characters and all.
// (Rendered at 96 dots per inch, poppler smooths an image drawn one to one by a fraction of
// a pixel; the pictures are read at four times that.)
#include "picture/pdf_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "picture/helvetica_metrics.h"
#include "temp_folder.h"

namespace {

// A grey image read back from a rendered page.
struct GreyImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};
using dotplot::PictureContent;
using dotplot::PictureLayout;

// Whether poppler's tools can be run here; they are Linux programs, so not under Wine.
bool HasPoppler() {
#if defined(_WIN32)
    return false;
#else
    return std::system("pdftoppm -v >/dev/null 2>&1") == 0 &&
           std::system("pdftotext -v >/dev/null 2>&1") == 0;
#endif
}

#define SKIP_WITHOUT_POPPLER()                                                                 \
    if (!HasPoppler())                                                                         \
    GTEST_SKIP() << "pdftoppm and pdftotext (poppler-utils) are not at hand here (under Wine " \
                    "they never are)"

// A view whose pixels are a pattern one can check: cells on the diagonal and a block.
struct SampleView {
    PictureContent content;
    std::vector<std::uint8_t> greys;
    std::vector<dotplot::Rgb> pixels;  // the greys as the picture's pixels
};

SampleView MakeView(std::uint32_t width, std::uint32_t height, dotplot::ViewRegion region,
                    std::uint64_t length1, std::uint64_t length2) {
    SampleView view;
    view.content.plot_width = width;
    view.content.plot_height = height;
    view.content.region = region;
    view.content.length1 = length1;
    view.content.length2 = length2;
    view.content.legend_shades = {{dotplot::Rgb::Grey(0), "black: a set cell"}};
    view.greys.resize(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const double column = region.left + (x + 0.5) * region.cells_per_pixel;
            const double row = region.top + (y + 0.5) * region.cells_per_pixel;
            std::uint8_t grey = 255;
            if (column >= static_cast<double>(length1) || row >= static_cast<double>(length2))
                grey = dotplot::kOutsideGrey;
            else if (static_cast<int>(column) == static_cast<int>(row))
                grey = 0;
            else if (static_cast<int>(column) % 7 < 2)
                grey = 128;
            view.greys[std::size_t{y} * width + x] = grey;
        }
    }
    view.pixels = dotplot::GreyPixelsOf(view.greys);
    return view;
}

dotplot::RgbPixels PixelsOf(const SampleView& view) {
    return dotplot::PackedPixels(view.pixels.data(), view.content.plot_width,
                                 view.content.plot_height);
}

// A binary PGM as pdftoppm writes it.
GreyImage ReadPgm(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string magic;
    unsigned maximum = 0;
    GreyImage image;
    stream >> magic >> image.width >> image.height >> maximum;
    stream.get();
    if (magic != "P5" || maximum != 255) return {};
    image.pixels.resize(std::size_t{image.width} * image.height);
    stream.read(reinterpret_cast<char*>(image.pixels.data()),
                static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

constexpr std::uint32_t kSamples = 4;  // rendered pixels a layout's pixel, each way

struct Rendered {
    GreyImage page;
    std::string text;   // pdftotext's
    std::string boxes;  // pdftotext -bbox's words and where they are
};

Rendered Render(const test_support::TempFolder& folder, const std::string& pdf) {
    const std::filesystem::path file = folder.Write("picture.pdf", pdf);
    const std::string name = file.string();
    const std::string base = (folder / "page").string();
    Rendered rendered;
    if (std::system(("pdftoppm -r 384 -gray -singlefile '" + name + "' '" + base + "'").c_str()) !=
        0)
        return rendered;
    rendered.page = ReadPgm(base + ".pgm");
    const std::string text = (folder / "text.txt").string();
    const std::string boxes = (folder / "boxes.html").string();
    if (std::system(("pdftotext -enc UTF-8 '" + name + "' '" + text + "'").c_str()) == 0)
        rendered.text = test_support::ReadBytes(text);
    if (std::system(("pdftotext -bbox -enc UTF-8 '" + name + "' '" + boxes + "'").c_str()) == 0)
        rendered.boxes = test_support::ReadBytes(boxes);
    return rendered;
}

// The left edge of the first word `word` that pdftotext found, in the layout's pixels.
std::optional<double> WordStart(const std::string& boxes, const std::string& word) {
    const std::regex pattern(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" "
        "yMax=\"[0-9.]+\">" +
        std::regex_replace(word, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") + "</word>");
    std::smatch match;
    if (!std::regex_search(boxes, match, pattern)) return std::nullopt;
    return std::stod(match[1]) / 0.75;
}

TEST(PdfPicture, RendersAsTheLayoutPlacesIt) {
    SKIP_WITHOUT_POPPLER();
    // A view of many cells a pixel (the view's pixels go in) and one zoomed in, a cell four
    // pixels from a fraction of a cell on, its right part beyond the plot (one pixel a cell).
    const struct {
        const char* name;
        SampleView view;
    } cases[] = {
        {"raster", MakeView(120, 90, {0, 0, 2.5}, 300, 225)},
        {"cells", MakeView(120, 90, {3.5, 1.25, 0.25}, 30, 40)},
    };
    for (const auto& [name, view] : cases) {
        SCOPED_TRACE(name);
        const PictureLayout layout =
            dotplot::LayOutPicture(view.content, dotplot::ExportFontMeasure());
        const test_support::TempFolder folder;
        const Rendered rendered = Render(
            folder, dotplot::PdfDocument(
                        layout, dotplot::PdfImageOf(view.content, layout.plot, PixelsOf(view))));
        // Rendered at four times 96 dots per inch, each of the layout's pixels is read at its
        // middle, clear of how the renderer smooths the edges of an image.
        ASSERT_EQ(rendered.page.width, kSamples * static_cast<std::uint32_t>(layout.width));
        ASSERT_EQ(rendered.page.height, kSamples * static_cast<std::uint32_t>(layout.height));
        const auto at = [&](double x, double y) {
            const auto sample = [](double pixel) {
                return static_cast<std::size_t>(pixel) * kSamples + kSamples / 2;
            };
            return static_cast<int>(
                rendered.page.pixels[sample(y) * rendered.page.width + sample(x)]);
        };
        // The plot area holds the view's pixels, each where the PNG has it.
        const auto plot_x = static_cast<std::uint32_t>(layout.plot.x);
        const auto plot_y = static_cast<std::uint32_t>(layout.plot.y);
        int wrong = 0;
        for (std::uint32_t y = 0; y < view.content.plot_height; ++y)
            for (std::uint32_t x = 0; x < view.content.plot_width; ++x)
                if (std::abs(at(plot_x + x, plot_y + y) -
                             view.greys[std::size_t{y} * view.content.plot_width + x]) > 2)
                    ++wrong;
        EXPECT_EQ(wrong, 0);
        // The frame one pixel outside it, black, and white beyond.
        const double middle_y = layout.plot.y + layout.plot.height / 2;
        EXPECT_LT(at(layout.frame.x, middle_y), 64);
        EXPECT_GT(at(layout.frame.x - 2, middle_y), 192);
        EXPECT_LT(at(layout.frame.right() - 1, middle_y), 64);
        // Every upright text starts where the layout measured it, whatever its alignment.
        std::map<std::string, int> words;  // a word found once only stands for one text
        for (const dotplot::PictureText& text : layout.texts) {
            std::istringstream split(text.text);
            for (std::string word; split >> word;) ++words[word];
        }
        for (const dotplot::PictureText& text : layout.texts) {
            if (!text.upright || words[text.text] != 1) continue;
            SCOPED_TRACE(text.text);
            const std::optional<double> start = WordStart(rendered.boxes, text.text);
            ASSERT_TRUE(start.has_value()) << rendered.boxes;
            EXPECT_NEAR(*start, text.bounds.x, 1.0);
        }
        EXPECT_NE(rendered.text.find("chain 1"), std::string::npos) << rendered.text;
        EXPECT_NE(rendered.text.find("chain 2"), std::string::npos) << rendered.text;
        EXPECT_NE(rendered.text.find("black: a set cell"), std::string::npos) << rendered.text;
    }
}

TEST(PdfPicture, EveryNameReadsBackAsWritten) {
    SKIP_WITHOUT_POPPLER();
    // Names that could end a string or the content stream, or that the font's encoding
    // has, or has not (drawn as '?', read back through the text's own characters).
    const struct {
        std::string title;
        std::vector<std::string> unencodable;
    } cases[] = {
        {"HBB_(HUMAN)) \\) (", {}},       {"C:\\data\\globin.fa ET Tj", {}},
        {"Müller–Lüdenscheid … 5 €", {}}, {"α-helix β2 (Δ12)", {"α", "β", "Δ"}},
        {"受体 𝔸", {"受", "体", "𝔸"}},
    };
    for (const auto& [title, unencodable] : cases) {
        SCOPED_TRACE(title);
        SampleView view = MakeView(40, 30, {0, 0, 1}, 40, 30);
        view.content.horizontal_title = title;
        view.content.vertical_title = title + " 2";
        const PictureLayout layout =
            dotplot::LayOutPicture(view.content, dotplot::ExportFontMeasure());
        EXPECT_EQ(dotplot::UnencodableCharacters(layout), unencodable);
        const test_support::TempFolder folder;
        const Rendered rendered = Render(
            folder, dotplot::PdfDocument(
                        layout, dotplot::PdfImageOf(view.content, layout.plot, PixelsOf(view))));
        ASSERT_GT(rendered.page.width, 0U);
        EXPECT_NE(rendered.text.find(title), std::string::npos) << rendered.text;
        EXPECT_NE(rendered.text.find(title + " 2"), std::string::npos) << rendered.text;
    }
}

// The cross-reference table's offsets, each pointing at its object, and the image stream as
// long as it says; with and without compression.
TEST(PdfPicture, CrossReferencesPointAtTheirObjects) {
    for (const bool compress : {true, false}) {
        SCOPED_TRACE(compress);
        const SampleView view = MakeView(64, 48, {0, 0, 1}, 64, 48);
        const PictureLayout layout =
            dotplot::LayOutPicture(view.content, dotplot::ExportFontMeasure());
        const std::string pdf = dotplot::PdfDocument(
            layout, dotplot::PdfImageOf(view.content, layout.plot, PixelsOf(view)), compress);
        ASSERT_EQ(pdf.rfind("%%EOF\n"), pdf.size() - 6);
        const std::size_t startxref = pdf.rfind("startxref\n");
        ASSERT_NE(startxref, std::string::npos);
        const std::size_t xref = std::stoul(pdf.substr(startxref + 10));
        ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
        std::istringstream table(pdf.substr(xref + 5));
        int first = -1;
        int count = 0;
        table >> first >> count;
        ASSERT_EQ(first, 0);
        ASSERT_EQ(count, 8);
        table.get();
        std::string entry(20, '\0');
        table.read(entry.data(), 20);
        EXPECT_EQ(entry, "0000000000 65535 f \n");
        for (int object = 1; object < count; ++object) {
            table.read(entry.data(), 20);
            ASSERT_EQ(entry.substr(10), " 00000 n \n");
            const std::size_t offset = std::stoul(entry.substr(0, 10));
            EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6,
                                  std::to_string(object) + " 0 obj"),
                      0)
                << object;
        }
        const std::smatch image = [&] {
            std::smatch match;
            std::regex_search(pdf, match,
                              std::regex("/Height 48 [^>]*?(/Filter /FlateDecode )?"
                                         "/Length ([0-9]+) >>\nstream\n"));
            return match;
        }();
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image[1].matched, compress && dotplot::PdfCompresses());
        const std::size_t length = std::stoul(image[2]);
        if (!compress) {
            EXPECT_EQ(length, 64U * 48U);
        }
        const std::size_t data = static_cast<std::size_t>(image.position(0) + image.length(0));
        EXPECT_EQ(pdf.compare(data + length, 11, "\nendstream\n"), 0);
    }
}

TEST(PdfPicture, ImageIsOnePixelACellWhereTheViewMagnifies) {
    const struct {
        const char* name;
        SampleView view;
        std::uint32_t width, height;  // of the image
        dotplot::PictureRect place;   // relative to the plot area
    } cases[] = {
        {"view's pixels", MakeView(50, 40, {0, 0, 2}, 100, 80), 50, 40, {0, 0, 50, 40}},
        {"a pixel a cell", MakeView(50, 40, {0, 0, 1}, 50, 40), 50, 40, {0, 0, 50, 40}},
        // Cells 2 to 14 of 30 along, the first a quarter out of view, and rows 0 to 4 of 5,
        // the plot ending within the area.
        {"zoomed", MakeView(50, 40, {2.25, 0, 0.25}, 30, 5), 13, 5, {-1, 0, 52, 20}},
    };
    for (const auto& [name, view, width, height, place] : cases) {
        SCOPED_TRACE(name);
        const dotplot::PictureRect plot{10, 20, 50, 40};
        const dotplot::PdfPlotImage image = dotplot::PdfImageOf(view.content, plot, PixelsOf(view));
        ASSERT_EQ(image.pixels.width, width);
        ASSERT_EQ(image.pixels.height, height);
        EXPECT_EQ(image.place, (dotplot::PictureRect{plot.x + place.x, plot.y + place.y,
                                                     place.width, place.height}));
        // Each image pixel is the view's grey at the middle of what it covers.
        const double per_x = image.place.width / width;
        const double per_y = image.place.height / height;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const double view_x =
                    std::clamp(image.place.x - plot.x + (x + 0.5) * per_x, 0.0, plot.width - 1);
                const double view_y =
                    std::clamp(image.place.y - plot.y + (y + 0.5) * per_y, 0.0, plot.height - 1);
                EXPECT_EQ(image.pixels.pixels[std::size_t{y} * width + x],
                          view.pixels[static_cast<std::size_t>(view_y) * 50 +
                                      static_cast<std::size_t>(view_x)])
                    << x << "," << y;
            }
        }
    }
}

TEST(HelveticaMetrics, EncodesWinAnsiAndNothingElse) {
    const struct {
        char32_t character;
        std::optional<std::uint8_t> code;
    } cases[] = {
        {U'A', 65},      {U'~', 126},     {U'\x7F', {}},   {U'\u00A0', 0xA0}, {U'é', 0xE9},
        {U'×', 0xD7},    {U'ÿ', 0xFF},    {U'€', 0x80},    {U'–', 0x96},      {U'…', 0x85},
        {U'Ÿ', 0x9F},    {U'\u0081', {}}, {U'\u0009', {}}, {U'α', {}},        {U'Ā', {}},
        {U'\uFFFD', {}}, {U'𝔸', {}},
    };
    for (const auto& [character, code] : cases)
        EXPECT_EQ(dotplot::WinAnsiCode(character), code) << static_cast<std::uint32_t>(character);
}

// The ASCII widths against an AFM file made to Helvetica's metrics, where one is installed.
TEST(HelveticaMetrics, WidthsAreHelveticas) {
    const std::filesystem::path afm = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm";
    std::ifstream stream(afm);
    if (!stream) GTEST_SKIP() << afm.string() << " (fonts-urw-base35) is not installed";
    const std::regex metric(R"(^C (\d+) ; WX (\d+) ;)");
    int checked = 0;
    for (std::string line; std::getline(stream, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, metric)) continue;
        const int code = std::stoi(match[1]);
        // AFM's standard encoding has other glyphs at ' and `, and differs above 126.
        if (code < 32 || code > 126 || code == 39 || code == 96) continue;
        EXPECT_EQ(dotplot::HelveticaWidth(static_cast<std::uint8_t>(code)), std::stoi(match[2]))
            << static_cast<char>(code);
        ++checked;
    }
    EXPECT_EQ(checked, 93);
}

}  // namespace
