// The grid as an SVG picture. Each row of letters is one text element with a place for every
// letter, so the grid stays a grid in any monospaced font; a cell on which several words meet is
// split into stripes, one colour a word.
#include <algorithm>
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

std::string rowLengthLine(const GridPicture& p) {
  return "Rows of " + std::to_string(p.width) + (p.width == 1 ? " letter" : " letters") +
         ", each led by the position of its first letter";
}

std::string shownRowsLine(std::size_t first, std::size_t last, std::size_t rows) {
  return "Rows " + std::to_string(first + 1) + " to " + std::to_string(last + 1) + " of " +
         std::to_string(rows);
}

// The size stands in the opening tag, so the constructor settles the whole layout before `write`
// emits anything. The picture is held by reference and must outlive the writer.
class SvgWriter {
 public:
  // The width must be at least 1, as it divides. Rows are rounded up: 10 letters in rows of 4 give
  // (10 + 3) / 4 = 3. A first row past the end is pulled back to the row count, and `shownRows` of
  // 0 means all rows from the first on. The initialisers use one another, so the members must stay
  // declared in this order.
  explicit SvgWriter(const GridPicture& p)
      : p_(p),
        rows_((p.letters.size() + p.width - 1) / p.width),
        firstRow_(std::min(p.firstRow, rows_)),
        endRow_(p.shownRows == 0 ? rows_ : std::min(rows_, firstRow_ + p.shownRows)),
        columns_(std::min(p.width, p.letters.size())),
        gridLeft_(L::kMargin +
                  static_cast<int>(std::to_string(p.letters.size()).size()) * L::kLabelDigitWidth +
                  L::kLabelGap),
        found_(foundWords(p)) {
    if (endRow_ - firstRow_ < rows_)
      captionLines_.push_back(shownRowsLine(firstRow_, endRow_ - 1, rows_));
    // The parts are stacked downwards: grid, legend, caption. Only the drawn rows take up height.
    legendTop_ =
        gridTop() + static_cast<long long>(endRow_ - firstRow_) * L::kCellHeight + L::kSectionGap;
    // Without found words there is no legend, and its gap is dropped as well.
    captionTop_ = legendTop_ + static_cast<long long>(found_.size()) * L::kLineHeight +
                  (found_.empty() ? 0 : L::kSectionGap);
    // The picture is as wide as its widest part, starting from the grid's right edge. Text widths
    // are estimated at a fixed width per character, since the viewer's font is not known here.
    long long widest = gridLeft_ + static_cast<long long>(columns_) * L::kCellWidth;
    const auto lineEnd = [&](std::size_t chars, int indent) {
      widest = std::max(widest, L::kMargin + indent +
                                    static_cast<long long>(chars) * L::kLineCharWidth);
    };
    for (const auto& [word, count] : found_)
      lineEnd(legendLine(p, word, count).size(), L::kSwatchSize + L::kSwatchGap);
    // Every hit gets a caption line, even one whose cells lie outside the drawn rows.
    for (const GridHit& hit : p.hits) captionLines_.push_back(hitLine(p, hit));
    for (const std::string& line : captionLines_) lineEnd(line.size(), 0);
    width_ = widest + L::kMargin;
    height_ =
        captionTop_ + static_cast<long long>(captionLines_.size()) * L::kLineHeight + L::kMargin;
  }

  // Later SVG elements are painted over earlier ones, so the marks must come before the letters
  // they lie behind. The text is moved out at the end, so a writer serves for one call.
  std::string write() {
    out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\"" + attribute("width", width_) +
            attribute("height", height_) + " viewBox=\"0 0 " + std::to_string(width_) + ' ' +
            std::to_string(height_) + "\">\n";
    out_ += "<title>readout grid: " + markupText(p_.name) + "</title>\n";
    out_ += "<rect class=\"background\" width=\"100%\" height=\"100%\" fill=\"" +
            std::string(L::kBackground) + "\"/>\n";
    marks();
    letters();
    legend();
    caption();
    out_ += "</svg>\n";
    return std::move(out_);
  }

 private:
  static constexpr long long gridTop() { return L::kMargin; }
  long long cellLeft(std::size_t cell) const {
    return gridLeft_ + static_cast<long long>(cell % p_.width) * L::kCellWidth;
  }
  // The subtraction is unsigned, so the cell must not lie above `firstRow_`; `marks` checks
  // `shown` first and `letters` starts at that row.
  long long cellTop(std::size_t cell) const {
    return gridTop() + static_cast<long long>(cell / p_.width - firstRow_) * L::kCellHeight;
  }
  bool shown(std::size_t cell) const {
    return cell / p_.width >= firstRow_ && cell / p_.width < endRow_;
  }

  void marks() {
    out_ += "<g class=\"marks\">\n";
    for (const auto& [cell, words] : markedCells(p_)) {
      if (!shown(cell)) continue;
      const auto stripes = static_cast<long long>(words.size());
      for (long long s = 0; s < stripes; ++s) {
        // Both edges are rounded from the cell's left side, so each stripe begins where the one
        // before ends and no gap is left. In a cell 20 wide, three stripes would have edges at 0,
        // 6, 13 and 20, with widths of 6, 7 and 7.
        const long long left = cellLeft(cell) + L::kCellWidth * s / stripes;
        const long long right = cellLeft(cell) + L::kCellWidth * (s + 1) / stripes;
        out_ += "<rect class=\"mark\"" + attribute("x", left) + attribute("y", cellTop(cell)) +
                attribute("width", right - left) + attribute("height", L::kCellHeight) +
                " fill=\"" + wordColour(words[static_cast<std::size_t>(s)]) + "\"/>\n";
      }
    }
    out_ += "</g>\n";
  }

  void letters() {
    out_ += "<g class=\"grid\" font-family=\"monospace\"" + attribute("font-size", L::kLetterSize) +
            " fill=\"" + L::kLetterColour + "\">\n";
    // Every full row has the same places; only the last may have fewer letters.
    const std::string fullRow = places(columns_);
    for (std::size_t row = firstRow_; row < endRow_; ++row) {
      const std::size_t start = row * p_.width;
      // Ten letters in rows of 4 leave 10 - 8 = 2 for the last row.
      const std::size_t count = std::min(p_.width, p_.letters.size() - start);
      const std::string y = attribute("y", cellTop(start) + L::kBaseline);
      // Anchored at its end, the label grows to the left, so numbers of different lengths line up
      // on the right, clear of the grid.
      out_ += "<text class=\"label\"" + attribute("x", gridLeft_ - L::kLabelGap) + y +
              " text-anchor=\"end\" fill=\"" + L::kLabelColour + "\">" +
              std::to_string(p_.positionOf(start)) + "</text>";
      // The list gives every character its own x, and the middle anchor centres each one there,
      // whatever the font's widths. A text shorter than one row never equals the width, so its
      // places are worked out for its own count.
      out_ += "<text class=\"row\" x=\"" + (count == p_.width ? fullRow : places(count)) + '"' +
              y + " text-anchor=\"middle\">";
      for (std::size_t i = start; i < start + count; ++i) {
        const char c = displayable(p_.letters[i]);
        out_ += c == ' ' ? std::string(kNoBreakSpace) : markupText(std::string_view(&c, 1));
      }
      out_ += "</text>\n";
    }
    out_ += "</g>\n";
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

  // `top` is the upper edge of the line; SVG places text by its baseline, hence the offset.
  void textLine(long long top, int indent, const std::string& text) {
    out_ += "<text" + attribute("x", L::kMargin + indent) + attribute("y", top + L::kLineBaseline) +
            '>' + markupText(text) + "</text>\n";
  }

  void legend() {
    out_ += "<g class=\"legend\" font-family=\"monospace\"" + attribute("font-size", L::kLineSize) +
            " fill=\"" + L::kLetterColour + "\">\n";
    // The start and the step per line must match those the constructor used to place the caption,
    // or the two would overlap.
    long long top = legendTop_;
    for (const auto& [word, count] : found_) {
      // Half of the height left over goes above the swatch, which centres it in the line. The
      // colour comes from the same word index as the marks, so the two agree.
      out_ += "<rect class=\"swatch\"" + attribute("x", L::kMargin) +
              attribute("y", top + (L::kLineHeight - L::kSwatchSize) / 2) +
              attribute("width", L::kSwatchSize) + attribute("height", L::kSwatchSize) +
              " fill=\"" + wordColour(word) + "\"/>";
      textLine(top, L::kSwatchSize + L::kSwatchGap, legendLine(p_, word, count));
      top += L::kLineHeight;
    }
    out_ += "</g>\n";
  }

  void caption() {
    out_ += "<g class=\"caption\" font-family=\"monospace\"" +
            attribute("font-size", L::kLineSize) + " fill=\"" + L::kLetterColour + "\">\n";
    long long top = captionTop_;
    for (const std::string& line : captionLines_) {
      textLine(top, 0, line);
      top += L::kLineHeight;
    }
    out_ += "</g>\n";
  }

  const GridPicture& p_;
  const std::size_t rows_;
  const std::size_t firstRow_;  // the rows drawn, from firstRow_ to before endRow_
  const std::size_t endRow_;
  const std::size_t columns_;  // the row length, or the text's when that is shorter
  const long long gridLeft_;
  const std::vector<std::pair<std::size_t, std::size_t>> found_;
  // Set before the constructor's body runs, so the row length is the first caption line, ahead of
  // the shown rows and the hits.
  std::vector<std::string> captionLines_{rowLengthLine(p_)};
  long long legendTop_ = 0;
  long long captionTop_ = 0;
  long long width_ = 0;
  long long height_ = 0;
  std::string out_;
};

}  // namespace

std::string gridSvg(const GridPicture& picture) { return SvgWriter(picture).write(); }

}  // namespace companion
