// SPDX-License-Identifier: MIT
// The residues along the axes of a picture whose sequences are known: from 8 pixels a
// position on, one letter a position in view, at its middle; never on a coarse plot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_layout.h"

namespace {

// Every text of the layout that is one letter of `letters`, in order.
std::string LettersIn(const dotplot::PictureLayout& layout, const std::string& letters) {
    std::string found;
    for (const dotplot::PictureText& text : layout.texts)
        if (text.text.size() == 1 && letters.find(text.text) != std::string::npos)
            found += text.text;
    return found;
}

dotplot::PictureContent Zoomed(double pixels_per_position, std::uint64_t scale) {
    dotplot::PictureContent content;
    content.length1 = 12;
    content.length2 = 9;
    content.scale = scale;
    content.plot_width = 96;
    content.plot_height = 72;
    content.region = {0, 0, 1 / pixels_per_position};
    content.horizontal_residues = "MKVLAWQRSTYC";
    content.vertical_residues = "ghinpdefe";
    content.show_legend = false;
    return content;
}

TEST(ResidueLetters, StandAlongBothAxesFromEightPixelsAPosition) {
    const dotplot::ExportFontMeasure measure;
    const dotplot::PictureLayout close = dotplot::LayOutPicture(Zoomed(8, 1), measure);
    EXPECT_EQ(LettersIn(close, "MKVLAWQRSTYC"), "MKVLAWQRSTYC");
    EXPECT_EQ(LettersIn(close, "ghinpdef"), "ghinpdefe");
    // Each at the middle of its position: the first at 4 pixels into the plot.
    for (const dotplot::PictureText& text : close.texts) {
        if (text.text == "M") {
            EXPECT_DOUBLE_EQ(text.x, close.plot.x + 4);
        }
    }

    for (const auto& [pixels, scale] :
         std::vector<std::pair<double, std::uint64_t>>{{7.9, 1}, {8, 2}}) {
        const dotplot::PictureLayout far = dotplot::LayOutPicture(Zoomed(pixels, scale), measure);
        EXPECT_EQ(LettersIn(far, "MKVLAWQRSTYCghinpdef"), "") << pixels << " " << scale;
    }
}

}  // namespace
