#pragma once
// Turning a picture into palette indices of a depth: the grey ramp for grey pictures (or when
// asked), a palette of the picture's own chosen by libimagequant for colour ones, EGA colours
// for 2 to 4 bits, and black and white by error diffusion for 1 bit. Error diffusion works
// against the levels the screen shows: the DAC's 64 at 8 bits, the EGA's four for a grey
// picture made for it.
#include <string>

#include "tools/builder/plate_builder.h"
#include "tools/images/rgb_image.h"

namespace tools {

struct ReduceOptions {
  int bitsPerPixel = 8;    // 1, 2, 3, 4 or 8
  bool dither = false;     // error diffusion for palettes of 2 or more bits
  bool grey = false;       // the grey ramp even for a colour picture
  bool threshold = false;  // 1 bit: a hard cut at mid-grey instead of error diffusion
  int threads = 0;         // libimagequant's threads; 0: quantiserThreads' choice
  // The picture is for the EGA (--fit ega), which shows 2 to 4-bit palettes through its palette
  // registers, four levels a component: a grey picture's palette is then the greys it shows.
  bool egaPalette = false;
};

// The threads libimagequant is given for a colour picture of `pixels`, chosen by measurement.
int quantiserThreads(std::size_t pixels);

struct ReduceResult {
  bool ok = false;
  std::string error;
  IndexedPicture picture;
};

ReduceResult reduceColours(const RgbImage& image, const ReduceOptions& options);

// The grey level (0-255) of a colour, by the weights of television luminance.
std::uint8_t luminance(const std::uint8_t* rgb);

// The EGA colour that the EGA palette load of the viewer shows for an 8-bit component: each
// component has four levels, cut at 52, 120 and 188.
std::uint8_t egaLevel(std::uint8_t component);

}  // namespace tools
