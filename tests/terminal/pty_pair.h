#pragma once
// A pseudo-terminal for tests: the slave side is the program's terminal, the master side is
// what a terminal window would see and type.
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

namespace terminal_test {

class PtyPair {
 public:
  explicit PtyPair(int columns = 80, int rows = 25);
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  bool ok() const { return master_ >= 0; }
  void resize(int columns, int rows);
  termios modes() const;

  // Reads what the program wrote until `done` holds for all of it so far, or `limit` passes.
  std::string readUntil(const std::function<bool(const std::string&)>& done,
                        std::chrono::milliseconds limit = std::chrono::milliseconds(3000));
  // Reads whatever comes within `quiet` of the last byte.
  std::string drain(std::chrono::milliseconds quiet = std::chrono::milliseconds(50));

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string seen_;
};

bool sameModes(const termios& a, const termios& b);

}  // namespace terminal_test
