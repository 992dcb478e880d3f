// SPDX-License-Identifier: MIT
#include "plot/picture/annotation_tracks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace dotplot {

namespace {

// Horizontal labels end this far left of the pixel before plot.x, and TrackLabelRoom adds the same
// gap for horizontal tracks, so the room it reserves holds the label and the gap.
constexpr double kLabelGap = 4;     // between a track's label and the plot's frame
// BarExtent widens any bar narrower than this to exactly this many pixels, centred on the
// feature's exact middle.
constexpr double kSmallestBar = 3;  // pixels, so a single position shows at any zoom
// Taken off both ends of a bar, so a name is drawn only when it fits within the bar's length less
// twice this.
constexpr double kNameInset = 3;    // between a bar's edge and its name

// Used as the height of every text's bounds, and to skip a feature's name when a line of text is
// taller than the bar plus one pixel.
double LineHeight(const TextMeasure& measure) { return measure.Ascent() + measure.Descent(); }

// The largest `last` over all segments, not the last segment's, so unordered segments still give
// the feature's true end; 0 for a feature without segments.
std::uint64_t SpanEnd(const Feature& feature) {
    std::uint64_t last = 0;
    for (const FeatureSegment& segment : feature.segments) last = std::max(last, segment.last);
    return last;
}

// The text cut to `room` pixels, with "…" where it was cut.
std::string Shortened(const std::string& text, double room, const TextMeasure& measure) {
    // Each pass drops the last byte, then any UTF-8 continuation bytes before it; if a lead byte
    // is then left at the end, it is dropped too and the pass ends without measuring. Only a
    // string ending on a whole character is measured with the ellipsis.
    if (measure.Width(text) <= room) return text;
    std::string cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        // Never inside a UTF-8 sequence.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0U) == 0x80U)
            cut.pop_back();
        if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0x80U) != 0) {
            cut.pop_back();
            continue;
        }
        // The ellipsis is counted in the width, so the result with it fits `room`.
        if (measure.Width(cut + "\u2026") <= room) return cut + "\u2026";
    }
    // Reached when no prefix fits with the ellipsis; the lone ellipsis is returned even if it is
    // wider than `room`.
    return "\u2026";
}

// `bounds` is the box the text covers. Upright, it spans from ascent above the baseline to descent
// below it. Turned, the box is a line height wide and `width` tall, with the anchor's y at the
// text's start.
PictureText Text(std::string text, double x, double baseline, TextAlign align, bool upright,
                 const TextMeasure& measure) {
    const double width = measure.Width(text);
    PictureText item;
    item.text = std::move(text);
    item.x = x;
    item.y = baseline;
    item.align = align;
    item.upright = upright;
    // The text's start relative to the anchor along its run. For example, Middle with width 40
    // starts 20 pixels before the anchor. Turned, Start with baseline 300 and width 50 gives a box
    // from y 250 to 300.
    const double start = align == TextAlign::Start    ? 0
                         : align == TextAlign::Middle ? -width / 2
                                                      : -width;
    if (upright)
        item.bounds = {x + start, baseline - measure.Ascent(), width, LineHeight(measure)};
    else  // turned: it runs upwards from its anchor, its letters' tops to the left
        item.bounds = {x - measure.Ascent(), baseline - start - width, LineHeight(measure), width};
    return item;
}

// Where along the plot area's axis a feature's positions lie, in picture pixels: from
// the start of `first` to the end of `last` (positions from 1).
struct Extent {
    // `from` is where the first position's cell begins, `to` where the last one's ends; both may
    // lie outside the plot area and are not rounded.
    double from = 0;
    double to = 0;
};
// A position p becomes (p / scale − region origin) / cells_per_pixel + plot edge; scale is at
// least 1, and cells_per_pixel counts as 1 when not positive. For example, with scale 1,
// region.left 100, 2 cells a pixel and plot.x 50, first 101 gives 50 and last 110 gives 55. `first
// − 1` makes position 1 begin at cell 0.
Extent ExtentOf(const PictureContent& content, const PictureRect& plot, bool horizontal,
                std::uint64_t first, std::uint64_t last) {
    const double scale = static_cast<double>(std::max<std::uint64_t>(content.scale, 1));
    const double per_pixel =
        content.region.cells_per_pixel > 0 ? content.region.cells_per_pixel : 1;
    const double origin = horizontal ? content.region.left : content.region.top;
    const double edge = horizontal ? plot.x : plot.y;
    return {edge + (static_cast<double>(first - 1) / scale - origin) / per_pixel,
            edge + (static_cast<double>(last) / scale - origin) / per_pixel};
}

// The bar's extent in whole pixels, at least kSmallestBar wide; nothing outside the plot.
std::optional<Extent> BarExtent(Extent extent, double low, double high) {
    // Rounding outwards keeps the bar covering its positions. For example, 10.2 to 10.6 rounds to
    // 10–11, one pixel, so it becomes floor(10.4 − 1.5) = 8 to 11. The result is then clipped to
    // [low, high]; a bar wholly outside the view gives nothing.
    double from = std::floor(extent.from);
    double to = std::ceil(extent.to);
    if (to - from < kSmallestBar) {
        from = std::floor((extent.from + extent.to) / 2 - kSmallestBar / 2);
        to = from + kSmallestBar;
    }
    from = std::max(from, low);
    to = std::min(to, high);
    if (to <= from) return std::nullopt;
    return Extent{from, to};
}

// Horizontal tracks start one pixel past plot.bottom() and vertical ones one past plot.right(),
// then a kTrackGap further out.
double BandStart(const PictureRect& plot, bool horizontal) {
    return (horizontal ? plot.bottom() : plot.right()) + 1 + kTrackGap;
}

}  // namespace

// Features are grouped into tracks by type, in the order each type first appears. Within a type
// they are sorted by their first segment's start; the stable sort keeps equal starts in input
// order. Lanes are numbered across all tracks. Every feature needs at least one segment, since
// front() is read. For example, 1–10, 5–20 and 11–30 go to lanes 0, 1 and 0. A feature starting at
// another's last position takes a new lane, as the test is >=.
TrackPlan PlanTracks(const std::vector<Feature>& features) {
    TrackPlan plan;
    plan.lane_of.assign(features.size(), 0);
    std::vector<std::string> types;
    for (const Feature& feature : features)
        if (std::find(types.begin(), types.end(), feature.type) == types.end())
            types.push_back(feature.type);
    for (const std::string& type : types) {
        std::vector<std::size_t> members;
        for (std::size_t index = 0; index < features.size(); ++index)
            if (features[index].type == type) members.push_back(index);
        std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
            return features[a].segments.front().first < features[b].segments.front().first;
        });
        // Each feature in the first lane whose features all end before it starts.
        std::vector<std::uint64_t> lane_ends;
        for (const std::size_t index : members) {
            const std::uint64_t first = features[index].segments.front().first;
            std::size_t lane = 0;
            while (lane < lane_ends.size() && lane_ends[lane] >= first) ++lane;
            if (lane == lane_ends.size()) lane_ends.push_back(0);
            lane_ends[lane] = SpanEnd(features[index]);
            plan.lane_of[index] = plan.lanes + lane;
        }
        // The track's first lane is the lane total before it, and its lane count is how many lanes
        // this type needed.
        plan.tracks.push_back({type, plan.lanes, lane_ends.size()});
        plan.lanes += lane_ends.size();
    }
    return plan;
}

// The static empty list lets every path return a reference. The returned list lives in content's
// shared features, so it stays valid only while that content does.
const std::vector<Feature>& ShownFeatures(const PictureContent& content, bool horizontal) {
    static const std::vector<Feature> kNone;
    const auto& features = horizontal ? content.horizontal_features : content.vertical_features;
    if (!content.show_annotations || !content.has_plot || !features) return kNone;
    return *features;
}

// Zero when nothing is shown, so the layout keeps no band for an axis without tracks; otherwise
// the gap plus one lane height per lane.
double TrackBandDepth(const PictureContent& content, bool horizontal) {
    const std::vector<Feature>& features = ShownFeatures(content, horizontal);
    if (features.empty()) return 0;
    return kTrackGap + static_cast<double>(PlanTracks(features).lanes) * kTrackLaneHeight;
}

// Measures each label as it will be drawn, shortened to kLongestTrackLabel. The widest, plus the
// gap beside it, is rounded up to whole pixels.
double TrackLabelRoom(const PictureContent& content, bool horizontal, const TextMeasure& measure) {
    const std::vector<Feature>& features = ShownFeatures(content, horizontal);
    if (features.empty()) return 0;
    double widest = 0;
    for (const AnnotationTrack& track : PlanTracks(features).tracks)
        widest =
            std::max(widest, measure.Width(Shortened(track.type, kLongestTrackLabel, measure)));
    return std::ceil(widest + (horizontal ? kLabelGap : kTrackGap + 2));
}

// Bars come out horizontal axis first, then feature by feature in input order, then segment by
// segment. Each feature's bars are therefore consecutive, which AddAnnotationTracks relies on when
// naming. `&feature` points into content's feature list.
std::vector<FeatureBar> FeatureBars(const PictureContent& content, const PictureRect& plot) {
    std::vector<FeatureBar> bars;
    for (const bool horizontal : {true, false}) {
        const std::vector<Feature>& features = ShownFeatures(content, horizontal);
        if (features.empty()) continue;
        const TrackPlan plan = PlanTracks(features);
        const double band = BandStart(plot, horizontal);
        const double low = horizontal ? plot.x : plot.y;
        const double high = horizontal ? plot.right() : plot.bottom();
        for (std::size_t index = 0; index < features.size(); ++index) {
            const Feature& feature = features[index];
            const double across =
                band + static_cast<double>(plan.lane_of[index]) * kTrackLaneHeight;
            for (std::size_t segment = 0; segment < feature.segments.size(); ++segment) {
                const FeatureSegment& part = feature.segments[segment];
                const std::optional<Extent> bar = BarExtent(
                    ExtentOf(content, plot, horizontal, part.first, part.last), low, high);
                if (!bar) continue;
                const PictureRect rect =
                    horizontal
                        ? PictureRect{bar->from, across, bar->to - bar->from, kTrackBarHeight}
                        : PictureRect{across, bar->from, kTrackBarHeight, bar->to - bar->from};
                bars.push_back({rect, &feature, horizontal, segment});
            }
        }
    }
    return bars;
}

// Adds the track labels and the joining lines for each axis, then every bar as a grey swatch
// together with the features' names.
void AddAnnotationTracks(PictureLayout& layout, const PictureContent& content,
                         const TextMeasure& measure) {
    const PictureRect& plot = layout.plot;
    const double line = LineHeight(measure);
    for (const bool horizontal : {true, false}) {
        const std::vector<Feature>& features = ShownFeatures(content, horizontal);
        if (features.empty()) continue;
        const TrackPlan plan = PlanTracks(features);
        const double band = BandStart(plot, horizontal);
        // Each track's name beside its first lane.
        for (const AnnotationTrack& track : plan.tracks) {
            // The baseline is shifted by (ascent − descent) / 2 so the glyphs centre on the first
            // lane's bar. Horizontal labels end left of the plot. Vertical ones are turned, placed
            // so that they run upwards and end one gap below plot.bottom().
            const std::string label = Shortened(track.type, kLongestTrackLabel, measure);
            const double middle = band + static_cast<double>(track.first_lane) * kTrackLaneHeight +
                                  kTrackBarHeight / 2;
            if (horizontal)
                layout.texts.push_back(Text(label, plot.x - 1 - kLabelGap,
                                            middle + (measure.Ascent() - measure.Descent()) / 2,
                                            TextAlign::End, true, measure));
            else
                layout.texts.push_back(Text(label,
                                            middle + (measure.Ascent() - measure.Descent()) / 2,
                                            plot.bottom() + 1 + kTrackGap + measure.Width(label),
                                            TextAlign::Start, false, measure));
        }
        // The lines that join a feature's parts, through the middle of its lane.
        const double low = horizontal ? plot.x : plot.y;
        const double high = horizontal ? plot.right() : plot.bottom();
        for (std::size_t index = 0; index < features.size(); ++index) {
            const Feature& feature = features[index];
            if (!feature.joined) continue;
            // Floored, then moved half a pixel, so a one-pixel line falls on a pixel's centre.
            const double middle =
                std::floor(band + static_cast<double>(plan.lane_of[index]) * kTrackLaneHeight +
                           kTrackBarHeight / 2) +
                0.5;
            // Each line runs from where part segment−1 ends to where part segment begins. The 1
            // passed to ExtentOf fills the end that is not read. Ceil and floor keep the line off
            // the bars, and it is clipped to the plot. Parts that touch, overlap or lie outside
            // the view get no line.
            for (std::size_t segment = 1; segment < feature.segments.size(); ++segment) {
                const double from =
                    std::max(low, std::ceil(ExtentOf(content, plot, horizontal, 1,
                                                     feature.segments[segment - 1].last)
                                                .to));
                const double to =
                    std::min(high, std::floor(ExtentOf(content, plot, horizontal,
                                                       feature.segments[segment].first, 1)
                                                  .from));
                if (to <= from) continue;
                if (horizontal)
                    layout.lines.push_back({from, middle, to, middle});
                else
                    layout.lines.push_back({middle, from, middle, to});
            }
        }
    }
    // The bars, each feature's name inside its widest part where it fits.
    const std::vector<FeatureBar> bars = FeatureBars(content, plot);
    // `named` is the feature whose bars are being passed and `widest` its longest bar so far.
    // name_widest writes that feature's name centred in that bar. It writes nothing when the name
    // is empty, the line is taller than the bar plus one, or the name is longer than the bar less
    // both insets.
    const Feature* named = nullptr;
    const FeatureBar* widest = nullptr;
    const auto name_widest = [&] {
        if (widest == nullptr || named->name.empty() || line > kTrackBarHeight + 1) return;
        const PictureRect& rect = widest->rect;
        const double room = (widest->horizontal ? rect.width : rect.height) - 2 * kNameInset;
        if (measure.Width(named->name) > room) return;
        const double centre_x = rect.x + rect.width / 2;
        const double centre_y = rect.y + rect.height / 2;
        const double shift = (measure.Ascent() - measure.Descent()) / 2;
        if (widest->horizontal)
            layout.texts.push_back(
                Text(named->name, centre_x, centre_y + shift, TextAlign::Middle, true, measure));
        else
            layout.texts.push_back(
                Text(named->name, centre_x + shift, centre_y, TextAlign::Middle, false, measure));
    };
    // Pointers compare equal only for one feature's consecutive bars. A change of feature flushes
    // the previous one's name; ties keep the earlier bar, as the test is strict. The call after
    // the loop names the last feature.
    for (const FeatureBar& bar : bars) {
        layout.swatches.push_back({bar.rect, Rgb::Grey(kFeatureGrey)});
        if (bar.feature != named) {
            name_widest();
            named = bar.feature;
            widest = &bar;
        } else if ((bar.horizontal ? bar.rect.width : bar.rect.height) >
                   (widest->horizontal ? widest->rect.width : widest->rect.height)) {
            widest = &bar;
        }
    }
    name_widest();
}

}  // namespace dotplot
