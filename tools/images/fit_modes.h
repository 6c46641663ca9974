#pragma once
// The screens a picture can be fitted to: each a graphics mode the viewer sets, shown on a 4:3
// display whatever its pixel count, and the depth that mode shows.
#include <span>
#include <string_view>

#include "tools/images/image_reader.h"

namespace tools {

struct FitMode {
  std::string_view name;
  int width;
  int height;
  int bitsPerPixel;
  bool egaPalette = false;  // its card shows the palette through the EGA's palette registers
};

inline constexpr FitMode kFitModes[] = {
    {.name = "vga", .width = 320, .height = 200, .bitsPerPixel = 8},
    {.name = "vesa", .width = 640, .height = 480, .bitsPerPixel = 8},
    {.name = "ega", .width = 640, .height = 350, .bitsPerPixel = 4, .egaPalette = true},
    {.name = "cga", .width = 640, .height = 200, .bitsPerPixel = 1},
    {.name = "hercules", .width = 720, .height = 348, .bitsPerPixel = 1},
};

// The display's shape, width to height.
inline constexpr int kDisplayAspectWidth = 4;
inline constexpr int kDisplayAspectHeight = 3;

// The mode of that name, or none.
const FitMode* findFitMode(std::string_view name);

// The size in the mode's pixels that shows a picture of square pixels as large as the screen
// allows with its shape kept: the width or the height is the screen's.
ImageSize fittedSize(ImageSize picture, const FitMode& mode);

}  // namespace tools
