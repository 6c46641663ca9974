/*
 * Drives a private tmux server through shell commands and turns its output into text or coloured
 * cells. A session's calls go through tmux(), which puts the session's socket name on the command
 * line and has runCommand run it. Since keys arrive in a program that answers in its own time, a
 * caller sends keys, uses waitFor until the expected text shows, and only then reads the screen.
 * Texts from the caller pass through shellQuote, as a shell parses the whole line.
 */
#include "tests/terminal/tmux_session.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace terminal_test {
namespace {

// Keeps socket names apart within one process, as the pid does between running processes:
// vexlor-test-4711-0, then vexlor-test-4711-1.
std::atomic<int> gSessions{0};

// Splits capture-pane -e output into cells, following tmux's SGR codes.
std::vector<std::vector<PaneCell>> parseCells(const std::string& captured) {
  std::vector<std::vector<PaneCell>> rows;
  // Lives outside the loop because colours stay in force over line ends until another code changes
  // them.
  PaneCell pen;
  std::vector<PaneCell> row;
  for (std::size_t i = 0; i < captured.size();) {
    const char c = captured[i];
    if (c == '\n') {
      // Fills a row that ends early with default cells, so a column up to 79 can be indexed.
      row.resize(80);
      rows.push_back(row);
      row.clear();
      ++i;
    } else if (c == '\x1b' && i + 1 < captured.size() && captured[i + 1] == '[') {
      const std::size_t end = captured.find('m', i);
      // An unfinished sequence ends the parsing; the rows completed so far are kept.
      if (end == std::string::npos) break;
      const std::string codes = captured.substr(i + 2, end - i - 2);
      std::vector<std::string> parts;
      std::size_t start = 0;
      for (std::size_t semi; (semi = codes.find(';', start)) != std::string::npos; start = semi + 1)
        parts.push_back(codes.substr(start, semi - start));
      // The piece after the last semicolon. With no codes at all it is one empty part, which
      // counts as 0, a reset.
      parts.push_back(codes.substr(start));
      for (std::size_t p = 0; p < parts.size(); ++p) {
        const int n = parts[p].empty() ? 0 : std::stoi(parts[p]);
        if (n == 0) {
          pen = PaneCell{};
        } else if (n == 5) {
          pen.blink = true;
        } else if (n == 25) {
          pen.blink = false;
        } else if ((n == 38 || n == 48) && p + 4 < parts.size() && parts[p + 1] == "2") {
          (n == 38 ? pen.fg : pen.bg) =
              std::to_string(n) + ";2;" + parts[p + 2] + ";" + parts[p + 3] + ";" + parts[p + 4];
          // Steps over the colour's own numbers. In "38;2;170;85;0" the last 0 would otherwise be
          // taken as a reset and wipe the colour just set.
          p += 4;
        } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
          pen.fg = parts[p];
        } else if (n == 39) {
          pen.fg.clear();
        } else if (n >= 40 && n <= 47) {
          pen.bg = parts[p];
        } else if (n == 49) {
          pen.bg.clear();
        }
      }
      i = end + 1;
    } else {
      const auto lead = static_cast<unsigned char>(c);
      // The lead byte of a UTF-8 character tells its length: 0xE2 starts one of 3 bytes, kept
      // together in one cell.
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      PaneCell cell = pen;
      cell.ch = captured.substr(i, length);
      row.push_back(cell);
      i += length;
    }
  }
  // Gives 25 rows even when tmux printed nothing, so fixed positions can be read without a size
  // check.
  rows.resize(25, std::vector<PaneCell>(80));
  return rows;
}

}  // namespace

// The exit status is not passed on, and a failed popen gives the same empty text as a silent
// command.
std::string runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    if (c == '\'') quoted += "'\\''";
    else quoted += c;
  }
  return quoted + "'";
}

bool TmuxSession::available() { return runCommand("command -v tmux 2>/dev/null").size() > 0; }

TmuxSession::TmuxSession(const std::string& folder, const std::string& command,
                         const std::vector<std::string>& environment)
    : socket_("vexlor-test-" + std::to_string(::getpid()) + "-" + std::to_string(gSessions++)) {
  // The variables from the caller follow the -u options, so COLORTERM=truecolor takes effect
  // although COLORTERM is removed first.
  std::string env = "env -u TMUX -u COLORTERM TERM=xterm LANG=C.UTF-8 LC_ALL=C.UTF-8";
  for (const std::string& e : environment) env += " " + shellQuote(e);
  // The window is 80 by 25 whatever the client: no client attaches.
  tmux("-f /dev/null new-session -d -x 80 -y 25 -c " + shellQuote(folder) + " " +
       shellQuote(env + " sh -c " + shellQuote(command)));
  // A status line would take a row from the window, so it goes before the resize to 25 rows.
  tmux("set-option -g status off");
  tmux("resize-window -x 80 -y 25");
}

TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& arguments) {
  // Error output is dropped, so a failing tmux command usually shows only as an empty result.
  return runCommand("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::sendKeys(const std::vector<std::string>& keys) {
  std::string arguments = "send-keys -t 0";
  for (const std::string& key : keys) arguments += " " + shellQuote(key);
  tmux(arguments);
}

std::string TmuxSession::capture() { return tmux("capture-pane -p -t 0"); }

std::vector<std::vector<PaneCell>> TmuxSession::captureCells() {
  return parseCells(tmux("capture-pane -p -e -t 0"));
}

std::string TmuxSession::format(const std::string& formatText) {
  // tmux ends its answer with a newline, removed below so that callers can compare with plain
  // values such as "1".
  std::string out = tmux("display-message -p -t 0 " + shellQuote(formatText));
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Looks at the screen before the clock, so even a limit of zero gets one look.
  do {
    if (capture().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::string TmuxSession::row(int number) {
  const std::string all = capture();
  std::size_t start = 0;
  // Skips number - 1 line ends: row 3 starts after the second. Too few lines give an empty text.
  for (int r = 1; r < number; ++r) {
    start = all.find('\n', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  const std::size_t end = all.find('\n', start);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace terminal_test
