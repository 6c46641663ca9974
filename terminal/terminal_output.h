#pragma once
// Where the display's bytes go: one call per update.
#include <string_view>

namespace terminal {

class TerminalOutput {
 public:
  virtual ~TerminalOutput() = default;
  virtual void write(std::string_view bytes) = 0;
};

// A file descriptor: one write() call, continued only if the system takes part of the bytes.
class FdOutput : public TerminalOutput {
 public:
  explicit FdOutput(int fd) : fd_(fd) {}
  void write(std::string_view bytes) override;

 private:
  int fd_;
};

// Writes every byte to `fd`, going on after interruptions and partial writes. Async-signal-safe.
// Returns false when the descriptor refuses them.
bool writeAll(int fd, const char* bytes, std::size_t length) noexcept;

}  // namespace terminal
