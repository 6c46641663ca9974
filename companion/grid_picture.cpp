// What the SVG picture and the HTML page share: the words' looks, the rows drawn, the hit lines
// and the escaping of text for markup.
#include <algorithm>
#include <iterator>

#include "charset/utf8.h"
#include "companion/grid_picture.h"
#include "companion/report.h"

namespace companion {

namespace {

// Twelve colours, each at least 18.9 apart from every other and from the white ground in
// CIEDE2000 (a difference of 2.3 is just noticeable side by side; small cells need several
// times that), with a luminance of at least 0.30, 5.8:1 against the letters. Picked from the sRGB
// cube in steps of 15, each the farthest of those left from the white and the ones before it.
constexpr const char* kPalette[] = {
    "#ff2dff", "#ff6900", "#00b400", "#4b96ff", "#f0c300", "#00c3c3",
    "#ffa5b4", "#969687", "#d2ffa5", "#d2c3ff", "#ffc396", "#c3fff0",
};
constexpr std::size_t kPaletteSize = std::size(kPalette);

// Past the palette, words take it again with an outline: none, solid, dashed, dotted.
struct Outline {
  bool drawn;
  const char* dashes;
};
constexpr Outline kOutlines[] = {
    {.drawn = false, .dashes = ""},
    {.drawn = true, .dashes = ""},
    {.drawn = true, .dashes = "5 3"},
    {.drawn = true, .dashes = "2 2"},
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8
constexpr unsigned char kFirstPlain = 0x20;
constexpr unsigned char kDelete = 0x7F;

}  // namespace

WordLook wordLook(std::size_t word) {
  const Outline& outline = kOutlines[(word / kPaletteSize) % std::size(kOutlines)];
  return {.colour = kPalette[word % kPaletteSize], .outlined = outline.drawn,
          .dashes = outline.dashes};
}

std::vector<RowSpan> drawnRows(const GridPicture& picture) {
  const std::size_t rows = picture.rows();
  if (!picture.contextRows || picture.hits.empty()) return {{.first = 0, .end = rows}};
  const std::size_t context = *picture.contextRows;
  std::vector<std::size_t> hitRows;
  for (const GridHit& hit : picture.hits)
    for (const std::size_t cell : hit.cells) hitRows.push_back(cell / picture.width);
  std::sort(hitRows.begin(), hitRows.end());
  hitRows.erase(std::unique(hitRows.begin(), hitRows.end()), hitRows.end());
  std::vector<RowSpan> spans;
  for (const std::size_t row : hitRows) {
    const RowSpan span{.first = row - std::min(row, context),
                       .end = std::min(rows, row + 1 + std::min(context, rows))};
    // A gap of one row is drawn: the line that says rows are left out takes its place anyway.
    if (!spans.empty() && span.first <= spans.back().end + 1)
      spans.back().end = std::max(spans.back().end, span.end);
    else
      spans.push_back(span);
  }
  if (spans.front().first == 1) spans.front().first = 0;
  if (spans.back().end + 1 == rows) spans.back().end = rows;
  return spans;
}

void showRowsOf(GridPicture& picture, const GridHit&) {
  picture.contextRows.reset();
  if (picture.rows() > GridLayout::kWholeRows) picture.contextRows = GridLayout::kContextRows;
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
    const std::optional<charset::Utf8Character> character = charset::decodeUtf8(text.substr(i));
    if (!character) {
      out += kReplacement;
      ++i;
    } else {
      out += text.substr(i, character->length);
      i += character->length;
    }
  }
  return out;
}

}  // namespace companion
