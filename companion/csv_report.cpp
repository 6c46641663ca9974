// CSV: one header row, then one row a record; every record has the same columns, those that do
// not apply to it left empty.
#include "companion/report.h"

namespace companion {

namespace {

// The order of the names fixes what each cell of a row means, since rows are filled by position
// alone. A new column needs kColumns raised with it, and a value or an empty string at its place
// in the methods below that write cells beyond it.
constexpr char kHeader[] =
    "record,file,skip,series,direction,word,positions,letters,hits,expected,shuffles,"
    "shuffled_mean,shuffled_at_least\n";

// A field quoted when it holds a comma, a quote or a line end, its quotes doubled.
std::string field(std::string_view text) {
  // Text without these characters goes out as it is; otherwise a"b becomes "a""b", and a line end
  // inside the quotes stays part of the cell.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string shownLetters(std::string_view letters) {
  std::string shown(letters);
  for (char& c : shown) c = displayable(c);
  return shown;
}

class CsvReport final : public Report {
 public:
  CsvReport(std::ostream& out, const ReportSettings& settings) : out_(out), s_(settings) {
    // Written on construction, so a run that reports no record still gives the header row.
    out_ << kHeader;
  }

  void plaintext(std::string_view file, std::string_view letters) override {
    // The five empty strings keep the places of skip, series, direction, word and positions, so
    // that the letters land in the eighth column.
    row({"plaintext", file, "", "", "", "", "", shownLetters(letters)});
  }

  void series(std::string_view file, std::size_t skip, std::size_t series,
              std::string_view letters) override {
    // The strings made here live until the end of the statement, so the views that row takes of
    // them stay valid while it writes.
    row({"series", file, std::to_string(skip), std::to_string(series), "", "", "",
         shownLetters(letters)});
  }

  void hit(std::string_view file, const HitRecord& h) override {
    std::string positions;
    // Joined by spaces and not commas, so the cell needs no quotes: 3, 8 and 13 become 3 8 13.
    for (const std::size_t p : h.positions) {
      if (!positions.empty()) positions += ' ';
      positions += std::to_string(p);
    }
    row({"hit", file, std::to_string(h.skip), std::to_string(h.series), directionName(h.direction),
         h.word, positions});
  }

  void word(std::string_view file, const WordRecord& w) override {
    // A vector of strings, because the number of cells varies: ten here, thirteen once the shuffle
    // figures are added.
    std::vector<std::string> cells = {"word",
                                      std::string(file),
                                      "",
                                      "",
                                      "",
                                      std::string(w.word),
                                      "",
                                      "",
                                      std::to_string(w.hits),
                                      countFigure(w.expected)};
    // Without a shuffled mean the last three columns stay empty through the padding in rowOf,
    // which keeps "not measured" apart from a measured 0.
    if (w.shuffledMean) {
      cells.push_back(std::to_string(s_.shuffles));
      cells.push_back(countFigure(*w.shuffledMean));
      cells.push_back(std::to_string(w.shuffledAtLeast));
    }
    row(cells);
  }

 private:
  static constexpr std::size_t kColumns = 13;

  template <typename Cells>
  void rowOf(const Cells& cells) {
    std::size_t n = 0;
    for (const auto& c : cells) {
      if (n++ > 0) out_ << ',';
      out_ << field(c);
    }
    // Here n is the number of cells written. A series row has 8 cells and 7 commas; the loop adds
    // 5, giving the 12 commas that 13 columns need.
    for (; n < kColumns; ++n) out_ << ',';
    out_ << '\n';
  }
  // A braced list picks this overload, which copies no text; the vector one serves the row whose
  // length varies.
  void row(std::initializer_list<std::string_view> cells) { rowOf(cells); }
  void row(const std::vector<std::string>& cells) { rowOf(cells); }

  // Held by reference: the stream has to outlive the report.
  std::ostream& out_;
  ReportSettings s_;
};

}  // namespace

std::unique_ptr<Report> makeCsvReport(std::ostream& out, const ReportSettings& settings) {
  return std::make_unique<CsvReport>(out, settings);
}

}  // namespace companion
