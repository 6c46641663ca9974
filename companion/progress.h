#pragma once
// A progress line on standard error for long searches: redrawn a few times a second while work
// goes on, erased when it ends. Only used when standard error is a terminal.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace companion {

class Progress {
 public:
  // Counts `done` skip passes (one per skip, and one more per skip for each shuffled copy) against
  // `total` under `label`; nothing is drawn when `shown` is false.
  Progress(std::ostream& err, bool shown, std::string label, std::size_t total);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  std::atomic<std::size_t>& done() { return done_; }

 private:
  void draw();

  std::ostream& err_;
  std::string label_;
  std::size_t total_;
  std::atomic<std::size_t> done_{0};
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread drawer_;
};

}  // namespace companion
