// JSON Lines: one object a line, its "record" naming what it holds.
#include "companion/json_text.h"
#include "companion/report.h"

namespace companion {

namespace {

// Returns a complete JSON string, so the callers add no quotes of their own. Letters are made
// displayable first and escaped second; the other way round, displayable would work on the
// escapes.
std::string shownLetters(std::string_view letters) {
  std::string shown(letters);
  for (char& c : shown) c = displayable(c);
  return jsonString(shown);
}

// Each method writes one whole object and its line end, and nothing is carried from record to
// record, so the output needs no opening or closing and a reader can take it line by line.
class JsonReport final : public Report {
 public:
  JsonReport(std::ostream& out, const ReportSettings& settings) : out_(out), s_(settings) {}

  void plaintext(std::string_view file, std::string_view letters) override {
    out_ << R"({"record":"plaintext","file":)" << jsonString(file) << R"(,"letters":)"
         << shownLetters(letters) << "}\n";
  }

  void series(std::string_view file, std::size_t skip, std::size_t series,
              std::string_view letters) override {
    out_ << R"({"record":"series","file":)" << jsonString(file) << R"(,"skip":)" << skip
         << R"(,"series":)" << series << R"(,"letters":)" << shownLetters(letters) << "}\n";
  }

  void hit(std::string_view file, const HitRecord& h) override {
    // The direction's quotes stand in the literals and its name goes between them unescaped, so
    // directionName has to return text that JSON takes as it is.
    out_ << R"({"record":"hit","file":)" << jsonString(file) << R"(,"word":)" << jsonString(h.word)
         << R"(,"skip":)" << h.skip << R"(,"series":)" << h.series << R"(,"direction":")"
         << directionName(h.direction) << R"(","positions":[)";
    // The comma comes before every position but the first; a hit without positions gives an empty
    // list.
    for (std::size_t k = 0; k < h.positions.size(); ++k) out_ << (k ? "," : "") << h.positions[k];
    out_ << "]}\n";
  }

  void word(std::string_view file, const WordRecord& w) override {
    // The expected count is written without quotes, so what countFigure returns has to be a valid
    // JSON number.
    out_ << R"({"record":"word","file":)" << jsonString(file) << R"(,"word":)" << jsonString(w.word)
         << R"(,"hits":)" << w.hits << R"(,"expected":)" << countFigure(w.expected);
    // Without a shuffled mean the three keys are absent, not null or 0, so a reader has to test
    // for them.
    if (w.shuffledMean) {
      out_ << R"(,"shuffles":)" << s_.shuffles << R"(,"shuffled_mean":)"
           << countFigure(*w.shuffledMean) << R"(,"shuffled_at_least":)" << w.shuffledAtLeast;
    }
    out_ << "}\n";
  }

 private:
  // The stream is borrowed and has to outlive the report, while the settings are the report's own
  // copy.
  std::ostream& out_;
  ReportSettings s_;
};

}  // namespace

std::unique_ptr<Report> makeJsonReport(std::ostream& out, const ReportSettings& settings) {
  return std::make_unique<JsonReport>(out, settings);
}

}  // namespace companion
