// The grid as an SVG picture: first the caption and the legend, then the grid, then the hits.
// Each row of letters is one text element with a place for every letter, so the grid stays a
// grid in any monospaced font; a cell on which several words meet is split into stripes, one a
// word. Rows far from every hit may be left out, a line in their place saying which.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "companion/grid_picture.h"
#include "companion/report.h"

namespace companion {

namespace {

using L = GridLayout;

constexpr std::string_view kNoBreakSpace = "&#160;";  // a blank that markup keeps

std::string attribute(std::string_view name, long long value) {
  return ' ' + std::string(name) + "=\"" + std::to_string(value) + '"';
}

// Which words meet on each marked cell, cells in order, each cell's words in order.
std::vector<std::pair<std::size_t, std::vector<std::size_t>>> markedCells(const GridPicture& p) {
  std::vector<std::pair<std::size_t, std::size_t>> marks;  // cell, word
  for (const GridHit& hit : p.hits)
    for (const std::size_t cell : hit.cells) marks.emplace_back(cell, hit.word);
  // Sorting by cell, then word, puts equal pairs side by side for `unique`. Two hits of one word
  // that cross on a cell thus leave one mark: (7,1) (3,0) (7,0) (7,1) becomes cell 3 with word 0
  // and cell 7 with words 0 and 1.
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  std::vector<std::pair<std::size_t, std::vector<std::size_t>>> cells;
  for (const auto& [cell, word] : marks) {
    if (cells.empty() || cells.back().first != cell) cells.push_back({cell, {}});
    cells.back().second.push_back(word);
  }
  return cells;
}

// Each word that has hits, with how many, in the order of the words.
std::vector<std::pair<std::size_t, std::size_t>> foundWords(const GridPicture& p) {
  // Indexed by word, so every hit's `word` must be below the number of words. Hits outside the
  // drawn rows count too.
  std::vector<std::size_t> counts(p.words.size());
  for (const GridHit& hit : p.hits) ++counts[hit.word];
  std::vector<std::pair<std::size_t, std::size_t>> found;
  for (std::size_t w = 0; w < counts.size(); ++w)
    if (counts[w] > 0) found.emplace_back(w, counts[w]);
  return found;
}

// The constructor measures this same line to set the picture's width, so measuring and drawing
// must both go through here.
std::string legendLine(const GridPicture& p, std::size_t word, std::size_t count) {
  return p.words[word] + ": " + std::to_string(count) + (count == 1 ? " hit" : " hits");
}

// What a word's marks and swatch say on hover: its index, for when looks repeat.
std::string wordTitle(const GridPicture& p, std::size_t word) {
  return "<title>" + markupText(p.words[word]) + ", word " + std::to_string(word + 1) + " of " +
         std::to_string(p.words.size()) + "</title>";
}

std::string rowLengthLine(const GridPicture& p) {
  return "Rows of " + std::to_string(p.width) + (p.width == 1 ? " letter" : " letters") +
         ", each led by the position of its first letter";
}

std::string drawnRowsLine(std::size_t drawn, std::size_t rows, std::size_t context) {
  return std::to_string(drawn) + " of " + std::to_string(rows) + " rows drawn: those within " +
         std::to_string(context) + (context == 1 ? " row" : " rows") + " of a hit's letters";
}

std::string leftOutLine(std::size_t first, std::size_t end) {
  const std::size_t count = end - first;
  return std::to_string(count) + (count == 1 ? " row" : " rows") + " not drawn (rows " +
         std::to_string(first + 1) + " to " + std::to_string(end) + ")";
}

// A mark or a swatch in a word's look; an outline keeps inside the rectangle.
std::string lookRect(const char* cls, long long x, long long y, long long width, long long height,
                     const WordLook& look) {
  std::string stroke;
  if (look.outlined) {
    constexpr int inset = L::kOutlineWidth / 2;
    x += inset;
    y += inset;
    width -= 2 * inset;
    height -= 2 * inset;
    stroke = " stroke=\"" + std::string(L::kOutlineColour) + '"' +
             attribute("stroke-width", L::kOutlineWidth);
    if (!look.dashes.empty()) stroke += " stroke-dasharray=\"" + look.dashes + '"';
  }
  return "<rect class=\"" + std::string(cls) + '"' + attribute("x", x) + attribute("y", y) +
         attribute("width", width) + attribute("height", height) + " fill=\"" + look.colour +
         '"' + stroke;
}

class SvgWriter {
 public:
  explicit SvgWriter(const GridPicture& p)
      : p_(p),
        rows_(p.rows()),
        spans_(drawnRows(p)),
        columns_(std::min(p.width, p.letters.size())),
        gridLeft_(L::kMargin +
                  static_cast<int>(std::to_string(p.letters.size()).size()) * L::kLabelDigitWidth +
                  L::kLabelGap),
        found_(foundWords(p)) {
    std::size_t drawn = 0;
    std::size_t slots = 0;
    std::size_t previousEnd = 0;
    for (const RowSpan& span : spans_) {
      if (span.first > previousEnd) leftOut_.push_back({.first = previousEnd, .end = span.first});
      slots += (span.first > previousEnd ? 1 : 0);
      spanSlots_.push_back(slots);
      slots += span.end - span.first;
      drawn += span.end - span.first;
      previousEnd = span.end;
    }
    if (previousEnd < rows_) {
      leftOut_.push_back({.first = previousEnd, .end = rows_});
      ++slots;
    }
    if (drawn < rows_) captionLines_.push_back(drawnRowsLine(drawn, rows_, *p.contextRows));
    for (const GridHit& hit : p.hits) hitLines_.push_back(hitLine(p, hit));

    legendTop_ = L::kMargin + static_cast<long long>(captionLines_.size()) * L::kLineHeight +
                 L::kSectionGap;
    gridTop_ = legendTop_ + static_cast<long long>(found_.size()) * L::kLineHeight +
               (found_.empty() ? 0 : L::kSectionGap);
    hitsTop_ = gridTop_ + static_cast<long long>(slots) * L::kCellHeight +
               (hitLines_.empty() ? 0 : L::kSectionGap);
    long long widest = gridLeft_ + static_cast<long long>(columns_) * L::kCellWidth;
    const auto lineEnd = [&](std::size_t chars, long long left) {
      widest = std::max(widest, left + static_cast<long long>(chars) * L::kLineCharWidth);
    };
    for (const auto& [word, count] : found_)
      lineEnd(legendLine(p, word, count).size(), L::kMargin + L::kSwatchSize + L::kSwatchGap);
    for (const RowSpan& gap : leftOut_) lineEnd(leftOutLine(gap.first, gap.end).size(), gridLeft_);
    for (const std::string& line : captionLines_) lineEnd(line.size(), L::kMargin);
    for (const std::string& line : hitLines_) lineEnd(line.size(), L::kMargin);
    width_ = widest + L::kMargin;
    height_ = hitsTop_ + static_cast<long long>(hitLines_.size()) * L::kLineHeight + L::kMargin;
  }

  std::string write() {
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + attribute("width", width_) +
            attribute("height", height_) + " viewBox=\"0 0 " + std::to_string(width_) + ' ' +
            std::to_string(height_) + "\">\n";
    out_ += "<title>readout grid: " + markupText(p_.name) + "</title>\n";
    out_ += "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"" +
            std::string(L::kBackground) + "\"/>\n";
    lines("caption", L::kMargin, captionLines_);
    legend();
    marks();
    letters();
    lines("hits", hitsTop_, hitLines_);
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  // The span that holds row `row`, or the end.
  std::vector<RowSpan>::const_iterator spanOf(std::size_t row) const {
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), row,
                                        [](std::size_t r, const RowSpan& s) { return r < s.first; });
    if (after == spans_.begin() || row >= std::prev(after)->end) return spans_.end();
    return std::prev(after);
  }
  bool drawn(std::size_t row) const { return spanOf(row) != spans_.end(); }
  // The top of row `row`, which is drawn.
  long long rowTop(std::size_t row) const {
    const auto span = spanOf(row);
    const std::size_t slot = spanSlots_[static_cast<std::size_t>(span - spans_.begin())] +
                             (row - span->first);
    return gridTop_ + static_cast<long long>(slot) * L::kCellHeight;
  }
  long long cellLeft(std::size_t cell) const {
    return gridLeft_ + static_cast<long long>(cell % p_.width) * L::kCellWidth;
  }

  void marks() {
    // Grouped by word, so that each word's marks say on hover which word they are.
    std::vector<std::string> byWord(p_.words.size());
    for (const auto& [cell, words] : markedCells(p_)) {
      if (!drawn(cell / p_.width)) continue;
      const auto stripes = static_cast<long long>(words.size());
      for (long long s = 0; s < stripes; ++s) {
        const std::size_t word = words[static_cast<std::size_t>(s)];
        const long long left = cellLeft(cell) + L::kCellWidth * s / stripes;
        const long long right = cellLeft(cell) + L::kCellWidth * (s + 1) / stripes;
        byWord[word] += lookRect("mark", left, rowTop(cell / p_.width), right - left,
                                 L::kCellHeight, wordLook(word)) +
                        "/>\n";
      }
    }
    out_ += "<g class=\"marks\">\n";
    for (const auto& [word, count] : found_) {
      if (byWord[word].empty()) continue;
      out_ += "<g class=\"word\">" + wordTitle(p_, word) + '\n' + byWord[word] + "</g>\n";
    }
    out_ += "</g>\n";
  }

  void letters() {
    out_ += "<g class=\"grid\" font-family=\"monospace\"" + attribute("font-size", L::kLetterSize) +
            " fill=\"" + L::kLetterColour + "\">\n";
    // Every full row has the same places; only the last may have fewer letters.
    const std::string fullRow = places(columns_);
    std::size_t gap = 0;
    for (const RowSpan& span : spans_) {
      if (gap < leftOut_.size() && leftOut_[gap].end == span.first) leftOutRows(leftOut_[gap++]);
      for (std::size_t row = span.first; row < span.end; ++row) {
        const std::size_t start = row * p_.width;
        const std::size_t count = std::min(p_.width, p_.letters.size() - start);
        const std::string y = attribute("y", rowTop(row) + L::kBaseline);
        out_ += "<text class=\"label\"" + attribute("x", gridLeft_ - L::kLabelGap) + y +
                " text-anchor=\"end\" fill=\"" + L::kLabelColour + "\">" +
                std::to_string(p_.positionOf(start)) + "</text>";
        out_ += "<text class=\"row\" x=\"" + (count == p_.width ? fullRow : places(count)) + '"' +
                y + " text-anchor=\"middle\">";
        for (std::size_t i = start; i < start + count; ++i) {
          const char c = displayable(p_.letters[i]);
          out_ += c == ' ' ? std::string(kNoBreakSpace) : markupText(std::string_view(&c, 1));
        }
        out_ += "</text>\n";
      }
    }
    if (gap < leftOut_.size()) leftOutRows(leftOut_[gap]);
    out_ += "</g>\n";
  }

  // The line in place of rows left out, in the slot above the rows that follow them.
  void leftOutRows(const RowSpan& gap) {
    const long long top = gap.end < rows_ ? rowTop(gap.end) - L::kCellHeight
                                          : rowTop(gap.first - 1) + L::kCellHeight;
    out_ += "<text class=\"left-out\"" + attribute("x", gridLeft_) +
            attribute("y", top + L::kBaseline) + attribute("font-size", L::kLineSize) +
            " fill=\"" + L::kLabelColour + "\">" + leftOutLine(gap.first, gap.end) + "</text>\n";
  }

  // The x of the middle of each of a row's first `count` cells.
  std::string places(std::size_t count) const {
    std::string xs;
    for (std::size_t col = 0; col < count; ++col) {
      if (col > 0) xs += ' ';
      // With the grid at 60 and cells 20 wide, three cells would give "70 90 110".
      xs += std::to_string(gridLeft_ + static_cast<long long>(col) * L::kCellWidth +
                           L::kCellWidth / 2);
    }
    return xs;
  }

  void textLine(long long top, int left, const std::string& text) {
    out_ += "<text" + attribute("x", left) + attribute("y", top + L::kLineBaseline) + '>' +
            markupText(text) + "</text>\n";
  }

  void openLines(const char* cls) {
    out_ += "<g class=\"" + std::string(cls) + "\" font-family=\"monospace\"" +
            attribute("font-size", L::kLineSize) + " fill=\"" + L::kLetterColour + "\">\n";
  }

  void legend() {
    openLines("legend");
    long long top = legendTop_;
    for (const auto& [word, count] : found_) {
      out_ += lookRect("swatch", L::kMargin, top + (L::kLineHeight - L::kSwatchSize) / 2,
                       L::kSwatchSize, L::kSwatchSize, wordLook(word)) +
              '>' + wordTitle(p_, word) + "</rect>";
      textLine(top, L::kMargin + L::kSwatchSize + L::kSwatchGap, legendLine(p_, word, count));
      top += L::kLineHeight;
    }
    out_ += "</g>\n";
  }

  void lines(const char* cls, long long top, const std::vector<std::string>& texts) {
    openLines(cls);
    for (const std::string& line : texts) {
      textLine(top, L::kMargin, line);
      top += L::kLineHeight;
    }
    out_ += "</g>\n";
  }

  const GridPicture& p_;
  const std::size_t rows_;
  const std::vector<RowSpan> spans_;  // the rows drawn
  std::vector<std::size_t> spanSlots_;  // the slot of each span's first row, from the grid's top
  std::vector<RowSpan> leftOut_;        // the rows between, before and after them
  const std::size_t columns_;  // the row length, or the text's when that is shorter
  const long long gridLeft_;
  const std::vector<std::pair<std::size_t, std::size_t>> found_;
  std::vector<std::string> captionLines_{rowLengthLine(p_)};
  std::vector<std::string> hitLines_;
  long long legendTop_ = 0;
  long long gridTop_ = 0;
  long long hitsTop_ = 0;
  long long width_ = 0;
  long long height_ = 0;
  std::string out_;
};

}  // namespace

std::string gridSvg(const GridPicture& picture) { return SvgWriter(picture).write(); }

}  // namespace companion
