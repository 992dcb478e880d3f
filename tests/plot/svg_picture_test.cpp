// SPDX-License-Identifier: MIT
#include "svg_picture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

TEST(Base64, EncodesEveryRemainder) {
    EXPECT_EQ(dotplot::Base64(""), "");
    EXPECT_EQ(dotplot::Base64("f"), "Zg==");
    EXPECT_EQ(dotplot::Base64("fo"), "Zm8=");
    EXPECT_EQ(dotplot::Base64("foo"), "Zm9v");
    EXPECT_EQ(dotplot::Base64("\xff\xfe\x00"sv), "//4A");
}

TEST(SvgDocument, EmbedsThePixelsAndDrawsTheAxes) {
    dotplot::SvgPicture picture;
    picture.layout.plot_width = 300;
    picture.layout.plot_height = 200;
    picture.png = "PNG";
    picture.horizontal_ticks = {{9.5, 10}};
    picture.vertical_ticks = {{19.5, 20}};
    picture.horizontal_title = "chain 1 <a&b>";
    picture.vertical_title = "chain 2";
    const std::string svg = dotplot::SvgDocument(picture);
    EXPECT_NE(svg.find("width=\"388\" height=\"260\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("<image x=\"72.0\" y=\"44.0\" width=\"300\" height=\"200\""),
              std::string::npos);
    EXPECT_NE(svg.find(" xlink:href=\"data:image/png;base64,UE5H\""), std::string::npos);
    EXPECT_NE(svg.find("xmlns:xlink=\"http://www.w3.org/1999/xlink\""), std::string::npos);
    EXPECT_NE(svg.find(">10</text>"), std::string::npos);
    EXPECT_NE(svg.find(">20</text>"), std::string::npos);
    EXPECT_NE(svg.find("chain 1 &lt;a&amp;b&gt;"), std::string::npos);
}

}  // namespace
