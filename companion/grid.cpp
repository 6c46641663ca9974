/*
 * Prints letters in numbered rows and shows the marked ones by colour codes or by case, taking
 * each letter's mark from the same index in a parallel list. The width has to be at least 1, since
 * it is the step from row to row.
 */
#include "companion/grid.h"

#include <iomanip>
#include <string>

#include "companion/report.h"
#include "readout/core/alphabet.h"

namespace companion {

namespace {

constexpr char kMarkColour[] = "\x1b[1;91m";  // bold light red
constexpr char kNormalColour[] = "\x1b[0m";

// Characters outside A to Z pass through unchanged, so they look the same marked or not when
// colour is off.
char smallLetter(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(readout::lowerForm(c)) : c;
}

}  // namespace

void writeGrid(std::ostream& out, std::string_view letters, const std::vector<bool>& marked,
               std::size_t width, bool colour) {
  // The digits of the largest possible label set the column: with 1200 letters it is 4 wide, and
  // position 101 is padded by one space, which keeps the rows aligned.
  const int numberWidth = static_cast<int>(std::to_string(letters.size()).size());
  for (std::size_t start = 0; start < letters.size(); start += width) {
    out << std::setw(numberWidth) << start + 1 << ' ';
    // The last row may be short: 25 letters at width 10 end with a row of 5.
    const std::size_t end = std::min(letters.size(), start + width);
    for (std::size_t i = start; i < end; ++i) {
      const char c = displayable(letters[i]);
      if (colour) {
        // Colour is switched on and off around a single letter, so no colour runs on into the next
        // row's label.
        if (marked[i])
          out << kMarkColour << c << kNormalColour;
        else
          out << c;
      } else {
        out << (marked[i] ? c : smallLetter(c));
      }
    }
    out << '\n';
  }
}

}  // namespace companion
