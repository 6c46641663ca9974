#pragma once
// VEXLOR's keys from the page's keyboard: a queue that the page fills and the program takes from,
// idling in the browser's event loop while it waits. A run stopped from the page ends the
// program where it stands (readout::KeysExhausted), as a terminal that went away does.
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "readout/console/key_source.h"
#include "web/shared/dom_keys.h"
#include "web/shared/idle_on_page.h"

namespace web {

// The key VEXLOR gets for a KeyboardEvent.key: 1 character, or 0 and the scan code for a key
// without a character code; nothing for a key left to the browser. Besides the keys of a DOS
// program (dom_keys.h): the cursor block, F12, and characters of the PC character set beyond
// ASCII ("é" as 82h).
std::optional<std::string> vexlorKeyForDom(std::string_view key, DomModifiers modifiers);

class VexlorKeys final : public readout::KeySource {
 public:
  explicit VexlorKeys(IdleOnPage& idle) : idle_(idle) {}

  void push(std::string key);
  void stop();

  std::string pollKey() override;
  std::string waitKey() override;
  void awaitKey() override;

 private:
  void checkStopped() const;

  IdleOnPage& idle_;
  std::deque<std::string> keys_;
  bool stopped_ = false;
};

}  // namespace web
