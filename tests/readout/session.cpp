/*
 * Runs the program point by point against scripted keys and lets tests read back the screen and
 * files. SetUp moves into a new temporary folder, so relative file names stay inside it, and
 * TearDown moves back and deletes it. Each run records the points it passes and ends at Point::End
 * or when the keys are exhausted.
 */
#include "tests/readout/session.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

namespace readout::testing {

std::string capitalLetters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "ABCDEFGHIKLMNOPQRSTVY"[i % 21];
  return text;
}

std::string smallLetters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "abcdefghiklmnopqrstvy"[i % 21];
  return text;
}

// Delay steps are still counted, but take no time.
Session::Session() { con.setStepLength(std::chrono::nanoseconds{0}); }

void Session::clearInTextColours() {
  con.setColour(14, 1);
  con.clearScreen();
}

void Session::SetUp() {
  saved_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "readout-session-XXXXXX").string();
  // mkdtemp writes the final name over the X's in pattern itself, so dir_ can be set only
  // afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
}

void Session::TearDown() {
  files.closeAll();  // a file still being written lands in the session's folder, not elsewhere
  std::filesystem::current_path(saved_);
  // With an error code, a failed removal does not throw out of TearDown.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void Session::run(Point from) {
  ended_ = false;
  keysRanOut_ = false;
  visited_.clear();
  Point point = from;
  try {
    while (point != Point::End) {
      // Recorded before the point runs, because KeysExhausted may leave runPoint and lastPoint()
      // must then name the interrupted point.
      visited_.push_back(point);
      point = runPoint(prog, point);
    }
    ended_ = true;
  } catch (const KeysExhausted&) {
    keysRanOut_ = true;
  }
  con.flush();
}

bool Session::visitedPoint(Point point) const {
  for (const Point p : visited_) {
    if (p == point) return true;
  }
  return false;
}

std::string Session::row(int n) const { return con.screen().rowText(n); }

std::string Session::rowTrimmed(int n) const {
  std::string text = row(n);
  // For an all-blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

int Session::fg(int r, int c) const { return con.screen().cell(r, c).fg; }
int Session::bg(int r, int c) const { return con.screen().cell(r, c).bg; }
char Session::at(int r, int c) const { return static_cast<char>(con.screen().cell(r, c).ch); }

std::string Session::screenText() const {
  std::string text;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    if (r > 1) text += '\n';
    text += row(r);
  }
  return text;
}

std::optional<std::pair<int, int>> Session::find(std::string_view text) const {
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    const std::size_t at = row(r).find(text);
    // Rows are searched one by one from the top, so a text broken across two rows is not found.
    if (at != std::string::npos) return std::pair{r, static_cast<int>(at) + 1};
  }
  return std::nullopt;
}

void Session::writeFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << name;
}

std::string Session::readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Session::fileExists(const std::string& name) { return std::filesystem::exists(name); }

}  // namespace readout::testing
