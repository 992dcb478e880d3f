// SPDX-License-Identifier: MIT
// An exported picture as SVG: the plot's pixels as an embedded PNG image, exactly as shown,
// with the axes, their ticks and titles as vector lines and text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "view_region.h"

namespace dotplot {

// Where the parts of a picture go: the plot's pixels in a rectangle, its axes along the top
// (chain 1, left to right) and the left side (chain 2, top to bottom).
struct PictureLayout {
    static constexpr std::uint32_t kLeftMargin = 72;
    static constexpr std::uint32_t kTopMargin = 44;
    static constexpr std::uint32_t kRightMargin = 16;
    static constexpr std::uint32_t kBottomMargin = 16;
    static constexpr std::uint32_t kTickLength = 5;
    static constexpr double kTickSpacing = 80;  // pixels at least between labelled ticks

    std::uint32_t plot_width = 0;
    std::uint32_t plot_height = 0;

    [[nodiscard]] std::uint32_t width() const { return kLeftMargin + plot_width + kRightMargin; }
    [[nodiscard]] std::uint32_t height() const { return kTopMargin + plot_height + kBottomMargin; }
};

struct SvgPicture {
    PictureLayout layout;
    std::string_view png;  // the plot's pixels, plot_width x plot_height, as a PNG file
    std::vector<AxisTick> horizontal_ticks;
    std::vector<AxisTick> vertical_ticks;
    std::string horizontal_title;
    std::string vertical_title;
};

[[nodiscard]] std::string SvgDocument(const SvgPicture& picture);

[[nodiscard]] std::string Base64(std::string_view bytes);

}  // namespace dotplot
