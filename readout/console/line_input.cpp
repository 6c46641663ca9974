// Line input: the edited line, and the reading of one text or whole-number field from it.
#include <cmath>
#include <limits>

#include "readout/console/console.h"
#include "readout/console/number_format.h"

namespace readout {
namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;

bool isBlank(char c) { return c == ' '; }
bool isLeadingSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view skipLeading(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && isLeadingSpace(line[i])) ++i;
  return line.substr(i);
}

bool onlyBlanks(std::string_view rest) {
  for (char c : rest) {
    if (!isBlank(c)) return false;
  }
  return true;
}

std::string_view trimTrailingBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The one text field of a line, or nothing when the line holds more than that field.
std::optional<std::string> readTextField(std::string_view line) {
  std::string_view rest = skipLeading(line);
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    const auto close = rest.find('"');
    if (close == std::string_view::npos) return std::string(rest);  // runs to the end of the line
    if (!onlyBlanks(rest.substr(close + 1))) return std::nullopt;
    return std::string(rest.substr(0, close));
  }
  // A comma ends the field; whatever follows it, even nothing, is a second field.
  if (rest.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(trimTrailingBlanks(rest));
}

enum class WholeResult { Good, NotANumber, Overflow };

// The whole number of a line. A typed fraction is made whole as assigning a real to a 16-bit
// variable does: rounded to the nearest whole number, a half to the even neighbour (2.5 gives
// 2, 3.5 gives 4, -0.5 gives 0).
WholeResult readWholeField(std::string_view line, std::int16_t& value) {
  std::string_view rest = skipLeading(line);
  std::size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end]) && rest[end] != ',') ++end;
  if (!onlyBlanks(rest.substr(end))) return WholeResult::NotANumber;
  const std::string_view field = rest.substr(0, end);
  if (field.empty()) {
    value = 0;
    return WholeResult::Good;
  }
  const std::optional<double> number = parseNumber(field);
  if (!number) return WholeResult::NotANumber;
  double whole = std::floor(*number);
  const double fraction = *number - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (!(whole >= std::numeric_limits<std::int16_t>::min() && whole <= std::numeric_limits<std::int16_t>::max())) {
    return WholeResult::Overflow;
  }
  value = static_cast<std::int16_t>(whole);
  return WholeResult::Good;
}

}  // namespace

std::string Console::editLine() {
  // The rest of a key split by waitKey belongs to a key without a character code: ignored.
  pendingScan_.reset();
  std::string line;
  for (;;) {
    flush();
    const std::string key = keys_.waitKey();
    if (key.size() != 1) continue;  // no character code
    const char c = key[0];
    if (c == kEnter) {
      screen_.lineEnd();
      outputDone();
      return line;
    }
    if (c == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        screen_.eraseBack();
      }
    } else if (c == kEscape) {
      for (; !line.empty(); line.pop_back()) screen_.eraseBack();
    } else if (static_cast<unsigned char>(c) >= 32) {
      if (line.size() >= kMaxLineLength) {
        beep();
      } else {
        line.push_back(c);
        screen_.putChar(static_cast<std::uint8_t>(c));
      }
    }
  }
}

std::string Console::inputField(std::string_view prompt, TextKind) {
  for (;;) {
    printText(prompt);
    printText("? ");
    if (std::optional<std::string> field = readTextField(editLine())) return std::move(*field);
    printLine("Redo from start");
  }
}

std::int16_t Console::inputField(std::string_view prompt, WholeKind) {
  for (;;) {
    printText(prompt);
    printText("? ");
    std::int16_t value = 0;
    switch (readWholeField(editLine(), value)) {
      case WholeResult::Good: return value;
      case WholeResult::Overflow: printLine("Overflow"); break;
      case WholeResult::NotANumber: break;
    }
    printLine("Redo from start");
  }
}

std::string Console::inputLine(std::string_view prompt) {
  printText(prompt);
  return editLine();
}

}  // namespace readout
