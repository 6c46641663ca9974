#include "present/terminal_screen.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "present/monitor_shape.h"
#include "present/pc_keys.h"
#include "present/terminal_picture.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal.h"
#include "terminal/terminal_output.h"

namespace present {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFramePollMs = 33;  // about 30 looks a second at the display version

std::optional<PcKey> pcKeyFor(const std::string& key) {
  if (key.size() == 1) return keyForCharacter(static_cast<std::uint8_t>(key[0]));
  if (key.size() == 2 && key[0] == '\0') return PcKey{0, static_cast<std::uint8_t>(key[1])};
  return std::nullopt;
}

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
  terminal::FdOutput output(STDOUT_FILENO);
  TerminalPicture picture;
  terminal::KeyDecoder decoder;
  bool escapePending = false;
  Clock::time_point escapeDeadline{};
  std::uint64_t shownVersion = ~std::uint64_t{0};
  Clock::time_point lastTextRefresh{};
  int columns = 80;
  int rows = 24;
  bool resized = true;
  bool inputOpen = true;

  while (!programEnded.load()) {
    if (resized) {
      if (const auto size = term->size()) {
        columns = size->columns;
        rows = size->rows;
      }
      picture.forget();
      shownVersion = ~std::uint64_t{0};
      resized = false;
    }
    const std::uint64_t version = machine.displayVersion();
    const auto now = Clock::now();
    const bool text = machine.showsText();
    const bool textDue = text && now - lastTextRefresh >= std::chrono::milliseconds(kTextRefreshMs);
    if (version != shownVersion || textDue) {
      shownVersion = version;
      std::string bytes;
      if (const auto screen = text ? machine.scanOutText() : std::nullopt) {
        bytes = picture.draw(*screen, columns, rows);
        lastTextRefresh = now;
      } else {
        bytes = picture.draw(machine.scanOut(), columns, rows);
      }
      if (!bytes.empty()) output.write(bytes);
    }

    pollfd watch[3] = {{inputOpen ? term->inFd() : -1, POLLIN, 0}, {term->wakeFd(), POLLIN, 0},
                       {endFd, POLLIN, 0}};
    int timeout = kFramePollMs;
    if (escapePending) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(escapeDeadline - now).count();
      timeout = static_cast<int>(std::max<long long>(0, std::min<long long>(left, timeout)));
    }
    const int ready = ::poll(watch, 3, timeout);
    if (ready < 0) continue;
    if (watch[1].revents != 0 && term->takeRedrawRequest()) resized = true;
    if (watch[0].revents != 0) {
      char bytes[256];
      const ssize_t got = ::read(term->inFd(), bytes, sizeof bytes);
      if (got > 0) {
        for (ssize_t i = 0; i < got; ++i) decoder.feed(static_cast<std::uint8_t>(bytes[i]));
        escapePending = decoder.pending();
        if (escapePending) escapeDeadline = Clock::now() + terminal::KeyDecoder::kSequenceWait;
      } else if (got == 0 || (watch[0].revents & (POLLHUP | POLLERR)) != 0) {
        inputOpen = false;
        machine.closeKeys();
      }
    }
    if (escapePending && Clock::now() >= escapeDeadline) {
      decoder.timeOut();
      escapePending = false;
    }
    while (decoder.hasKey()) {
      if (const auto key = pcKeyFor(decoder.takeKey())) machine.pushKey(key->code, key->scan);
    }
  }

  if (!machine.showsText()) result.afterwards = TerminalPicture::lines(machine.scanOut(), columns, rows - 1);
  term->restore();
  return result;
}

}  // namespace present
