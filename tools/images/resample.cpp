/*
 * Scales a picture in two passes, across and then down, and can centre the result on a screen. For
 * each direction, taps works out once which source samples an output position reads and with what
 * weights. resize applies them to all rows or columns alike, holding floats between the passes and
 * rounding to bytes only at the end. fitToMode takes its size from fittedSize, calls resize and
 * copies the rows into a black frame.
 */
#include "tools/images/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools {

namespace {

constexpr double kLobes = 3.0;

double lanczos(double x) {
  x = std::fabs(x);
  // The formula below divides by x squared; at 0 its limit is 1.
  if (x < 1e-9) return 1.0;
  if (x >= kLobes) return 0.0;
  const double px = std::numbers::pi * x;
  return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each output sample, the first source sample it reads and the weights from there on.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<float> weights;  // count[i] weights for output i, one after another
  // Where the weights of output i begin, kept because the counts differ near the edges.
  std::vector<std::size_t> start;
};

Taps taps(int from, int to) {
  Taps t;
  const double scale = static_cast<double>(to) / from;
  // Enlarging leaves the filter three source samples wide to each side; halving gives a stretch of
  // 0.5 and a reach of 6.
  const double stretch = std::min(1.0, scale);  // shrinking widens the filter
  const double reach = kLobes / stretch;
  for (int i = 0; i < to; ++i) {
    // Pixel centres lie at half positions. Halving puts output 0 at 0.5, between source samples 0
    // and 1, and it reads samples 0 to 6 once cut off at the edge.
    const double centre = (i + 0.5) / scale - 0.5;
    const int lo = std::max(0, static_cast<int>(std::ceil(centre - reach)));
    const int hi = std::min(from - 1, static_cast<int>(std::floor(centre + reach)));
    double sum = 0;
    const std::size_t at = t.weights.size();
    for (int j = lo; j <= hi; ++j) {
      const double w = lanczos((j - centre) * stretch);
      t.weights.push_back(static_cast<float>(w));
      sum += w;
    }
    if (hi < lo || std::fabs(sum) < 1e-9) {  // nothing in reach: the nearest sample
      // Drops the weights pushed above, so that `at` is the place of the single one.
      t.weights.resize(at);
      t.weights.push_back(1.0f);
      t.first.push_back(std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1));
      t.count.push_back(1);
    } else {
      // The weights are made to sum to 1, so an even colour keeps its value, also where the edge
      // cut some off.
      for (std::size_t k = at; k < t.weights.size(); ++k) t.weights[k] = static_cast<float>(t.weights[k] / sum);
      t.first.push_back(lo);
      t.count.push_back(hi - lo + 1);
    }
    t.start.push_back(at);
  }
  return t;
}

std::uint8_t toByte(float value) {
  // Some filter weights are negative, so sums can fall below 0 or rise above 255 beside sharp
  // edges.
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

RgbImage resize(const RgbImage& picture, ImageSize size) {
  const auto inWidth = static_cast<std::size_t>(picture.width);
  const auto outWidth = static_cast<std::size_t>(size.width);
  const auto outHeight = static_cast<std::size_t>(size.height);
  const Taps across = taps(picture.width, size.width);
  const Taps down = taps(picture.height, size.height);

  // Across first, into floats: each source row becomes an output-wide row.
  std::vector<float> wide(static_cast<std::size_t>(picture.height) * outWidth * 3);
  for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
    const std::uint8_t* in = &picture.rgb[y * inWidth * 3];
    float* out = &wide[y * outWidth * 3];
    for (std::size_t x = 0; x < outWidth; ++x) {
      float sum[3] = {};
      const float* w = &across.weights[across.start[x]];
      const std::uint8_t* p = in + static_cast<std::size_t>(across.first[x]) * 3;
      for (int k = 0; k < across.count[x]; ++k, p += 3) {
        for (int c = 0; c < 3; ++c) sum[c] += w[k] * p[c];
      }
      for (int c = 0; c < 3; ++c) out[x * 3 + static_cast<std::size_t>(c)] = sum[c];
    }
  }
  RgbImage result;
  result.width = size.width;
  result.height = size.height;
  // The same weights act on all three channels, so equal channels stay equal.
  result.grey = picture.grey;
  result.rgb.resize(outWidth * outHeight * 3);
  std::vector<float> sum(outWidth * 3);
  for (std::size_t y = 0; y < outHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const float* w = &down.weights[down.start[y]];
    for (int k = 0; k < down.count[y]; ++k) {
      const float* row = &wide[static_cast<std::size_t>(down.first[y] + k) * outWidth * 3];
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += w[k] * row[i];
    }
    std::uint8_t* out = &result.rgb[y * outWidth * 3];
    for (std::size_t i = 0; i < sum.size(); ++i) out[i] = toByte(sum[i]);
  }
  return result;
}

RgbImage fitToMode(const RgbImage& picture, const FitMode& mode) {
  const ImageSize size = fittedSize({picture.width, picture.height}, mode);
  const RgbImage scaled = resize(picture, size);
  RgbImage screen;
  screen.width = mode.width;
  screen.height = mode.height;
  screen.grey = picture.grey;
  screen.rgb.assign(screen.pixelCount() * 3, 0);
  // fittedSize keeps within the mode, so neither margin is negative. An odd remainder goes right
  // or below: a width of 205 in 320 leaves 57 on the left and 58 on the right.
  const auto left = static_cast<std::size_t>((mode.width - size.width) / 2);
  const auto top = static_cast<std::size_t>((mode.height - size.height) / 2);
  screen.picture = {.left = static_cast<int>(left), .top = static_cast<int>(top), .width = size.width,
                    .height = size.height};
  const std::size_t rowBytes = static_cast<std::size_t>(size.width) * 3;
  for (std::size_t y = 0; y < static_cast<std::size_t>(size.height); ++y) {
    std::copy_n(&scaled.rgb[y * rowBytes], rowBytes,
                &screen.rgb[((top + y) * static_cast<std::size_t>(mode.width) + left) * 3]);
  }
  return screen;
}

}  // namespace tools
