#pragma once
// A tmux server of its own (a unique socket) with one 80 by 25 window, for driving a terminal
// program as a person would: keys in, the screen (text and colours) out.
#include <chrono>
#include <string>
#include <vector>

namespace terminal_test {

// One cell as tmux reports it with capture-pane -e.
struct PaneCell {
  std::string ch = " ";  // UTF-8
  std::string fg;        // "" for the default, else the SGR code(s): "93", "38;2;170;85;0"
  std::string bg;
  bool blink = false;
};

class TmuxSession {
 public:
  static bool available();

  // Starts `command` (run by sh) in the folder `folder`, with `environment` ("NAME=value") set.
  TmuxSession(const std::string& folder, const std::string& command,
              const std::vector<std::string>& environment = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux send-keys with each argument as one key name or literal text.
  void sendKeys(const std::vector<std::string>& keys);
  std::string capture();  // the text, one line per row
  std::vector<std::vector<PaneCell>> captureCells();  // 25 rows of 80
  std::string format(const std::string& formatText);  // tmux display -p
  // Waits until the screen holds `text`; false when `limit` passed first.
  bool waitFor(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10));
  std::string row(int number);  // 1-based, as captured

 private:
  std::string tmux(const std::string& arguments);
  std::string socket_;
};

// Runs a command through sh and returns its standard output.
std::string runCommand(const std::string& command);
// Puts a text in single quotes for sh.
std::string shellQuote(const std::string& text);

}  // namespace terminal_test
