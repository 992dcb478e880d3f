// SPDX-License-Identifier: MIT
// The features of each axis as labelled tracks beside the plot, laid out without any
// toolkit for the window, every export and the clipboard alike: the horizontal axis's
// tracks under the plot, their types' names to their left; the vertical axis's right of
// it, their names turned upright below them. One track a feature type, in the order the
// types first come; features of a type that overlap take further lanes of its track. Each
// feature is a grey bar over the positions it covers (at least a few pixels wide, so a
// single position shows), its parts joined by a line, its name inside where it fits. The
// tracks' room depends on the features alone, not on the view, so a window keeps its plot
// area while zooming.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "picture_layout.h"
#include "plot/data/features.h"

namespace dotplot {

inline constexpr double kTrackLaneHeight = 16;  // a lane: its bar and the room between lanes
inline constexpr double kTrackBarHeight = 14;
// Between the plot's frame and the first lane: room for half a line of the tick label on
// the plot's last row, which reaches below it into the horizontal tracks' labels' column.
inline constexpr double kTrackGap = 9;
inline constexpr std::uint8_t kFeatureGrey = 210;
// The longest name a track is labelled with, in pixels; longer ones end in "…".
inline constexpr double kLongestTrackLabel = 110;

struct AnnotationTrack {
    std::string type;
    std::size_t first_lane = 0;
    std::size_t lanes = 1;
};

struct TrackPlan {
    std::vector<AnnotationTrack> tracks;
    std::vector<std::size_t> lane_of;  // the lane of each feature, across all tracks
    std::size_t lanes = 0;
};
[[nodiscard]] TrackPlan PlanTracks(const std::vector<Feature>& features);

// The features of an axis the picture shows: none while the annotations are switched off.
[[nodiscard]] const std::vector<Feature>& ShownFeatures(const PictureContent& content,
                                                        bool horizontal);

// The depth of an axis's band of tracks, from the plot's edge: under the plot for the
// horizontal axis, right of it for the vertical; 0 without features shown.
[[nodiscard]] double TrackBandDepth(const PictureContent& content, bool horizontal);

// The room the tracks' labels take: the horizontal ones' width left of the plot, the
// vertical ones' height below it (with the gap above them); 0 without features shown.
[[nodiscard]] double TrackLabelRoom(const PictureContent& content, bool horizontal,
                                    const TextMeasure& measure);

// A feature's bar in view, in picture pixels, for a plot area at `plot`.
struct FeatureBar {
    PictureRect rect;
    const Feature* feature = nullptr;
    bool horizontal = true;
    std::size_t segment = 0;
};
[[nodiscard]] std::vector<FeatureBar> FeatureBars(const PictureContent& content,
                                                  const PictureRect& plot);

// The tracks drawn into `layout`, whose plot area is placed.
void AddAnnotationTracks(PictureLayout& layout, const PictureContent& content,
                         const TextMeasure& measure);

}  // namespace dotplot
