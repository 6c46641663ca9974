// The grid formats: a picture (SVG) or a page (HTML) of one FILE's grid. Hits and words are
// gathered as the search hands them over and drawn when the grid comes.
#include <unordered_map>

#include "companion/grid_picture.h"
#include "companion/report.h"

namespace companion {

namespace {

// Only hit() and word() collect anything; grid() must come after them for the same file, and it
// empties both lists.
class PictureReport final : public Report {
 public:
  PictureReport(Format format, std::ostream& out, const ReportSettings& settings)
      : format_(format), out_(out), s_(settings) {}

  void plaintext(std::string_view, std::string_view) override {}
  void series(std::string_view, std::size_t, std::size_t, std::string_view) override {}
  void hit(std::string_view, const HitRecord& hit) override { hits_.push_back(hit); }
  // Only a view is kept, so the word's characters must stay alive until grid() has run.
  void word(std::string_view, const WordRecord& word) override { words_.push_back(word.word); }

  void grid(std::string_view file, std::string_view letters, const std::vector<bool>&,
            std::size_t width) override {
    GridPicture picture;
    picture.name = file;
    picture.letters = letters;
    picture.reversed = s_.reversed;
    picture.width = width;
    picture.contextRows = s_.gridRows;
    std::unordered_map<std::string_view, std::size_t> index;
    for (const std::string_view word : words_) {
      // A repeated word keeps its first index, because emplace leaves an existing key alone.
      index.emplace(word, picture.words.size());
      picture.words.emplace_back(word);
    }
    for (const HitRecord& record : hits_) {
      // Hits name their word by text while the picture wants its index. at() throws for a word
      // that was never passed to word().
      GridHit hit{index.at(record.word), record.skip, record.series, record.direction, {}};
      for (const std::size_t position : record.positions)
        hit.cells.push_back(picture.cellOf(position));
      picture.hits.push_back(std::move(hit));
    }
    // Every format other than Svg is drawn as a page.
    out_ << (format_ == Format::Svg ? gridSvg(picture) : gridPage(picture));
    // Without this the next file's grid would also show this file's hits and words.
    hits_.clear();
    words_.clear();
  }

 private:
  Format format_;
  // Held by reference, so the stream must outlive the report; the settings are copied.
  std::ostream& out_;
  ReportSettings s_;
  std::vector<HitRecord> hits_;
  std::vector<std::string_view> words_;
};

}  // namespace

std::unique_ptr<Report> makePictureReport(Format format, std::ostream& out,
                                          const ReportSettings& settings) {
  return std::make_unique<PictureReport>(format, out, settings);
}

}  // namespace companion
