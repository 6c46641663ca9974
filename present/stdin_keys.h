#pragma once
// Keys from standard input, one byte a key, for runs without a window. A thread of its own reads
// them; at the end of the input the key source is closed.
#include <functional>
#include <optional>
#include <thread>

#include "present/pc_keys.h"
#include "terminal/terminal.h"

namespace present {

class InputKeyReader {
 public:
  // `pushKey` gets each key as it is read; `closeKeys` is called once at the end of the input (or
  // a read error). When `fd` is a terminal it is taken for its keys for the reader's lifetime
  // (a character at a time without echo; Ctrl+C still interrupts), and handed back as it was.
  InputKeyReader(int fd, std::function<void(PcKey)> pushKey, std::function<void()> closeKeys);
  ~InputKeyReader();  // stops the thread and restores the terminal

  InputKeyReader(const InputKeyReader&) = delete;
  InputKeyReader& operator=(const InputKeyReader&) = delete;

 private:
  void run();

  int fd_;
  std::function<void(PcKey)> pushKey_;
  std::function<void()> closeKeys_;
  int stopPipe_[2] = {-1, -1};
  std::optional<terminal::Terminal> terminal_;
  std::thread thread_;
};

}  // namespace present
