#pragma once
// A pseudo-terminal of 80 by 25 whose far end is read, as fast as a terminal would take it, by a
// thread of its own, which counts the bytes it receives and throws them away.
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

class DrainedPty {
 public:
  DrainedPty() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    drain_ = std::thread([this] {
      char buffer[65536];
      for (ssize_t got; (got = ::read(master_, buffer, sizeof buffer)) > 0;)
        received_ += static_cast<std::uint64_t>(got);
    });
  }
  ~DrainedPty() {
    ::close(slave_);  // the reader sees the end (EIO) and stops
    drain_.join();
    ::close(master_);
  }
  DrainedPty(const DrainedPty&) = delete;
  DrainedPty& operator=(const DrainedPty&) = delete;
  int slave() const { return slave_; }

  // The bytes the terminal side has received so far.
  std::uint64_t received() const { return received_; }
  // Waits until the terminal side has received `count` bytes in all (those written so far).
  void waitUntilReceived(std::uint64_t count) const {
    while (received_ < count) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }

 private:
  int master_ = -1, slave_ = -1;
  std::atomic<std::uint64_t> received_{0};
  std::thread drain_;
};
