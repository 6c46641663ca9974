/*
 * Converts doubles to and from decimal text, each function on its own and without shared state.
 */
#include "readout/console/decimal_conversions.h"

#include <charconv>

namespace readout {

// charconv rather than printf and strtod: the console's numbers do not follow the locale.
std::string wholeNumberDigits(double magnitude) {
  // The largest double has 309 digits before the point, so every finite value fits.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr);
}

std::string scientificDigits(double magnitude, int fractionDigits) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, fractionDigits);
  return std::string(buffer, result.ptr);
}

ParsedDecimal parseDecimal(std::string_view text) {
  ParsedDecimal parsed;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed.value);
  if (result.ec == std::errc::result_out_of_range) {
    parsed.outcome = ParsedDecimal::Outcome::OutOfRange;
  } else if (result.ec == std::errc{} && result.ptr == text.data() + text.size()) {
    parsed.outcome = ParsedDecimal::Outcome::Number;
  }
  return parsed;
}

}  // namespace readout
