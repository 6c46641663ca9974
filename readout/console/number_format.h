#pragma once
// Numbers as the console prints and reads them.
#include <optional>
#include <string>
#include <string_view>

namespace readout {

// A leading blank (or "-"), the digits and one trailing blank. Whole values show every digit
// with no point and no exponent; other values show at most 7 significant digits, with no zero
// before the point (" .5 ", "-2.25 "), and an exponent when they are too large or too small.
std::string formatNumber(double number);

// A number as typed: optional sign, digits, optional fraction, optional exponent (E or D, with
// optional sign and digits). The whole text must be the number; nothing else is allowed in it.
std::optional<double> parseNumber(std::string_view text);

}  // namespace readout
