#include "tools/images/colour_reduction.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <thread>

#include "picture/header.h"

namespace tools {

namespace {

using Colour = std::array<int, 3>;

// The DAC shows six bits of each eight-bit component; libimagequant is told to leave out the
// two it drops.
constexpr int kDacBits = 6;
constexpr int kDacDroppedBits = 8 - kDacBits;
constexpr int kFullDither = 1;

// libimagequant's threads, by measurement (bench/tools/quantiser_threads_bench.cpp, 15 cores
// under a load of 24): a second thread takes 10-30% off the time of a picture the size of a
// screen or larger, for 1.3-1.7 times the processor time; four are no faster and eight or more
// take 2 to 10 times as long; a picture smaller than the smallest screen gains nothing.
constexpr std::size_t kPixelsForTwoThreads = 320 * 200;
constexpr unsigned kMostQuantiserThreads = 2;

struct QuantiserDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, QuantiserDeleter>;

// The nearest of the DAC's levels to a component, as the eight-bit value the screen shows for
// it: the six bits widened back by repeating their top bits below them.
int dacLevel(int component) {
  constexpr int kDacTop = (1 << kDacBits) - 1;
  const int level = (component * kDacTop + 127) / 255;
  return (level << kDacDroppedBits) | (level >> (kDacBits - kDacDroppedBits));
}

std::size_t nearest(const std::vector<Colour>& palette, const int* colour) {
  std::size_t best = 0;
  long bestDistance = -1;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    long d = 0;
    for (int c = 0; c < 3; ++c) {
      const long diff = colour[c] - palette[i][static_cast<std::size_t>(c)];
      d += diff * diff;
    }
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// libimagequant's threads are OpenMP's, whose runtime it brings into the process: its count is
// set there, found by name so that nothing depends on the compiler's own OpenMP (a
// libimagequant built without threads has none to set).
void setQuantiserThreads(int threads) {
  using SetThreads = void (*)(int);
  static const auto set = reinterpret_cast<SetThreads>(::dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
  if (set != nullptr) set(threads);
}

// Each pixel the nearest palette colour; with `dither`, Floyd-Steinberg error diffusion along
// rows that turn back at each end, so that no drift runs one way. The diffusion keeps within the
// image's picture: the screen around a fitted picture takes none and gives none.
std::vector<std::uint8_t> mapToPalette(const RgbImage& image, const std::vector<Colour>& palette,
                                       bool dither) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto height = static_cast<std::size_t>(image.height);
  std::vector<std::uint8_t> indices(image.pixelCount());
  // Errors carried to this row and the next, per component, with a spare pixel at each side.
  std::vector<int> here((width + 2) * 3, 0), below((width + 2) * 3, 0);
  const auto spread = [&image](std::vector<int>& row, std::size_t spareX, std::size_t y, const int* error,
                               int weight) {
    // The spare pixels at either side take what falls off the image.
    if (!image.picture.holds(spareX - 1, y)) return;
    for (std::size_t k = 0; k < 3; ++k) row[spareX * 3 + k] += error[k] * weight;
  };
  for (std::size_t y = 0; y < height; ++y) {
    const bool backwards = dither && (y % 2 == 1);
    for (std::size_t step = 0; step < width; ++step) {
      const std::size_t x = backwards ? width - 1 - step : step;
      const std::uint8_t* source = &image.rgb[(y * width + x) * 3];
      const bool diffused = dither && image.picture.holds(x, y);
      int wanted[3];
      for (int c = 0; c < 3; ++c) {
        const int carried = diffused ? here[(x + 1) * 3 + static_cast<std::size_t>(c)] / 16 : 0;
        wanted[c] = std::clamp(source[c] + carried, 0, 255);
      }
      const std::size_t index = nearest(palette, wanted);
      indices[y * width + x] = static_cast<std::uint8_t>(index);
      if (!diffused) continue;
      const std::size_t ahead = backwards ? x : x + 2;   // the next pixel in this row (spare-shifted)
      const std::size_t behind = backwards ? x + 2 : x;  // the one before it, below
      int error[3];
      for (std::size_t k = 0; k < 3; ++k) error[k] = wanted[k] - palette[index][k];
      spread(here, ahead, y, error, 7);
      spread(below, behind, y + 1, error, 3);
      spread(below, x + 1, y + 1, error, 5);
      spread(below, ahead, y + 1, error, 1);
    }
    std::swap(here, below);
    std::fill(below.begin(), below.end(), 0);
  }
  return indices;
}

// Choosing EGA colours for a palette: a sample of the picture's pixels with the squared
// distance of each to each of the EGA's 64 colours, and the two nearest of the palette so far.
class EgaChoice {
 public:
  static constexpr int kColours = 64;

  EgaChoice(const RgbImage& image, const std::vector<Colour>& start) {
    constexpr std::size_t kMostPixels = 4096;
    const std::size_t count = image.pixelCount();
    const std::size_t step = std::max<std::size_t>(1, count / kMostPixels);
    for (std::size_t i = 0; i < count; i += step) {
      std::array<int, kColours> d{};
      for (int e = 0; e < kColours; ++e) {
        const Colour c = colour(e);
        for (std::size_t k = 0; k < 3; ++k) {
          const int diff = image.rgb[i * 3 + k] - c[k];
          d[static_cast<std::size_t>(e)] += diff * diff;
        }
      }
      distances_.push_back(d);
    }
    for (const Colour& c : start) palette_.push_back(c[0] / 0x55 * 16 + c[1] / 0x55 * 4 + c[2] / 0x55);
    settle();
  }

  static Colour colour(int e) { return {e / 16 * 0x55, e / 4 % 4 * 0x55, e % 4 * 0x55}; }

  // Fills the palette up to `entries` with the colours that help most, then gives each entry
  // the colour that serves best with the others, for a few rounds or until nothing changes.
  std::vector<Colour> improve(std::size_t entries) {
    constexpr int kRounds = 3;
    while (palette_.size() < entries && palette_.size() < kColours) {
      palette_.push_back(-1);
      replaceWithBest(palette_.size() - 1);
    }
    for (int round = 0; round < kRounds; ++round) {
      bool changed = false;
      for (std::size_t slot = 0; slot < palette_.size(); ++slot) changed = replaceWithBest(slot) || changed;
      if (!changed) break;
    }
    std::vector<Colour> colours;
    for (const int e : palette_) colours.push_back(colour(e));
    return colours;
  }

 private:
  bool inPalette(int e) const { return std::find(palette_.begin(), palette_.end(), e) != palette_.end(); }

  // The two nearest palette entries of each sampled pixel; an empty slot (-1) is never near.
  void settle() {
    best_.assign(distances_.size(), -1);
    nearest_.assign(distances_.size(), std::numeric_limits<int>::max());
    second_.assign(distances_.size(), std::numeric_limits<int>::max());
    for (std::size_t p = 0; p < distances_.size(); ++p) {
      for (std::size_t slot = 0; slot < palette_.size(); ++slot) {
        if (palette_[slot] < 0) continue;
        const int d = distances_[p][static_cast<std::size_t>(palette_[slot])];
        if (d < nearest_[p]) {
          second_[p] = nearest_[p];
          nearest_[p] = d;
          best_[p] = static_cast<int>(slot);
        } else if (d < second_[p]) {
          second_[p] = d;
        }
      }
    }
  }

  // The cost of the sample with `slot` holding colour `e`.
  long costWith(std::size_t slot, int e) const {
    long sum = 0;
    for (std::size_t p = 0; p < distances_.size(); ++p) {
      const int others = best_[p] == static_cast<int>(slot) ? second_[p] : nearest_[p];
      sum += std::min(others, distances_[p][static_cast<std::size_t>(e)]);
    }
    return sum;
  }

  bool replaceWithBest(std::size_t slot) {
    const int was = palette_[slot];
    long bestCost = was < 0 ? std::numeric_limits<long>::max() : costWith(slot, was);
    int chosen = was;
    for (int e = 0; e < kColours; ++e) {
      if (e == was || inPalette(e)) continue;
      const long cost = costWith(slot, e);
      if (cost < bestCost) {
        bestCost = cost;
        chosen = e;
      }
    }
    if (chosen == was) return false;
    palette_[slot] = chosen;
    settle();
    return true;
  }

  std::vector<std::array<int, kColours>> distances_;
  std::vector<int> palette_;  // EGA colour numbers: red, green and blue levels in base 4
  std::vector<int> best_, nearest_, second_;
};

RgbImage greyOf(const RgbImage& image) {
  RgbImage grey = image;
  for (std::size_t i = 0; i < grey.rgb.size(); i += 3) {
    const std::uint8_t level = luminance(&image.rgb[i]);
    grey.rgb[i] = grey.rgb[i + 1] = grey.rgb[i + 2] = level;
  }
  grey.grey = true;
  return grey;
}

// The darkest colour becomes entry 0: the viewer's screen is entry 0 wherever the picture does
// not reach.
void darkestFirst(std::vector<Colour>& colours, std::vector<std::uint8_t>& pixels) {
  std::size_t darkest = 0;
  const auto level = [](const Colour& c) { return 299 * c[0] + 587 * c[1] + 114 * c[2]; };
  for (std::size_t i = 1; i < colours.size(); ++i) {
    if (level(colours[i]) < level(colours[darkest])) darkest = i;
  }
  if (darkest == 0) return;
  std::swap(colours[0], colours[darkest]);
  for (std::uint8_t& p : pixels) {
    if (p == 0) p = static_cast<std::uint8_t>(darkest);
    else if (p == darkest) p = 0;
  }
}

std::vector<std::uint8_t> paletteBytes(const std::vector<Colour>& colours) {
  std::vector<std::uint8_t> bytes(picture::kPaletteBytes, 0);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) bytes[i * 3 + c] = static_cast<std::uint8_t>(colours[i][c]);
  }
  return bytes;
}

// The eight-bit level the screen shows for a stored component at 8 bits: the viewer gives the
// DAC its top six bits, which the screen widens back by repeating their top bits below them.
int shownByDac(int component) {
  const int dac = component >> kDacDroppedBits;
  return (dac << kDacDroppedBits) | (dac >> (kDacBits - kDacDroppedBits));
}

// The grey ramp of the depth; levels spread evenly, error diffusion only when asked (and for
// 1 bit unless a hard cut is asked), against the levels the screen shows. For the EGA, the ramp
// as it shows there: entries that fall on one of its four greys are that grey.
void reduceGrey(const RgbImage& grey, const ReduceOptions& options, IndexedPicture& out) {
  const int bits = options.bitsPerPixel;
  out.palette = greyPalette(bits);
  const bool ega = options.egaPalette && bits >= 2 && bits <= 4;
  if (ega) {
    for (std::uint8_t& component : out.palette) component = egaLevel(component);
  }
  const bool dither = bits == 1 ? !options.threshold : options.dither;
  if (!dither && !ega) {
    out.pixels.resize(grey.pixelCount());
    for (std::size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = quantise(grey.rgb[i * 3], bits);
    return;
  }
  const int entries = bits >= 8 ? 256 : 1 << bits;
  std::vector<Colour> levels;
  for (int k = 0; k < entries; ++k) {
    const int stored = out.palette[static_cast<std::size_t>(k * 3)];
    const int level = bits == 1 ? k * 255 : bits >= 8 ? shownByDac(stored) : stored;
    levels.push_back({level, level, level});
  }
  out.pixels = mapToPalette(grey, levels, dither);
}

bool quantiseColour(const RgbImage& image, const ReduceOptions& options, IndexedPicture& out,
                    std::string& error) {
  const int bits = options.bitsPerPixel;
  const int entries = 1 << bits;
  std::vector<std::uint8_t> rgba(image.pixelCount() * 4);
  for (std::size_t i = 0; i < image.pixelCount(); ++i) {
    std::copy_n(&image.rgb[i * 3], 3, &rgba[i * 4]);
    rgba[i * 4 + 3] = 255;
  }
  setQuantiserThreads(options.threads > 0 ? options.threads : quantiserThreads(image.pixelCount()));
  const Owned<liq_attr> attr(liq_attr_create());
  if (!attr || liq_set_max_colors(attr.get(), entries) != LIQ_OK) {
    error = "the colour quantiser cannot be set up";
    return false;
  }
  if (bits == 8) liq_set_min_posterization(attr.get(), kDacDroppedBits);
  const Owned<liq_image> picture(
      liq_image_create_rgba(attr.get(), rgba.data(), image.width, image.height, 0));
  liq_result* made = nullptr;
  // Black is kept among 256 colours, for the screen around the picture.
  if (picture && bits == 8) liq_image_add_fixed_color(picture.get(), liq_color{0, 0, 0, 255});
  if (!picture || liq_image_quantize(picture.get(), attr.get(), &made) != LIQ_OK) {
    error = "the colour quantiser found no palette for the picture";
    return false;
  }
  const Owned<liq_result> result(made);
  const liq_palette* found = liq_get_palette(result.get());
  std::vector<Colour> colours;
  for (unsigned i = 0; i < found->count; ++i) {
    colours.push_back({found->entries[i].r, found->entries[i].g, found->entries[i].b});
  }
  if (bits == 8) {
    liq_set_dithering_level(result.get(), options.dither ? kFullDither : 0);
    out.pixels.resize(image.pixelCount());
    if (liq_write_remapped_image(result.get(), picture.get(), out.pixels.data(), out.pixels.size()) !=
        LIQ_OK) {
      error = "the colour quantiser could not map the picture to its palette";
      return false;
    }
    // The palette as libimagequant left it after the mapping, each component moved to the
    // nearest level the DAC shows, stored as the value the screen then has.
    found = liq_get_palette(result.get());
    colours.clear();
    for (unsigned i = 0; i < found->count; ++i) {
      const liq_color& e = found->entries[i];
      colours.push_back({dacLevel(e.r), dacLevel(e.g), dacLevel(e.b)});
    }
  } else {
    // 16 colours at most are shown as EGA colours: the chosen ones moved to the nearest EGA
    // colour, then bettered among the EGA's 64, and the picture mapped to those.
    std::vector<Colour> ega;
    for (const Colour& colour : colours) {
      Colour moved{};
      for (std::size_t c = 0; c < 3; ++c) moved[c] = egaLevel(static_cast<std::uint8_t>(colour[c]));
      if (std::find(ega.begin(), ega.end(), moved) == ega.end()) ega.push_back(moved);
    }
    colours = EgaChoice(image, ega).improve(static_cast<std::size_t>(entries));
    out.pixels = mapToPalette(image, colours, options.dither);
  }
  darkestFirst(colours, out.pixels);
  out.palette = paletteBytes(colours);
  return true;
}

}  // namespace

std::uint8_t luminance(const std::uint8_t* rgb) {
  return static_cast<std::uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

std::uint8_t egaLevel(std::uint8_t component) {
  constexpr std::uint8_t kLow = 52, kHigh = 120, kBoth = 188;
  if (component < kLow) return 0;
  if (component < kHigh) return 0x55;
  if (component < kBoth) return 0xAA;
  return 0xFF;
}

int quantiserThreads(std::size_t pixels) {
  if (pixels < kPixelsForTwoThreads) return 1;
  return static_cast<int>(std::min(kMostQuantiserThreads, std::max(1u, std::thread::hardware_concurrency())));
}

ReduceResult reduceColours(const RgbImage& image, const ReduceOptions& options) {
  ReduceResult result;
  IndexedPicture& out = result.picture;
  out.width = image.width;
  out.height = image.height;
  out.bitsPerPixel = options.bitsPerPixel;
  if (options.bitsPerPixel == 1 || options.grey || image.grey) {
    reduceGrey(image.grey ? image : greyOf(image), options, out);
  } else if (!quantiseColour(image, options, out, result.error)) {
    return result;
  }
  result.ok = true;
  return result;
}

}  // namespace tools
