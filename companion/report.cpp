/*
 * Gives the report formats their shared pieces, the wording of characters, directions, counts and
 * hits, and picks the report class for a format.
 */
#include "companion/report.h"

#include <cstdio>

namespace companion {

namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr char kUnprintable = '?';
constexpr double kLeastFixedFigure = 0.0005;  // the least that shows as 0.001
constexpr int kFigureSize = 32;

}  // namespace

// Bytes above 127 fall outside the range whether char is signed (they are negative) or not, so
// they become '?' too.
char displayable(char c) { return c >= kFirstPrintable && c <= kLastPrintable ? c : kUnprintable; }

std::string_view directionName(Direction d) {
  return d == Direction::Forward ? "forward" : "backward";
}

std::string countFigure(double value) {
  char text[kFigureSize];
  // Zero and negative values keep the fixed form: 0 gives 0.000, while 0.0004 gives 4.00e-04.
  const bool small = value > 0 && value < kLeastFixedFigure;
  std::snprintf(text, sizeof text, small ? "%.2e" : "%.3f", value);
  return text;
}

std::string hitText(const HitRecord& hit) {
  std::string text = std::string(hit.word) + " skip " + std::to_string(hit.skip) + " series " +
                     std::to_string(hit.series) + ' ' + std::string(directionName(hit.direction)) +
                     ':';
  for (const std::size_t p : hit.positions) text += ' ' + std::to_string(p);
  return text;
}

std::unique_ptr<Report> makeReport(Format format, std::ostream& out,
                                   const ReportSettings& settings) {
  switch (format) {
    case Format::Csv:
      return makeCsvReport(out, settings);
    case Format::Json:
      return makeJsonReport(out, settings);
    case Format::Svg:
    case Format::Html:
      return makePictureReport(format, out, settings);
    // Text leaves the switch for the return below, which also serves a value outside the enum.
    case Format::Text:
      break;
  }
  return makeTextReport(out, settings);
}

}  // namespace companion
