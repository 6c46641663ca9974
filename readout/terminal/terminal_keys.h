#pragma once
// Keys read from a terminal's keyboard descriptor. pollKey returns at once; waitKey and awaitKey
// sleep in poll() until a byte (or a redraw request) comes. The end of input (a hang-up) ends the
// program through readout::KeysExhausted once the keys read before it are taken.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "readout/console/key_source.h"
#include "terminal/key_decoder.h"

namespace terminal {

class TerminalKeys : public readout::KeySource {
 public:
  static constexpr std::chrono::milliseconds kEscapeWait = KeyDecoder::kSequenceWait;

  // `wakeFd` (or -1) is watched as well; when it turns readable `onWake` runs (a redraw).
  explicit TerminalKeys(int inFd, int wakeFd = -1, std::function<void()> onWake = {},
                        std::chrono::milliseconds escapeWait = kEscapeWait);

  std::string pollKey() override;
  std::string waitKey() override;
  void awaitKey() override;

 private:
  // Waits at most `timeoutMs` (-1: without limit) for bytes and reads what is there.
  void readInput(int timeoutMs);
  // A lone Escape or a cut-short sequence is resolved once its moment has passed.
  void resolveIfDue();
  // The poll timeout while waiting for a key: the rest of the Escape moment, or none.
  int waitLimitMs() const;
  void blockUntilKey();

  int inFd_;
  int wakeFd_;
  std::function<void()> onWake_;
  std::chrono::milliseconds escapeWait_;
  KeyDecoder decoder_;
  std::optional<std::chrono::steady_clock::time_point> sequenceDeadline_;
  bool ended_ = false;
};

}  // namespace terminal
