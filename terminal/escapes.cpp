/*
 * Appends cursor moves and 24-bit colour parameters to the caller's string as decimal text.
 */
#include "terminal/escapes.h"

namespace terminal::escape {
namespace {

void appendRgb(std::string& out, std::uint32_t rgb) {
  // Red is the top byte: 0xAA5500 gives 170;85;0.
  out += std::to_string((rgb >> 16) & 0xFF);
  out += ';';
  out += std::to_string((rgb >> 8) & 0xFF);
  out += ';';
  out += std::to_string(rgb & 0xFF);
}

}  // namespace

void appendCursorTo(std::string& out, int row, int column) {
  out += kIntroducer;
  // The terminal counts from 1, so row 0, column 0 is sent as 1;1.
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

void appendTrueColourForeground(std::string& out, std::uint32_t rgb) {
  out += "38;2;";
  appendRgb(out, rgb);
}

void appendTrueColourBackground(std::string& out, std::uint32_t rgb) {
  out += "48;2;";
  appendRgb(out, rgb);
}

}  // namespace terminal::escape
