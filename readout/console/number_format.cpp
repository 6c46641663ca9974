/*
 * Turns doubles into console text and typed text into doubles. Printing gives whole values all
 * their digits; other values are rounded to a digit string and a decimal exponent, which together
 * choose the layout. Reading checks the text character by character while building a normalised
 * copy, and only that copy is converted.
 */
#include "readout/console/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "readout/console/decimal_conversions.h"

namespace readout {
namespace {

constexpr int kSignificantDigits = 7;

// The magnitude rounded to 7 significant digits: the digits without trailing zeros, and the
// decimal exponent such that the value is 0.digits times ten to that exponent.
void significantDigits(double magnitude, std::string& digits, int& exponent) {
  // d.dddddde[+-]xx
  const std::string text = scientificDigits(magnitude, kSignificantDigits - 1);
  // For 0.05 the text is 5.000000e-02: the digits 5000000 are trimmed to 5, and the exponent
  // becomes -2 + 1 = -1.
  const auto e = text.find('e');
  digits = text.substr(0, 1) + text.substr(2, e - 2);
  exponent = std::atoi(text.c_str() + e + 1) + 1;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string fractionText(double magnitude) {
  std::string digits;
  int exponent = 0;
  significantDigits(magnitude, digits, exponent);
  const int count = static_cast<int>(digits.size());
  const int placesAfterPoint = count - exponent;
  // 0.00000012 has digits 12 and exponent -6, so it would need 2 + 6 = 8 places and prints as
  // 1.2E-07 instead.
  if (exponent > kSignificantDigits || placesAfterPoint > kSignificantDigits) {
    // d.ddddddE+xx
    std::string text = digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    const int shown = exponent - 1;
    char tail[16];
    std::snprintf(tail, sizeof tail, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
    return text + tail;
  }
  if (exponent <= 0) return "." + std::string(static_cast<std::size_t>(-exponent), '0') + digits;
  // Rounding can remove the fraction: 1000000.25 is left with digit 1 and exponent 7, so six zeros
  // are put back and no point is shown.
  if (exponent >= count) return digits + std::string(static_cast<std::size_t>(exponent - count), '0');
  return digits.substr(0, static_cast<std::size_t>(exponent)) + "." +
         digits.substr(static_cast<std::size_t>(exponent));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatNumber(double number) {
  if (std::isnan(number)) return " NaN ";
  // Negative zero has its sign bit set but prints with a blank, like zero.
  const std::string sign = std::signbit(number) && number != 0 ? "-" : " ";
  const double magnitude = std::fabs(number);
  if (std::isinf(magnitude)) return sign + "Inf ";
  const std::string body = magnitude == std::floor(magnitude) ? wholeNumberDigits(magnitude) : fractionText(magnitude);
  return sign + body + " ";
}

std::optional<double> parseNumber(std::string_view text) {
  std::size_t i = 0;
  std::string normal;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) {
    normal += text[i++];
    ++digits;
  }
  if (i < text.size() && text[i] == '.') {
    normal += text[i++];
    while (i < text.size() && isDigit(text[i])) {
      normal += text[i++];
      ++digits;
    }
  }
  // Digits on either side of the point are enough, so "5." and ".5" pass while "." or a lone sign
  // does not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // All four exponent letters become 'e', so "1D3" is converted as "1e3".
    normal += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) {
      normal += text[i++];
      ++exponentDigits;
    }
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  const ParsedDecimal parsed = parseDecimal(normal);
  if (parsed.outcome == ParsedDecimal::Outcome::OutOfRange) {
    // Too large: infinity, which the caller reports as an overflow. Too small: zero.
    const bool large = normal.find("e-") == std::string::npos;
    const double magnitude = large ? HUGE_VAL : 0.0;
    return normal.front() == '-' ? -magnitude : magnitude;
  }
  if (parsed.outcome != ParsedDecimal::Outcome::Number) return std::nullopt;
  return parsed.value;
}

}  // namespace readout
