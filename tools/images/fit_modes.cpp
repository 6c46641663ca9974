/*
 * Looks a screen mode up by name and works out how large a picture appears on it, correcting for
 * pixels that are not square.
 */
#include "tools/images/fit_modes.h"

#include <algorithm>
#include <cmath>

namespace tools {

const FitMode* findFitMode(std::string_view name) {
  for (const FitMode& mode : kFitModes) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

ImageSize fittedSize(ImageSize picture, const FitMode& mode) {
  // A mode pixel is this many times as wide as it is high on the display.
  const double pixelAspect = static_cast<double>(kDisplayAspectWidth * mode.height) /
                             static_cast<double>(kDisplayAspectHeight * mode.width);
  const double pictureAspect = static_cast<double>(picture.width) / picture.height;
  const auto clampSide = [](double side, int screen) {
    return std::clamp(static_cast<int>(std::lround(side)), 1, screen);
  };
  // Cross-multiplied, this asks whether the picture is at least 4:3 wide. A square one on 320 by
  // 200 fails it: pixelAspect is 0.833, so the size is 240 by 200.
  if (pictureAspect * kDisplayAspectHeight >= kDisplayAspectWidth) {
    return {mode.width, clampSide(mode.width * pixelAspect / pictureAspect, mode.height)};
  }
  return {clampSide(mode.height * pictureAspect / pixelAspect, mode.width), mode.height};
}

}  // namespace tools
