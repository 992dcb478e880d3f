// SPDX-License-Identifier: MIT
// What the status bar says of the feature under the pointer, for every front end: its type,
// its name and the positions it covers, within its record where the axis holds several
// ("DOMAIN Fibronectin type-III 1: 440–533", "CDS abcA: TEST1 3–20, 31–50, joined").
#pragma once

#include <string>
#include <vector>

#include "picture_layout.h"
#include "plot/data/features.h"

namespace dotplot {

[[nodiscard]] std::string DescribeFeature(const Feature& feature,
                                          const std::vector<RecordSpan>& records);

// The description of the feature whose bar holds the point (x, y) of a picture of
// `content` with its plot area at `plot`; empty where no bar is.
[[nodiscard]] std::string DescribeFeatureAt(const PictureContent& content, const PictureRect& plot,
                                            double x, double y);

}  // namespace dotplot
