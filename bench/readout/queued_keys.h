#pragma once
// Keys for the benchmarks: a queue handed out as the program asks. A hook sees every request for a
// key, so a benchmark can time the work between one key and the next request.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "readout/console/key_source.h"

namespace readout::bench {

class QueuedKeys : public KeySource {
 public:
  void type(std::string_view text) {
    for (const char c : text) keys_.emplace_back(1, c);
  }
  void press(std::string key) { keys_.push_back(std::move(key)); }

  // Called at every pollKey and waitKey, with the key about to be handed out ("" for none).
  std::function<void(const std::string&)> onRequest;
  // Every key handed out by pollKey is followed by one empty poll, so the program waits in
  // awaitKey (with its display update) before the next key, as when a person types.
  bool gapAfterEachKey = false;

  std::string pollKey() override {
    std::string key;
    if (gapAfterEachKey && gapDue_) {
      gapDue_ = false;
    } else if (!keys_.empty()) {
      key = take();
      gapDue_ = true;
    }
    if (onRequest) onRequest(key);
    return key;
  }
  std::string waitKey() override {
    if (keys_.empty()) throw KeysExhausted{};
    std::string key = take();
    if (onRequest) onRequest(key);
    return key;
  }
  void awaitKey() override {
    if (keys_.empty()) throw KeysExhausted{};
  }

 private:
  std::string take() {
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
  }
  std::deque<std::string> keys_;
  bool gapDue_ = false;
};

}  // namespace readout::bench
