#pragma once
// Scaling pictures with a Lanczos filter (three lobes, widened when shrinking so that every
// source pixel counts), and placing them on a screen.
#include "tools/images/fit_modes.h"
#include "tools/images/rgb_image.h"

namespace tools {

RgbImage resize(const RgbImage& picture, ImageSize size);

// The picture scaled to `fittedSize` and centred on a black screen of the mode's size.
RgbImage fitToMode(const RgbImage& picture, const FitMode& mode);

}  // namespace tools
