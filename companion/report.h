#pragma once
// The output formats of `readout`: the records each run writes, in the order it writes
// them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "companion/automaton.h"
#include "companion/options.h"

namespace companion {

struct HitRecord {
  std::string_view word;
  std::size_t skip;
  std::size_t series;
  Direction direction;
  std::vector<std::size_t> positions;  // 1-based ciphertext positions, in reading order
};

struct WordRecord {
  std::string_view word;
  std::uint64_t hits;
  double expected;
  std::optional<double> shuffledMean;  // with shuffles only
  std::uint64_t shuffledAtLeast = 0;
};

struct ReportSettings {
  bool colour = false;        // B and N stand out (text format on a terminal)
  bool severalFiles = false;  // each file gets a heading in the text format
  std::size_t shuffles = 0;
  bool reversed = false;  // the letters were searched reversed (positions count as read)
  std::optional<std::size_t> gridRows;  // the picture formats' rows about each hit; nothing: all
};

class Report {
 public:
  virtual ~Report() = default;
  virtual void fileStart(std::string_view /*file*/, std::size_t /*letters*/) {}
  // The +4 plaintext, and one series of its skip readout.
  virtual void plaintext(std::string_view file, std::string_view letters) = 0;
  virtual void series(std::string_view file, std::size_t skip, std::size_t series,
                      std::string_view letters) = 0;
  virtual void hit(std::string_view file, const HitRecord& hit) = 0;
  virtual void word(std::string_view file, const WordRecord& word) = 0;
  // The searched letters in rows of `width`, the letters of hits marked; after the hits and
  // words of that file.
  virtual void grid(std::string_view /*file*/, std::string_view /*letters*/,
                    const std::vector<bool>& /*marked*/, std::size_t /*width*/) {}
};

std::unique_ptr<Report> makeReport(Format format, std::ostream& out,
                                   const ReportSettings& settings);

// The character an output shows for a text character: printable ASCII as it is, anything else
// (control bytes that a Diskfile may bring) as '?', so no byte of a file reaches the terminal
// raw.
char displayable(char c);
std::string_view directionName(Direction d);
// An expected or mean count as every format writes it: three decimals, or three significant
// digits in e-notation (1.23e-04) below what three decimals show, so a small figure keeps its
// order of magnitude.
std::string countFigure(double value);
// A hit as the text format lists it: "GOD skip 3 series 2 forward: 2 5 8".
std::string hitText(const HitRecord& hit);

std::unique_ptr<Report> makeTextReport(std::ostream& out, const ReportSettings& settings);
std::unique_ptr<Report> makeCsvReport(std::ostream& out, const ReportSettings& settings);
std::unique_ptr<Report> makeJsonReport(std::ostream& out, const ReportSettings& settings);
// Svg or Html.
std::unique_ptr<Report> makePictureReport(Format format, std::ostream& out,
                                          const ReportSettings& settings);

}  // namespace companion
