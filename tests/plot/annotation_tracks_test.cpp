// SPDX-License-Identifier: MIT
// The features' tracks beside the plot: their lanes, their bars at the positions they cover,
// the room they take, and what the pointer over one says.
#include "plot/picture/annotation_tracks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plot/viewer/feature_hover.h"
#include "plot_model.h"

namespace {

using dotplot::Feature;
using dotplot::PictureContent;
using dotplot::PictureRect;

// Segments are 1-based position ranges with both ends included: {11, 20} covers ten positions, as
// the bar cases show.
Feature Make(std::string type, std::string name, std::vector<dotplot::FeatureSegment> segments,
             bool joined = false) {
    Feature feature;
    feature.type = std::move(type);
    feature.name = std::move(name);
    feature.segments = std::move(segments);
    feature.joined = joined;
    return feature;
}

std::shared_ptr<const std::vector<Feature>> Shared(std::vector<Feature> features) {
    return std::make_shared<const std::vector<Feature>>(std::move(features));
}

// A plot of 100 x 50 positions shown one position a pixel.
PictureContent Content(std::vector<Feature> horizontal, std::vector<Feature> vertical = {}) {
    // The region's third value is the number of positions a pixel shows. 1 gives one pixel a
    // position, and 0.5 would give two.
    PictureContent content;
    content.plot_width = 100;
    content.plot_height = 50;
    content.length1 = 100;
    content.length2 = 50;
    content.region = {0, 0, 1};
    content.horizontal_features = Shared(std::move(horizontal));
    content.vertical_features = Shared(std::move(vertical));
    return content;
}

// Each type gets one track, in the order its first feature appears. Lane numbers run across the
// whole plan, so REPEAT's lanes come after DOMAIN's two. A lane is reused wherever a feature fits
// beside the ones already in it. In DOMAIN, a (10..40) takes lane 0. b (30..60) overlaps a and
// goes to lane 1. c (41..45), d (61) and e (5..9) each fit in lane 0.
TEST(AnnotationTracks, OneTrackATypeAndALaneForEachOverlap) {
    const std::vector<Feature> features = {
        Make("DOMAIN", "a", {{10, 40}}), Make("REPEAT", "r", {{1, 5}}),
        Make("DOMAIN", "b", {{30, 60}}), Make("DOMAIN", "c", {{41, 45}}),
        Make("DOMAIN", "d", {{61, 61}}), Make("REPEAT", "s", {{2, 3}, {90, 95}}, true),
        Make("DOMAIN", "e", {{5, 9}})};
    const dotplot::TrackPlan plan = dotplot::PlanTracks(features);
    ASSERT_EQ(plan.tracks.size(), 2U);
    EXPECT_EQ(plan.tracks[0].type, "DOMAIN");
    EXPECT_EQ(plan.tracks[0].lanes, 2U);  // b overlaps a; c, d and e fit beside them
    EXPECT_EQ(plan.tracks[1].type, "REPEAT");
    EXPECT_EQ(plan.tracks[1].first_lane, 2U);
    EXPECT_EQ(plan.tracks[1].lanes, 2U);  // s lies within r's span at 2..3
    EXPECT_EQ(plan.lanes, 4U);
    EXPECT_EQ(plan.lane_of, (std::vector<std::size_t>{0, 2, 1, 0, 0, 3, 0}));
}

struct BarCase {
    std::string name;
    dotplot::ViewRegion region;
    std::uint64_t scale;
    dotplot::FeatureSegment segment;
    // Both values are in pixels.
    std::vector<double> bar;  // x offset from the plot's left and width; empty: none
};

class FeatureBarPlace : public testing::TestWithParam<BarCase> {};

TEST_P(FeatureBarPlace, CoversItsPositions) {
    const BarCase& test = GetParam();
    PictureContent content = Content({Make("DOMAIN", "", {test.segment})});
    content.region = test.region;
    content.scale = test.scale;
    // The plot's frame is 100 x 50 pixels, at x 40 and y 30.
    const PictureRect plot{40, 30, 100, 50};
    const std::vector<dotplot::FeatureBar> bars = dotplot::FeatureBars(content, plot);
    if (test.bar.empty()) {
        EXPECT_TRUE(bars.empty());
        return;
    }
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_EQ(bars[0].rect.x - plot.x, test.bar[0]);
    EXPECT_EQ(bars[0].rect.width, test.bar[1]);
    // The first lane, under the plot's frame.
    EXPECT_EQ(bars[0].rect.y, plot.bottom() + 1 + dotplot::kTrackGap);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, FeatureBarPlace,
    testing::Values(BarCase{"OnePositionAPixel", {0, 0, 1}, 1, {11, 20}, {10, 10}},
                    BarCase{"SinglePositionStillShows", {0, 0, 1}, 1, {50, 50}, {48, 3}},
                    BarCase{"TwoPixelsAPosition", {0, 0, 0.5}, 1, {11, 20}, {20, 20}},
                    BarCase{"PannedCutAtTheEdge", {15, 0, 1}, 1, {11, 20}, {0, 5}},
                    BarCase{"PannedOutOfView", {30, 0, 1}, 1, {11, 20}, {}},
                    BarCase{"CoarseCells", {0, 0, 1}, 4, {41, 80}, {10, 10}},
                    BarCase{"BeyondTheRightEdge", {0, 0, 1}, 1, {95, 130}, {94, 6}}),
    plot_test::NameOfCase);

// Two types on the first sequence give two lanes below the plot, and SIGNAL on the second gives
// one lane to the right.
TEST(AnnotationTracks, TakeRoomOnlyWhileShownAndTheSameAtAnyZoom) {
    const dotplot::ExportFontMeasure measure;
    PictureContent content =
        Content({Make("DOMAIN", "Kinase", {{10, 60}}), Make("transmembrane_region", "", {{5, 8}})},
                {Make("SIGNAL", "", {{1, 20}})});
    const PictureRect with = dotplot::PlotAreaFor(content, measure, 800, 600);
    content.region = {37.5, 12.25, 0.05};
    // Zooming and panning leave the plot area unchanged.
    EXPECT_EQ(dotplot::PlotAreaFor(content, measure, 800, 600), with);

    content.show_annotations = false;
    const PictureRect without = dotplot::PlotAreaFor(content, measure, 800, 600);
    // Hidden features take no more room than no features at all.
    EXPECT_EQ(dotplot::PlotAreaFor(Content({}), measure, 800, 600), without);
    // At least two lanes under the plot, one to its right.
    EXPECT_GE(without.height - with.height, dotplot::kTrackGap + 2 * dotplot::kTrackLaneHeight);
    EXPECT_GE(without.width - with.width, dotplot::kTrackGap + dotplot::kTrackLaneHeight);
    // Hidden features give no bars, even in the larger area the plot keeps without them.
    EXPECT_TRUE(dotplot::FeatureBars(content, with).empty());
}

TEST(AnnotationTracks, DrawBarsNamesJoinsAndTrackLabels) {
    const dotplot::ExportFontMeasure measure;
    PictureContent content = Content({Make("CDS", "abcA", {{5, 40}, {61, 90}}, true),
                                      Make("a_very_long_feature_type_name_from_gff", "", {{1, 2}})},
                                     {Make("SIGNAL", "sp", {{1, 30}})});
    const dotplot::PictureLayout layout = dotplot::LayOutPicture(content, measure);
    std::vector<std::string> texts;
    for (const dotplot::PictureText& text : layout.texts) texts.push_back(text.text);
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(has("CDS"));
    EXPECT_TRUE(has("SIGNAL"));
    EXPECT_TRUE(has("abcA"));  // inside its wider part, 30 pixels
    EXPECT_TRUE(has("sp"));
    const auto shortened = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.starts_with("a_very") && text.ends_with("\u2026");
    });
    ASSERT_NE(shortened, texts.end());
    // The overlong type name is cut and ends in an ellipsis, so that its width stays within
    // kLongestTrackLabel.
    EXPECT_LE(measure.Width(*shortened), dotplot::kLongestTrackLabel);
    // The line between the CDS's parts, from the end of 5..40 to the start of 61..90.
    const double left = layout.plot.x;
    // A position's right edge sits at its number in pixels: position 40 ends at left + 40, and
    // position 61 starts at left + 60.
    EXPECT_TRUE(std::any_of(layout.lines.begin(), layout.lines.end(), [&](const auto& line) {
        return line.x1 == left + 40 && line.x2 == left + 60 && line.y1 == line.y2;
    }));
    // The four grey swatches match the four segments shown: the CDS's two, the long-named
    // feature's one and SIGNAL's one.
    EXPECT_EQ(std::count_if(layout.swatches.begin(), layout.swatches.end(),
                            [](const auto& swatch) {
                                return swatch.colour == dotplot::Rgb::Grey(dotplot::kFeatureGrey);
                            }),
              4);
}

TEST(AnnotationTracks, PointerOverABarNamesTheFeature) {
    PictureContent content =
        Content({Make("DOMAIN", "Kinase", {{11, 20}})}, {Make("SIGNAL", "", {{1, 5}})});
    const PictureRect plot{40, 30, 100, 50};
    // 7 pixels down from the first lane's top, which lies one pixel and kTrackGap below the plot's
    // bottom.
    const double lane_middle = plot.bottom() + 1 + dotplot::kTrackGap + 7;
    // Pixel 15 lies within the bar of positions 11..20 (pixels 10..19), and pixel 25 lies outside
    // it.
    EXPECT_EQ(dotplot::DescribeFeatureAt(content, plot, plot.x + 15, lane_middle),
              "DOMAIN Kinase: 11\u201320");
    EXPECT_EQ(dotplot::DescribeFeatureAt(content, plot, plot.x + 25, lane_middle), "");
    // The second sequence's track lies right of the plot at the same offset. Its y runs along the
    // positions, so y + 2 falls within 1..5.
    EXPECT_EQ(dotplot::DescribeFeatureAt(content, plot, plot.right() + 1 + dotplot::kTrackGap + 7,
                                         plot.y + 2),
              "SIGNAL: 1\u20135");
    content.show_annotations = false;
    EXPECT_EQ(dotplot::DescribeFeatureAt(content, plot, plot.x + 15, lane_middle), "");
}

struct DescriptionCase {
    std::string name;
    Feature feature;
    std::string text;
};

class FeatureDescription : public testing::TestWithParam<DescriptionCase> {};

TEST_P(FeatureDescription, SaysTypeNameAndPositionsWithinTheRecord) {
    // Two records laid end to end: A at 1..10, B at 12..21.
    const std::vector<dotplot::RecordSpan> records = {{"A", 0, 10}, {"B", 11, 10}};
    EXPECT_EQ(dotplot::DescribeFeature(GetParam().feature, records), GetParam().text);
}

// Sets the strand and whether each end is open.
Feature Marked(Feature feature, bool complement, bool open_start, bool open_end) {
    feature.complement = complement;
    feature.open_start = open_start;
    feature.open_end = open_end;
    return feature;
}

// The joined CDS lies in B: 12..13 is 1–2, 15..16 is 4–5 and 18 is 7. The fourth part is left out
// behind an ellipsis, with the part count. Open ends show as < and >.
INSTANTIATE_TEST_SUITE_P(
    Texts, FeatureDescription,
    testing::Values(
        DescriptionCase{"InTheFirstRecord", Make("DOMAIN", "Kinase", {{3, 7}}),
                        "DOMAIN Kinase: A 3\u20137"},
        DescriptionCase{"InTheSecondRecord", Make("SITE", "", {{15, 15}}), "SITE: B 4"},
        DescriptionCase{"JoinedPartsListed",
                        Make("CDS", "abc", {{12, 13}, {15, 16}, {18, 18}, {20, 21}}, true),
                        "CDS abc: B 1\u20132, 4\u20135, 7, \u2026 (4 parts), joined"},
        DescriptionCase{"OpenEndsAndStrand", Marked(Make("gene", "g", {{1, 10}}), true, true, true),
                        "gene g: A <1\u2013>10, complement"}),
    plot_test::NameOfCase);

}  // namespace
