// SPDX-License-Identifier: MIT
// The picture's layout: every text in full inside the picture and clear of every other
// text, however thin the plot or long its chains; the titles, the legend and the coarse
// note where they belong; a window's plot area that stays while its view moves.
#include "picture_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "plot/picture/annotation_tracks.h"

namespace {

using dotplot::PictureContent;
using dotplot::PictureLayout;
using dotplot::PictureRect;
using dotplot::PictureText;

bool Overlap(const PictureRect& a, const PictureRect& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool Within(const PictureRect& inner, double width, double height) {
    return inner.x >= 0 && inner.y >= 0 && inner.right() <= width && inner.bottom() <= height;
}

// A measure other than the export font's, with a different width for every character, as
// the screen's font may have.
class WideMeasure final : public dotplot::TextMeasure {
  public:
    double Width(std::string_view text) const override {
        double width = 0;
        for (const char character : text) width += 5 + (static_cast<unsigned char>(character) % 4);
        return width;
    }
    double Ascent() const override { return 12; }
    double Descent() const override { return 4; }
};

PictureContent Content(std::uint32_t width, std::uint32_t height, std::uint64_t length1,
                       std::uint64_t length2, std::uint64_t scale = 1) {
    PictureContent content;
    content.plot_width = width;
    content.plot_height = height;
    content.length1 = length1;
    content.length2 = length2;
    content.scale = scale;
    // The plot's cells fitted into the plot area.
    const double cells1 = std::ceil(static_cast<double>(length1) / static_cast<double>(scale));
    const double cells2 = std::ceil(static_cast<double>(length2) / static_cast<double>(scale));
    content.region.cells_per_pixel = std::max(cells1 / width, cells2 / height);
    content.legend_shades = {{dotplot::Rgb::Grey(200), "lightest: 1 in 2500 cells set"},
                             {dotplot::Rgb::Grey(0), "darkest: 12% of cells set"}};
    return content;
}

struct LayoutCase {
    const char* name;
    PictureContent content;
};

std::vector<LayoutCase> Cases() {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
    std::vector<LayoutCase> cases = {
        {"7 x 3", Content(7, 3, 7, 3)},
        {"500 x 1", Content(500, 1, 500, 1)},
        {"1 x 500", Content(1, 500, 1, 500)},
        {"10-digit lengths", Content(1000, 700, 9999999999, 7000000000, 4000)},
        {"2^64 lengths, wide", Content(1000, 1000, kLargest, kLargest, std::uint64_t{1} << 44)},
        {"2^64 by 5", Content(1000, 3, kLargest, 5, std::uint64_t{1} << 44)},
        {"no legend", Content(60, 40, 60, 40)},
    };
    cases.back().content.show_legend = false;
    // Filtered: a row more, whose note the picture shows with or without the legend.
    cases.push_back({"minimum run 12, small", Content(20, 15, 20, 15)});
    cases.back().content.minimum_run = 12;
    cases.push_back({"minimum run 3, no legend", Content(300, 200, 300, 200)});
    cases.back().content.minimum_run = 3;
    cases.back().content.show_legend = false;
    PictureContent zoomed = Content(400, 300, 20, 15);
    zoomed.region = {2.3, -1.7, 1.0 / 17};
    zoomed.horizontal_residues = "MKTAYIAKQRQISFVKSHFS";
    zoomed.vertical_residues = "MKWVTFISLLFLFSS";
    zoomed.horizontal_title = "Serum albumin (P02768) \u2013 a long title for a small plot";
    cases.push_back({"zoomed in with residues", zoomed});
    // Two long titles on a small plot meet in the top-left corner unless kept apart.
    PictureContent titled = Content(40, 30, 40, 30);
    titled.horizontal_title = "sp|P69905|HBA_HUMAN Hemoglobin subunit alpha (142)";
    titled.vertical_title = "sp|P68871|HBB_HUMAN Hemoglobin subunit beta (147)";
    cases.push_back({"two long titles", titled});
    titled.show_legend = false;
    cases.push_back({"two long titles, no legend", titled});
    // Tracks under and beside the plot: their labels clear of the titles, the ticks' labels,
    // the legend and each other, the features' names inside their bars.
    const auto feature = [](std::string type, std::string name, std::uint64_t first,
                            std::uint64_t last) {
        dotplot::Feature made;
        made.type = std::move(type);
        made.name = std::move(name);
        made.segments = {{first, last}};
        return made;
    };
    const auto annotated = [&](PictureContent content) {
        const std::uint64_t length1 = std::max<std::uint64_t>(content.length1, 2);
        const std::uint64_t length2 = std::max<std::uint64_t>(content.length2, 2);
        content.horizontal_features =
            std::make_shared<const std::vector<dotplot::Feature>>(std::vector<dotplot::Feature>{
                feature("DOMAIN", "Fibronectin type-III 1", 1, length1 / 2),
                feature("DOMAIN", "Overlapping", length1 / 3, length1),
                feature("polypeptide_conserved_region_of_a_long_name", "", 1, 1),
                feature("CARBOHYD", "N-linked", length1, length1)});
        content.vertical_features = std::make_shared<const std::vector<dotplot::Feature>>(
            std::vector<dotplot::Feature>{feature("TRANSMEM", "Helical", 1, length2 / 2),
                                          feature("signal_peptide_with_a_long_type", "", 1, 1)});
        return content;
    };
    cases.push_back({"annotated", annotated(Content(300, 200, 300, 200))});
    cases.push_back({"annotated, 500 x 1", annotated(Content(500, 1, 500, 1))});
    cases.push_back({"annotated, two long titles", annotated(titled)});
    cases.push_back({"annotated, zoomed in", annotated(zoomed)});
    // The strands' colours, a row of swatches of their own, wider than a small plot.
    PictureContent strands = Content(30, 20, 30, 20);
    strands.strand_shades = {{dotplot::kForwardStrandColour, "forward strand"},
                             {dotplot::kReverseStrandColour, "reverse strand"},
                             {dotplot::kBothStrandsColour, "both strands in one pixel"}};
    cases.push_back({"both strands, small", strands});
    return cases;
}

TEST(PictureLayout, EveryTextFitsAndNoneOverlaps) {
    const dotplot::ExportFontMeasure export_font;
    const WideMeasure wide;
    for (const dotplot::TextMeasure* measure :
         {static_cast<const dotplot::TextMeasure*>(&export_font),
          static_cast<const dotplot::TextMeasure*>(&wide)}) {
        for (const LayoutCase& layout_case : Cases()) {
            SCOPED_TRACE(layout_case.name);
            const PictureLayout layout = dotplot::LayOutPicture(layout_case.content, *measure);
            EXPECT_EQ(layout.width, std::floor(layout.width));
            EXPECT_TRUE(Within(layout.frame, layout.width, layout.height));
            for (std::size_t first = 0; first < layout.texts.size(); ++first) {
                const PictureText& text = layout.texts[first];
                EXPECT_TRUE(Within(text.bounds, layout.width, layout.height)) << text.text;
                EXPECT_FALSE(Overlap(text.bounds, layout.frame)) << text.text;
                for (std::size_t second = first + 1; second < layout.texts.size(); ++second)
                    EXPECT_FALSE(Overlap(text.bounds, layout.texts[second].bounds))
                        << text.text << " and " << layout.texts[second].text;
            }
            for (const dotplot::PictureSwatch& swatch : layout.swatches)
                EXPECT_TRUE(Within(swatch.rect, layout.width, layout.height));
        }
    }
}

TEST(PictureLayout, ShowsTitlesLabelsLegendAndCoarseNote) {
    const dotplot::ExportFontMeasure measure;
    for (const LayoutCase& layout_case : Cases()) {
        SCOPED_TRACE(layout_case.name);
        const PictureContent& content = layout_case.content;
        const PictureLayout layout = dotplot::LayOutPicture(content, measure);
        const auto count = [&layout](const std::string& wanted) {
            return std::count_if(
                layout.texts.begin(), layout.texts.end(),
                [&wanted](const PictureText& text) { return text.text == wanted; });
        };
        EXPECT_EQ(count(content.horizontal_title), 1);
        EXPECT_EQ(count(content.vertical_title), 1);
        EXPECT_EQ(count("kept at " + std::to_string(content.scale) + " positions a cell"),
                  content.scale > 1 ? 1 : 0);
        const std::string run = std::to_string(content.minimum_run);
        EXPECT_EQ(count("minimum run " + run + ": only cells on diagonal runs of at least " + run +
                        " shown"),
                  content.minimum_run > 1 ? 1 : 0);
        EXPECT_EQ(count("darkest: 12% of cells set"), content.show_legend ? 1 : 0);
        // The legend's swatches, besides the features' bars; the strands' row first, above the
        // shades of density.
        EXPECT_EQ(
            std::count_if(layout.swatches.begin(), layout.swatches.end(),
                          [](const dotplot::PictureSwatch& swatch) {
                              return swatch.colour != dotplot::Rgb::Grey(dotplot::kFeatureGrey);
                          }),
            content.show_legend ? 2 + static_cast<std::ptrdiff_t>(content.strand_shades.size())
                                : 0);
        for (std::size_t index = 0; index < content.strand_shades.size(); ++index) {
            EXPECT_EQ(count(content.strand_shades[index].meaning), 1);
            EXPECT_EQ(layout.swatches[index].colour, content.strand_shades[index].colour);
            EXPECT_LT(layout.swatches[index].rect.bottom(), layout.swatches.back().rect.y);
        }
        // Every axis has a label, even a plot of a few pixels.
        const auto labels_along = [&layout](bool horizontal) {
            return std::count_if(layout.texts.begin(), layout.texts.end(), [&](const auto& text) {
                const bool number = !text.text.empty() &&
                                    text.text.find_first_not_of("0123456789") == std::string::npos;
                const bool above = text.bounds.bottom() <= layout.frame.y;
                const bool left = text.bounds.right() <= layout.frame.x;
                return number && (horizontal ? above : left && !above);
            });
        };
        EXPECT_GE(labels_along(true), 1);
        EXPECT_GE(labels_along(false), 1);
    }
}

TEST(PictureLayout, ResiduesShowOnceAPositionHasRoomForALetter) {
    const dotplot::ExportFontMeasure measure;
    PictureContent content = Content(400, 300, 20, 15);
    content.horizontal_residues = "MKTAYIAKQRQISFVKSHFS";
    content.vertical_residues = "MKWVTFISLLFLFSS";
    const auto letters = [&measure](const PictureContent& shown) {
        const PictureLayout layout = dotplot::LayOutPicture(shown, measure);
        std::string found;
        for (const PictureText& text : layout.texts)
            if (text.text.size() == 1 && std::isalpha(static_cast<unsigned char>(text.text[0])))
                found += text.text;
        return found;
    };
    content.region = {0, 0, 1.0 / 20};  // 20 pixels a position: the whole of both chains
    EXPECT_EQ(letters(content), "MKTAYIAKQRQISFVKSHFSMKWVTFISLLFLFSS");
    content.region = {10, 5, 1.0 / 40};  // from position 11 of chain 1 and 6 of chain 2
    EXPECT_EQ(letters(content), "QISFVKSHFSFISLLFL");
    content.region = {0, 0, 1.0 / 4};  // 4 pixels a position: too narrow for a letter
    EXPECT_EQ(letters(content), "");
}

TEST(PictureLayout, AWindowsPlotAreaStaysWhileTheViewMoves) {
    const dotplot::ExportFontMeasure measure;
    PictureContent content = Content(1, 1, 60000, 60000);
    const PictureRect area = dotplot::PlotAreaFor(content, measure, 900, 700);
    content.region = {31234.5, 17.25, 0.01};
    content.legend_shades = {{dotplot::Rgb::Grey(0), "black: a set cell"}};
    EXPECT_EQ(dotplot::PlotAreaFor(content, measure, 900, 700), area);
    // What the area's layout draws fills the window exactly.
    content.plot_width = static_cast<std::uint32_t>(area.width);
    content.plot_height = static_cast<std::uint32_t>(area.height);
    const PictureLayout layout = dotplot::LayOutPicture(content, measure);
    EXPECT_EQ(layout.plot, area);
    EXPECT_EQ(layout.width, 900);
    EXPECT_EQ(layout.height, 700);
}

// Both axes share their scale, so they step alike: a square plot has its ticks at the same
// positions along the top as down the left, whatever the lengths' digits.
TEST(PictureLayout, BothAxesTickAlike) {
    const dotplot::ExportFontMeasure measure;
    for (const std::uint64_t length : {50U, 700U, 20000U, 35000U, 1000000U}) {
        SCOPED_TRACE(length);
        const PictureLayout layout =
            dotplot::LayOutPicture(Content(600, 600, length, length), measure);
        std::vector<std::string> top;
        std::vector<std::string> left;
        for (const PictureText& text : layout.texts) {
            if (text.text.find_first_not_of("0123456789") != std::string::npos) continue;
            if (text.bounds.bottom() <= layout.frame.y) top.push_back(text.text);
            if (text.bounds.right() <= layout.frame.x) left.push_back(text.text);
        }
        EXPECT_GE(top.size(), 3U);
        EXPECT_EQ(top, left);
    }
}

TEST(PictureLayout, LegendSaysWhatItsShadesStandFor) {
    using dotplot::Rgb;
    const auto legend = [](const dotplot::CountRaster& counts) {
        return dotplot::DensityLegend(counts, dotplot::GreyPixelsOf(dotplot::ShadeCounts(counts)));
    };
    const auto grey_of = [](const dotplot::CountRaster& counts, std::size_t pixel) {
        return Rgb::Grey(dotplot::ShadeCounts(counts)[pixel]);
    };
    // Four pixels of 2 x 2 cells each, and one beyond the plot.
    dotplot::CountRaster counts{5, 1, {0, 1, 2, 4, 0}, {2, 2, 2, 2, 0}, {2}};
    EXPECT_EQ(legend(counts),
              (std::vector<dotplot::LegendShade>{{grey_of(counts, 1), "lightest: 25% of cells set"},
                                                 {Rgb::Grey(0), "black: every cell set"}}));
    counts.counts = {0, 1, 2, 2, 0};
    EXPECT_EQ(legend(counts).back().meaning, "darkest: 50% of cells set");
    // Sparse pixels of 100 x 100 cells.
    counts = {2, 1, {1, 3}, {100, 100}, {100}};
    EXPECT_EQ(legend(counts), (std::vector<dotplot::LegendShade>{
                                  {grey_of(counts, 0), "lightest: 1 in 10000 cells set"},
                                  {grey_of(counts, 1), "darkest: 1 in 3333 cells set"}}));
    // Zoomed in, a pixel shows a part of one cell.
    counts = {2, 1, {1, 0}, {1, 1}, {1}};
    EXPECT_EQ(legend(counts),
              (std::vector<dotplot::LegendShade>{{Rgb::Grey(0), "black: a set cell"}}));
    counts.counts = {0, 0};
    EXPECT_EQ(legend(counts).front().meaning, "no set cell in view");

    EXPECT_EQ(dotplot::PixelSizeNote(2.5, 1, 500, 400), "a pixel: 2.5 \u00d7 2.5 positions");
    EXPECT_EQ(dotplot::PixelSizeNote(40, 3, 12000, 9000), "a pixel: 120 \u00d7 120 positions");
    EXPECT_EQ(dotplot::PixelSizeNote(0.25, 1, 20, 20), "a position: 4 \u00d7 4 pixels");
    // Along a thin plot's short side a pixel covers the whole chain, no more.
    EXPECT_EQ(dotplot::PixelSizeNote(1048.576, 4096, 4294967295, 146),
              "a pixel: 4294967 \u00d7 146 positions");
    EXPECT_EQ(dotplot::PixelSizeNote(36.5, 1, 35000, 30), "a pixel: 36.5 \u00d7 30 positions");
    EXPECT_EQ(dotplot::CoarseNote(1), "");
    EXPECT_EQ(dotplot::CoarseNote(3), "kept at 3 positions a cell");
}

}  // namespace
