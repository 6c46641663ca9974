// The console's numbers on the page, whose C++ library has no floating-point <charconv>: printf
// and strtod instead, which follow the locale, but the page's C library has only the "C" one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "readout/console/decimal_conversions.h"

namespace readout {

std::string wholeNumberDigits(double magnitude) {
  char buffer[400];
  const int length = std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
  return std::string(buffer, static_cast<std::size_t>(length));
}

std::string scientificDigits(double magnitude, int fractionDigits) {
  char buffer[64];
  const int length = std::snprintf(buffer, sizeof buffer, "%.*e", fractionDigits, magnitude);
  return std::string(buffer, static_cast<std::size_t>(length));
}

ParsedDecimal parseDecimal(std::string_view text) {
  const std::string terminated(text);
  ParsedDecimal parsed;
  char* end = nullptr;
  errno = 0;
  parsed.value = std::strtod(terminated.c_str(), &end);
  if (end != terminated.c_str() + terminated.size()) return parsed;
  parsed.outcome = errno == ERANGE ? ParsedDecimal::Outcome::OutOfRange
                                   : ParsedDecimal::Outcome::Number;
  return parsed;
}

}  // namespace readout
