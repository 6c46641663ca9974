#include "present/terminal_screen.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "present/pc_keys.h"
#include "present/screen_watch.h"
#include "present/terminal_picture.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"

namespace present {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramePollMs = 33;  // about 30 looks a second at the display version

// One character is a character code; two with a leading zero are a key without one, so "\0H" gives
// code 0 and scan 0x48. Other strings give nothing and are dropped.
std::optional<PcKey> pcKeyFor(const std::string& key) {
  if (key.size() == 1) return keyForCharacter(static_cast<std::uint8_t>(key[0]));
  if (key.size() == 2 && key[0] == '\0') return PcKey{0, static_cast<std::uint8_t>(key[1])};
  return std::nullopt;
}

// One run of the screen in the terminal: its steps, in the order runTerminalScreen takes them.
class TerminalRun {
 public:
  TerminalRun(pc::Pc& machine, terminal::Terminal& term, int endFd)
      : machine_(machine), term_(term), endFd_(endFd) {}

  // After a change of the terminal's size (and at the start): its size, and the picture drawn anew.
  void takeSize() {
    if (!resized_) return;
    if (const auto size = term_.size()) {
      columns_ = size->columns;
      rows_ = size->rows;
    }
    picture_.forget();
    watch_.forget();
    resized_ = false;
  }

  // Draws what changed of the machine's screen when the screen watch says it may have.
  void look() {
    const std::uint64_t version = machine_.displayVersion();
    const bool text = machine_.showsText();
    if (watch_.due(version, text, nowMs()) == Look::None) return;
    watch_.looked(version, nowMs());
    std::string bytes;
    if (const auto screen = text ? machine_.scanOutText() : std::nullopt) {
      bytes = picture_.draw(*screen, columns_, rows_);
    } else {
      bytes = picture_.draw(machine_.scanOut(), columns_, rows_);
    }
    if (!bytes.empty()) output_.write(bytes);
  }

  // Waits for a key, a change of size, the program's end, the end of a key's escape sequence or
  // the next look, whichever comes first.
  void wait() {
    polled_[0] = {inputOpen_ ? term_.inFd() : -1, POLLIN, 0};
    polled_[1] = {term_.wakeFd(), POLLIN, 0};
    polled_[2] = {endFd_, POLLIN, 0};
    int timeout = kFramePollMs;
    if (escapePending_) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(escapeDeadline_ - Clock::now()).count();
      timeout = static_cast<int>(std::max<long long>(0, std::min<long long>(left, timeout)));
    }
    if (::poll(polled_, 3, timeout) < 0) {
      for (pollfd& fd : polled_) fd.revents = 0;
    }
  }

  // Takes what the wait found: a request to redraw, and the bytes typed (or the input's end).
  void takeInput() {
    if (polled_[1].revents != 0 && term_.takeRedrawRequest()) resized_ = true;
    if (polled_[0].revents != 0) {
      char bytes[256];
      const ssize_t got = ::read(term_.inFd(), bytes, sizeof bytes);
      if (got > 0) {
        for (ssize_t i = 0; i < got; ++i) decoder_.feed(static_cast<std::uint8_t>(bytes[i]));
        escapePending_ = decoder_.pending();
        if (escapePending_) escapeDeadline_ = Clock::now() + terminal::KeyDecoder::kSequenceWait;
      } else if (got == 0 || (polled_[0].revents & (POLLHUP | POLLERR)) != 0) {
        inputOpen_ = false;
        machine_.closeKeys();
      }
    }
    if (escapePending_ && Clock::now() >= escapeDeadline_) {
      decoder_.timeOut();
      escapePending_ = false;
    }
  }

  // The keys decoded so far to the machine's keyboard buffer.
  void passKeys() {
    while (decoder_.hasKey()) {
      if (const auto key = pcKeyFor(decoder_.takeKey())) machine_.pushKey(key->code, key->scan);
    }
  }

  // The graphics screen the program leaves behind, as lines to stay in view after it.
  std::string pictureLeft() const {
    if (machine_.showsText()) return {};
    return TerminalPicture::lines(machine_.scanOut(), columns_, rows_ - 1);
  }

 private:
  static double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
  }

  pc::Pc& machine_;
  terminal::Terminal& term_;
  int endFd_;
  terminal::FdOutput output_{STDOUT_FILENO};
  TerminalPicture picture_;
  ScreenWatch watch_;
  terminal::KeyDecoder decoder_;
  pollfd polled_[3]{};
  bool escapePending_ = false;
  Clock::time_point escapeDeadline_{};
  int columns_ = 80;
  int rows_ = 24;
  bool resized_ = true;
  bool inputOpen_ = true;
};

}  // namespace

std::string terminalRefusal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    return "needs a terminal on standard input and output";
  }
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::string_view(term) == "dumb") {
    return "cannot draw in this terminal: TERM=dumb takes no colours or cursor moves";
  }
  return {};
}

TerminalScreenResult runTerminalScreen(pc::Pc& machine, const std::atomic<bool>& programEnded,
                                       int endFd) {
  TerminalScreenResult result;
  std::optional<terminal::Terminal> term;
  try {
    term.emplace(STDIN_FILENO, STDOUT_FILENO);
  } catch (const std::exception& e) {
    result.error = std::string("cannot use the terminal: ") + e.what();
    return result;
  }
  TerminalRun run(machine, *term, endFd);
  while (!programEnded.load()) {
    run.takeSize();
    run.look();
    run.wait();
    run.takeInput();
    run.passKeys();
  }
  result.afterwards = run.pictureLeft();
  term->restore();
  return result;
}

}  // namespace present
