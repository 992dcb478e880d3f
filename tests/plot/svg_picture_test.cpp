// SPDX-License-Identifier: MIT
#include "svg_picture.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <regex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// glibc keeps the locale search path it parsed from LOCPATH for the rest of the process, and
// the locale test below sets LOCPATH where the machine has no German locale of its own; the
// leak checker would count that one block against the test.
extern "C" const char* __lsan_default_suppressions() { return "leak:argz_add_sep\n"; }
#endif
#endif

namespace {

using namespace std::string_view_literals;

TEST(Base64, EncodesEveryRemainder) {
    EXPECT_EQ(dotplot::Base64(""), "");
    EXPECT_EQ(dotplot::Base64("f"), "Zg==");
    EXPECT_EQ(dotplot::Base64("fo"), "Zm8=");
    EXPECT_EQ(dotplot::Base64("foo"), "Zm9v");
    EXPECT_EQ(dotplot::Base64("\xff\xfe\x00"sv), "//4A");
}

dotplot::PictureLayout SampleLayout() {
    dotplot::PictureContent content;
    content.plot_width = 300;
    content.plot_height = 200;
    content.length1 = 300;
    content.length2 = 200;
    content.horizontal_title = "chain 1 <a&b>";
    content.legend_shades = {{dotplot::Rgb::Grey(200), "lightest: 1 in 2500 cells set"},
                             {dotplot::Rgb::Grey(0), "darkest: 12% of cells set"}};
    content.strand_shades = {{dotplot::kReverseStrandColour, "reverse strand"}};
    content.scale = 3;
    return dotplot::LayOutPicture(content, dotplot::ExportFontMeasure());
}

TEST(SvgDocument, DrawsTheLayout) {
    const dotplot::PictureLayout layout = SampleLayout();
    const std::string svg = dotplot::SvgDocument(layout, "PNG");
    const std::string size = "width=\"" + dotplot::FormatNumber(layout.width, 1) + "\" height=\"" +
                             dotplot::FormatNumber(layout.height, 1) + "\"";
    EXPECT_NE(svg.find(size), std::string::npos) << svg;
    EXPECT_NE(svg.find("<image x=\"" + dotplot::FormatNumber(layout.plot.x, 1) + "\" y=\"" +
                       dotplot::FormatNumber(layout.plot.y, 1) + "\" width=\"300\" height=\"200\""),
              std::string::npos);
    EXPECT_NE(svg.find(" xlink:href=\"data:image/png;base64,UE5H\""), std::string::npos);
    EXPECT_NE(svg.find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
    EXPECT_NE(svg.find("chain 1 &lt;a&amp;b&gt;</text>"), std::string::npos);
    EXPECT_NE(svg.find("rotate(-90)\" text-anchor=\"middle\">chain 2</text>"), std::string::npos);
    EXPECT_NE(svg.find(">kept at 3 positions a cell</text>"), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#c8c8c8\""), std::string::npos);  // the light swatch
    EXPECT_NE(svg.find("fill=\"#0072b2\""), std::string::npos);  // the reverse strand's
    // Every text and line of the layout is in the document.
    for (const dotplot::PictureText& text : layout.texts)
        if (text.text.find('<') == std::string::npos) {
            EXPECT_NE(svg.find(">" + text.text + "</text>"), std::string::npos) << text.text;
        }
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<line "); at != std::string::npos;
         at = svg.find("<line ", at + 1))
        ++lines;
    EXPECT_EQ(lines, layout.lines.size());
}

// Under a locale that writes a decimal comma, as German does, every number is still
// written with a point. Where the machine lacks the locale, the one the build made for the
// tests. On Windows the C runtime's German locale; the C++ library there knows only "C".
TEST(SvgDocument, NumbersIgnoreTheLocale) {
#if defined(_WIN32)
    if (std::setlocale(LC_ALL, "German_Germany.1252") == nullptr)
        GTEST_SKIP() << "the C runtime has no German locale";
#else
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        ::setenv("LOCPATH", VEXARON_TEST_LOCALES, 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
            GTEST_SKIP() << "no German locale, and localedef could not make one for the build";
    }
    std::locale::global(std::locale(std::setlocale(LC_ALL, nullptr)));
#endif
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    const std::string svg = dotplot::SvgDocument(SampleLayout(), "PNG");
    std::setlocale(LC_ALL, "C");
#if !defined(_WIN32)
    std::locale::global(std::locale::classic());
    ::unsetenv("LOCPATH");
#endif
    ASSERT_STREQ(probe, "0,5");  // the locale is in force
    EXPECT_FALSE(std::regex_search(svg, std::regex("=\"[-0-9. ]*,"))) << svg;
    EXPECT_EQ(dotplot::FormatNumber(72.25, 1), "72.2");
}

}  // namespace
