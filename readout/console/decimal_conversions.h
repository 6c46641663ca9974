#pragma once
// The console's numbers to and from decimal text, whatever the locale. One definition per
// platform, chosen at build time: the native build's over <charconv> (decimal_conversions.cpp);
// a build whose library lacks floating-point <charconv> links its own.
#include <string>
#include <string_view>

namespace readout {

// A whole, finite, non-negative value as its digits, every one of them ("1234567890123").
std::string wholeNumberDigits(double magnitude);

// A finite, non-negative value in scientific form with `fractionDigits` digits after the point,
// rounded to nearest: "d.dddddde+xx".
std::string scientificDigits(double magnitude, int fractionDigits);

struct ParsedDecimal {
  enum class Outcome { Number, OutOfRange, Malformed };
  Outcome outcome = Outcome::Malformed;
  double value = 0;
};

// `text` as a decimal number: optional '-', digits with an optional point, an optional 'e' with
// its optional sign and digits. OutOfRange when the value is too large or too small for a double.
ParsedDecimal parseDecimal(std::string_view text);

}  // namespace readout
