/*
 * Redraws a progress line from a thread of its own while the search raises a shared counter.
 */
#include "companion/progress.h"

#include <chrono>

namespace companion {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr char kEraseLine[] = "\r\x1b[K";

}  // namespace

Progress::Progress(std::ostream& err, bool shown, std::string label, std::size_t total)
    : err_(err), label_(std::move(label)), total_(total) {
  if (!shown) return;
  drawer_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!stop_.wait_for(lock, kRedrawEvery, [this] { return stopping_; })) draw();
    err_ << kEraseLine << std::flush;
  });
}

Progress::~Progress() {
  // No thread was started when `shown` was false.
  if (!drawer_.joinable()) return;
  {
    // Set under the lock, so that the drawer cannot miss the notice between testing `stopping_`
    // and going to sleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_one();
  drawer_.join();
}

void Progress::draw() {
  const std::size_t done = done_.load();
  // A total of 0 counts as finished, which avoids dividing by it.
  const std::size_t percent = total_ == 0 ? 100 : done * 100 / total_;
  err_ << kEraseLine << "readout: " << label_ << ": " << done << " of " << total_
       << " skip passes (" << percent << "%)" << std::flush;
}

}  // namespace companion
