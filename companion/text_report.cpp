// The text format: the readout as the readout program lays it out (letters followed by blanks,
// 40 to a row, series letters in their lower form, B and N in colour on a terminal), hits one a
// line and a summary line per word.
#include "companion/grid.h"
#include "companion/report.h"
#include "readout/core/alphabet.h"
#include "readout/core/series.h"

namespace companion {

namespace {

constexpr std::size_t kLettersPerRow = 40;      // two columns a letter on an 80-column row
constexpr char kStandOutColour[] = "\x1b[96m";  // light cyan
constexpr char kNormalColour[] = "\x1b[0m";

class TextReport final : public Report {
 public:
  TextReport(std::ostream& out, const ReportSettings& settings) : out_(out), s_(settings) {}

  void fileStart(std::string_view file, std::size_t letters) override {
    if (s_.severalFiles) out_ << file << ": " << letters << " letters\n";
  }

  void plaintext(std::string_view, std::string_view letters) override {
    out_ << "Plaintext, +4 is:\n";
    writeLetters(letters, false);
  }

  void series(std::string_view, std::size_t skip, std::size_t series,
              std::string_view letters) override {
    const std::string_view name = readout::ordinalNameOf(static_cast<int>(skip));
    if (name.empty())
      out_ << "Skip " << skip;
    else
      out_ << name;
    out_ << readout::seriesLabel(static_cast<int>(series)) << '\n';
    writeLetters(letters, true);
  }

  void hit(std::string_view, const HitRecord& h) override { out_ << hitText(h) << '\n'; }

  void word(std::string_view, const WordRecord& w) override {
    out_ << w.word << ": " << w.hits << (w.hits == 1 ? " hit, " : " hits, ")
         << countFigure(w.expected) << " expected";
    if (w.shuffledMean) {
      out_ << ", " << countFigure(*w.shuffledMean) << " per shuffled copy, " << w.shuffledAtLeast
           << " of " << s_.shuffles << " copies with at least as many";
    }
    out_ << '\n';
  }

  void grid(std::string_view, std::string_view letters, const std::vector<bool>& marked,
            std::size_t width) override {
    if (!s_.reversed) return writeGrid(out_, letters, marked, width, s_.colour);
    // Rows are labelled with the positions hits give, so the letters are shown as read.
    const std::string asRead(letters.rbegin(), letters.rend());
    const std::vector<bool> marks(marked.rbegin(), marked.rend());
    writeGrid(out_, asRead, marks, width, s_.colour);
  }

 private:
  // Each row is built whole and written at once: a book's readout runs to gigabytes.
  void writeLetters(std::string_view letters, bool lower) {
    std::string row;
    for (std::size_t i = 0; i < letters.size(); ++i) {
      const char c = letters[i];
      const char shown = displayable(
          lower ? static_cast<char>(readout::lowerForm(static_cast<unsigned char>(c))) : c);
      const bool marked = s_.colour && readout::standsOut(c);
      if (marked) row += kStandOutColour;
      row += shown;
      if (marked) row += kNormalColour;
      const bool rowEnds = (i + 1) % kLettersPerRow == 0 || i + 1 == letters.size();
      row += rowEnds ? '\n' : ' ';
      if (rowEnds) {
        out_ << row;
        row.clear();
      }
    }
    if (letters.empty()) out_ << '\n';
  }

  std::ostream& out_;
  ReportSettings s_;
};

}  // namespace

std::unique_ptr<Report> makeTextReport(std::ostream& out, const ReportSettings& settings) {
  return std::make_unique<TextReport>(out, settings);
}

}  // namespace companion
