// What the SVG picture and the HTML page share: the words' colours, the hit lines and the
// escaping of text for markup.
#include <algorithm>
#include <cmath>

#include "companion/grid_picture.h"
#include "companion/report.h"

namespace companion {

namespace {

// Successive words step round the colour wheel by the golden angle, so no two near each other
// in the list get near hues however many words there are.
constexpr double kHueStep = 137.508;
constexpr double kSaturation = 0.75;
constexpr double kLightness = 0.72;
constexpr double kFullTurn = 360.0;
constexpr double kSteps = 12.0;  // the colour wheel in twelfths
constexpr double kDegreesPerStep = kFullTurn / kSteps;
constexpr double kRedPhase = 0.0;
constexpr double kGreenPhase = 8.0;
constexpr double kBluePhase = 4.0;
constexpr double kFullByte = 255.0;

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr unsigned char kFirstPlain = 0x20;
constexpr unsigned char kDelete = 0x7F;

void appendHexByte(std::string& out, double channel) {
  const auto byte = static_cast<unsigned>(std::lround(channel * kFullByte));
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

// The length of the well-formed UTF-8 character that starts `text` (shortest form, no
// surrogates, at most U+10FFFF), or 0.
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string wordColour(std::size_t word) {
  const double hue = std::fmod(static_cast<double>(word) * kHueStep, kFullTurn);
  const double reach = kSaturation * std::min(kLightness, 1.0 - kLightness);
  std::string colour = "#";
  // The usual reading of a hue, saturation and lightness as red, green and blue.
  for (const double phase : {kRedPhase, kGreenPhase, kBluePhase}) {
    const double k = std::fmod(phase + hue / kDegreesPerStep, kSteps);
    appendHexByte(colour, kLightness - reach * std::clamp(std::min(k - 3.0, 9.0 - k), -1.0, 1.0));
  }
  return colour;
}

void showRowsOf(GridPicture& picture, const GridHit& hit) {
  using L = GridLayout;
  const std::size_t rows = (picture.letters.size() + picture.width - 1) / picture.width;
  if (rows <= L::kWholeRows || hit.cells.empty()) {
    picture.firstRow = 0;
    picture.shownRows = 0;
    return;
  }
  const auto [low, high] = std::minmax_element(hit.cells.begin(), hit.cells.end());
  const std::size_t first = *low / picture.width;
  const std::size_t last = std::min(rows - 1, *high / picture.width + L::kContextRows);
  picture.firstRow = first - std::min<std::size_t>(first, L::kContextRows);
  picture.shownRows = last - picture.firstRow + 1;
}

std::string hitLine(const GridPicture& picture, const GridHit& hit) {
  HitRecord record{picture.words[hit.word], hit.skip, hit.series, hit.direction, {}};
  for (const std::size_t cell : hit.cells) record.positions.push_back(picture.positionOf(cell));
  return hitText(record);
}

std::string markupText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < kFirstPlain || byte == kDelete) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (byte < kDelete) {
      switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += text[i]; break;
      }
      ++i;
      continue;
    }
    const std::size_t length = utf8Length(text.substr(i));
    if (length == 0) {
      out += kReplacement;
      ++i;
    } else {
      out += text.substr(i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace companion
