#pragma once
// A scripted session of the readout program: a fresh temporary folder as the current directory,
// keys from a script, a display that shows nothing, and the screen model, files and bells to look
// at afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/program.h"
#include "tests/support/scripted_keys.h"

namespace readout::testing {

// `count` letters of the 21-letter alphabet in turn, from A again after Y.
std::string capitalLetters(int count);
std::string smallLetters(int count);

class Session : public ::testing::Test {
 protected:
  Session();
  void SetUp() override;
  void TearDown() override;

  // Script keys: each byte one key ("\r" Enter, "\x1b" Escape, "\b" Backspace).
  void type(std::string_view chars) { keys.type(chars); }
  void press(std::uint8_t scan) { keys.press(scan); }

  // The screen as the screens before a dialog leave it: cleared in yellow on blue.
  void clearInTextColours();
  // Runs the program from `from` until it ends or the script runs out of keys.
  void run(Point from = Point::StartUp);
  bool ended() const { return ended_; }              // reached the end of the program
  bool keysRanOut() const { return keysRanOut_; }    // stopped where the script ran out
  int exitCode() const { return prog.exitCode; }
  // Every point the last run continued at, in order (the first is `from`).
  const std::vector<Point>& visited() const { return visited_; }
  bool visitedPoint(Point point) const;
  // The point that was running when the keys ran out (or End).
  Point lastPoint() const { return visited_.empty() ? Point::End : visited_.back(); }

  // The screen model.
  std::string row(int n) const;          // the 80 characters of row n
  std::string rowTrimmed(int n) const;   // without its trailing blanks
  int fg(int r, int c) const;
  int bg(int r, int c) const;
  char at(int r, int c) const;
  // Rows 1-25 joined with '\n', and where a text stands (row, column of its first character).
  std::string screenText() const;
  std::optional<std::pair<int, int>> find(std::string_view text) const;
  bool onScreen(std::string_view text) const { return find(text).has_value(); }
  int cursorRow() const { return con.cursorRow(); }
  int cursorColumn() const { return con.cursorColumn(); }
  int beeps() const { return con.beeps(); }

  // Files in the session's folder.
  static void writeFile(const std::string& name, std::string_view bytes);
  static std::string readFile(const std::string& name);
  static bool fileExists(const std::string& name);

  ScriptedKeys keys;
  NullDisplay display;
  Console con{keys, display};
  FileServices files;
  Program prog{con, files};
  ReadoutState& st() { return *prog.st; }

 private:
  std::filesystem::path saved_;
  std::filesystem::path dir_;
  std::vector<Point> visited_;
  bool ended_ = false;
  bool keysRanOut_ = false;
};

// A session that starts at the entry screen, in the colours the main choice leaves.
class EntrySession : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    con.setColour(14, 1);
  }
  void enter(std::string_view typed) {
    type(typed);
    run(Point::EntryScreen);
  }
};

}  // namespace readout::testing
