// SPDX-License-Identifier: MIT
// PNG files through the Windows Imaging Component: pixels encoded into a PNG held in
// memory (an IStream on an HGLOBAL), which the plot library's picture writer then puts in
// its file; and a PNG decoded back into pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture_export.h"

// Keeps COM initialised on the calling thread for its lifetime, where it was not already.
class TComSession {
  public:
    TComSession();
    ~TComSession();
    TComSession(const TComSession&) = delete;
    TComSession& operator=(const TComSession&) = delete;

  private:
    bool initialised_ = false;
};

// The PNG file of the pixels, 8 bits a channel: one grey channel where every pixel is grey
// (dotplot::AllGrey), red, green and blue otherwise; nothing where the codec failed (with its
// reason in `failure`). The calling thread must have COM.
[[nodiscard]] std::optional<std::string> EncodePng(const dotplot::RgbPixels& pixels,
                                                   std::string* failure = nullptr);

// Any PNG's pixels in red, green and blue; nothing where it cannot be decoded.
[[nodiscard]] std::optional<dotplot::RgbImage> DecodePng(std::string_view png);
