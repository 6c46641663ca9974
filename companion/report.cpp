#include "companion/report.h"

namespace companion {

namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
constexpr char kUnprintable = '?';

}  // namespace

char displayable(char c) { return c >= kFirstPrintable && c <= kLastPrintable ? c : kUnprintable; }

std::string_view directionName(Direction d) {
  return d == Direction::Forward ? "forward" : "backward";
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
    case Format::Text:
      break;
  }
  return makeTextReport(out, settings);
}

}  // namespace companion
