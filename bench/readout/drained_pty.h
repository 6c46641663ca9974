#pragma once
// A pseudo-terminal of 80 by 25 whose far end is read and thrown away, as fast as a terminal
// would take it, by a thread of its own.
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

class DrainedPty {
 public:
  DrainedPty() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) std::abort();
    drain_ = std::thread([fd = master_] {
      char buffer[65536];
      while (::read(fd, buffer, sizeof buffer) > 0) {
      }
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

 private:
  int master_ = -1, slave_ = -1;
  std::thread drain_;
};
