#pragma once
// The grid as a picture: the searched letters in rows of a fixed length, each found word's letters
// on its own colour, a legend of the words and a caption of the row length and the hits. Plain
// functions from a search's result to text, so a command line and a page can draw the same grid.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "companion/automaton.h"

namespace companion {

struct GridHit {
  std::size_t word;  // index into GridPicture::words
  std::size_t skip;
  std::size_t series;
  Direction direction;
  std::vector<std::size_t> cells;  // 0-based indexes into the letters, in reading order
};

struct GridPicture {
  std::string name;          // what the grid is of (the FILE as given)
  std::string_view letters;  // the letters as searched
  bool reversed = false;     // the letters run from the text's end to its start
  std::size_t width = 1;     // letters a row
  std::vector<std::string> words;
  std::vector<GridHit> hits;
  // The rows drawn: those within `contextRows` rows of a row with a letter of a hit, or every
  // row when nothing is given or there are no hits.
  std::optional<std::size_t> contextRows;

  std::size_t rows() const { return (letters.size() + width - 1) / width; }

  // The 1-based position in the text as read of letter `cell`.
  std::size_t positionOf(std::size_t cell) const {
    return reversed ? letters.size() - cell : cell + 1;
  }
  // The cell of a 1-based position in the text as read.
  std::size_t cellOf(std::size_t position) const {
    return reversed ? letters.size() - position : position - 1;
  }
};

// The sizes of the drawing, in pixels; the page's own drawing of a hit takes them from here.
struct GridLayout {
  static constexpr int kMargin = 16;
  static constexpr int kCellWidth = 18;
  static constexpr int kCellHeight = 24;
  static constexpr int kBaseline = 17;  // from a cell's top to its letter's baseline
  static constexpr int kLetterSize = 16;
  static constexpr int kLabelDigitWidth = 10;  // the row labels' monospaced digits
  static constexpr int kLabelGap = 10;         // between the labels and the grid
  static constexpr int kLineHeight = 20;       // legend and caption lines
  static constexpr int kLineCharWidth = 9;     // their monospaced letters at kLineSize
  static constexpr int kLineSize = 14;
  static constexpr int kLineBaseline = 15;  // from a line's top to its baseline
  static constexpr int kSwatchSize = 14;
  static constexpr int kSwatchGap = 8;    // between a legend swatch and its word
  static constexpr int kSectionGap = 12;  // between caption, legend, grid and hits
  static constexpr int kOutlineWidth = 2;  // a word's outline, inside its cells
  // A hit's grid shows every row when there are at most kWholeRows; a longer text shows the hit's
  // rows and kContextRows either side, so a book's grid at a small skip stays quick to draw.
  static constexpr int kWholeRows = 200;
  static constexpr int kContextRows = 20;
  static constexpr char kBackground[] = "#ffffff";
  static constexpr char kLetterColour[] = "#1a1a1a";
  static constexpr char kLabelColour[] = "#707070";
  static constexpr char kOutlineColour[] = "#1a1a1a";
};

// A run of rows drawn, [first, end), counted from 0.
struct RowSpan {
  std::size_t first = 0;
  std::size_t end = 0;
};

// The rows of `picture` drawn, in order; rows between two spans are left out.
std::vector<RowSpan> drawnRows(const GridPicture& picture);

// How word `word` looks: a colour of a palette whose colours stay apart, and once the palette
// is used up, a second cue, an outline in one of a few dash patterns.
struct WordLook {
  std::string colour;   // #rrggbb, light enough for dark letters on it
  bool outlined = false;
  std::string dashes;  // the outline's stroke-dasharray; empty: a solid line
};
WordLook wordLook(std::size_t word);
// A hit as the text format lists it.
std::string hitLine(const GridPicture& picture, const GridHit& hit);
// Text for XML and HTML: markup characters escaped, each byte that is not part of a well-formed
// UTF-8 character, and each control character, shown as U+FFFD.
std::string markupText(std::string_view text);

// The rows of `picture` narrowed to those a grid of `hit` shows: every row up to
// GridLayout::kWholeRows, else GridLayout::kContextRows either side of the hit's letters.
void showRowsOf(GridPicture& picture, const GridHit& hit);

// A standalone SVG document of the grid with every hit marked.
std::string gridSvg(const GridPicture& picture);
// A self-contained HTML page: the same picture beside the list of hits; choosing a hit lays the
// grid out in rows of that hit's skip with its letters marked.
std::string gridPage(const GridPicture& picture);

}  // namespace companion
