// SPDX-License-Identifier: MIT
#include "plot/viewer/feature_hover.h"

#include "plot/picture/annotation_tracks.h"
#include "record_axis.h"

namespace dotplot {

namespace {

// At most this many segments are written out; a feature with more ends with the count of all its
// parts instead.
constexpr std::size_t kPartsListed = 3;

}  // namespace

std::string DescribeFeature(const Feature& feature, const std::vector<RecordSpan>& records) {
    std::string text = feature.type;
    if (!feature.name.empty()) text += " " + feature.name;
    text += ": ";
    // Positions within the record the feature lies on, where the axis holds several.
    std::uint64_t offset = 0;
    if (!feature.segments.empty()) {
        // One less than the first segment's first position picks the record on the axis; its name
        // leads the text and its start is subtracted from every number shown, so a record starting
        // at 100 shows a segment 101..150 as "1–50".
        if (const std::optional<RecordPlace> place =
                PlaceOf(records, feature.segments.front().first - 1)) {
            text += place->record->name + " ";
            offset = place->record->start;
        }
    }
    for (std::size_t index = 0; index < feature.segments.size() && index < kPartsListed; ++index) {
        const FeatureSegment& segment = feature.segments[index];
        if (index > 0) text += ", ";
        // "<" goes only before the first part and ">" only on the last; an open end forces a range
        // even on a single position, giving "5–>5".
        if (index == 0 && feature.open_start) text += "<";
        text += std::to_string(segment.first - offset);
        const bool last_part = index + 1 == feature.segments.size();
        if (segment.last != segment.first || (last_part && feature.open_end))
            text += "\u2013" + std::string(last_part && feature.open_end ? ">" : "") +
                    std::to_string(segment.last - offset);
    }
    // Five segments, say, list the first three and then ", … (5 parts)".
    if (feature.segments.size() > kPartsListed)
        text += ", \u2026 (" + std::to_string(feature.segments.size()) + " parts)";
    if (feature.joined) text += ", joined";
    if (feature.complement) text += ", complement";
    return text;
}

std::string DescribeFeatureAt(const PictureContent& content, const PictureRect& plot, double x,
                              double y) {
    // Bars are tried in the order FeatureBars returns them; the first whose rectangle holds the
    // point, its right and bottom edges excluded, wins, and no bar at all gives an empty string.
    for (const FeatureBar& bar : FeatureBars(content, plot)) {
        const PictureRect& rect = bar.rect;
        if (x >= rect.x && x < rect.right() && y >= rect.y && y < rect.bottom())
            return DescribeFeature(*bar.feature, bar.horizontal ? content.horizontal_records
                                                                : content.vertical_records);
    }
    return {};
}

}  // namespace dotplot
