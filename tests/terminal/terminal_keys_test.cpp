// Keys read from a descriptor: the Escape moment, non-blocking polls, the end of input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "readout/console/key_source.h"
#include "readout/terminal/terminal_keys.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Gives each test a fresh pipe in place of a keyboard: the test writes to one end, and
// TerminalKeys reads from the other.
class KeysOverPipe : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe(fds_), 0); }
  void TearDown() override {
    ::close(fds_[0]);
    if (fds_[1] >= 0) ::close(fds_[1]);
  }
  void send(const std::string& bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void hangUp() {
    ::close(fds_[1]);
    // Marks the write end as closed so that TearDown does not close the number again, which by
    // then could belong to another descriptor.
    fds_[1] = -1;
  }
  int readEnd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

TEST_F(KeysOverPipe, PollReturnsAtOnceWhenNothingWaits) {
  terminal::TerminalKeys keys(readEnd());
  const auto start = Clock::now();
  EXPECT_EQ(keys.pollKey(), "");
  EXPECT_LT(Clock::now() - start, milliseconds(20));
  send("ab");
  EXPECT_EQ(keys.pollKey(), "a");
  // Both bytes came in one write, so the key not yet asked for must survive until the next poll.
  EXPECT_EQ(keys.pollKey(), "b");
  EXPECT_EQ(keys.pollKey(), "");
}

TEST_F(KeysOverPipe, LoneEscapeIsTheEscapeKeyAfterAShortMoment) {
  terminal::TerminalKeys keys(readEnd());
  send("\x1b");
  const auto start = Clock::now();
  EXPECT_EQ(keys.waitKey(), "\x1b");
  const auto waited = Clock::now() - start;
  // The lower bound shows that waitKey held back for a possible rest of a sequence, the upper one
  // that it gave up soon enough.
  EXPECT_GE(waited, milliseconds(30));
  EXPECT_LT(waited, milliseconds(500));
}

TEST_F(KeysOverPipe, PollingDoesNotWaitOutTheEscapeMoment) {
  terminal::TerminalKeys keys(readEnd());
  send("\x1b");
  const auto start = Clock::now();
  EXPECT_EQ(keys.pollKey(), "");  // the rest of a sequence may still come
  EXPECT_LT(Clock::now() - start, milliseconds(20));
  // Outlasts the escape moment. No byte arrives in between, so the second poll has to settle on
  // the Escape key from elapsed time alone.
  std::this_thread::sleep_for(milliseconds(60));
  EXPECT_EQ(keys.pollKey(), "\x1b");
}

TEST_F(KeysOverPipe, SequenceArrivingInPiecesIsOneKey) {
  terminal::TerminalKeys keys(readEnd());
  std::thread writer([&] {
    send("\x1b[");
    // The pause is well below the 30 ms that a lone Escape is held at least, so the pieces still
    // join into one key.
    std::this_thread::sleep_for(milliseconds(5));
    send("3~x");
  });
  // The explicit length is needed because the key starts with a NUL byte, at which a plain literal
  // would end.
  EXPECT_EQ(keys.waitKey(), std::string("\0S", 2));
  EXPECT_EQ(keys.waitKey(), "x");
  writer.join();
}

TEST_F(KeysOverPipe, AwaitKeyLeavesTheKeyInPlace) {
  terminal::TerminalKeys keys(readEnd());
  std::thread writer([&] {
    std::this_thread::sleep_for(milliseconds(20));
    send("q");
  });
  keys.awaitKey();
  // pollKey does not wait, so it can return "q" only if awaitKey left the key unread.
  EXPECT_EQ(keys.pollKey(), "q");
  writer.join();
}

TEST_F(KeysOverPipe, EndOfInputGivesTheKeysBeforeItThenEnds) {
  terminal::TerminalKeys keys(readEnd());
  send("k\x1b");
  hangUp();
  EXPECT_EQ(keys.waitKey(), "k");
  // With the write end closed nothing can follow the Escape, so it is delivered as a key before
  // the end is reported. After that, all three calls throw.
  EXPECT_EQ(keys.waitKey(), "\x1b");
  EXPECT_THROW(keys.waitKey(), readout::KeysExhausted);
  EXPECT_THROW(keys.pollKey(), readout::KeysExhausted);
  EXPECT_THROW(keys.awaitKey(), readout::KeysExhausted);
}

TEST_F(KeysOverPipe, WakeDescriptorRunsItsHandlerWhileWaiting) {
  int wake[2];
  ASSERT_EQ(::pipe(wake), 0);
  int wakes = 0;
  terminal::TerminalKeys keys(readEnd(), wake[0], [&] {
    char byte;
    // Takes the byte out of the wake pipe, so the descriptor is no longer readable once the
    // handler returns.
    ASSERT_EQ(::read(wake[0], &byte, 1), 1);
    ++wakes;
    send("z");  // the redraw is done; a key comes afterwards
  });
  ASSERT_EQ(::write(wake[1], "w", 1), 1);
  // No key is waiting when this call starts. The "z" is sent by the handler, so waitKey must run
  // it and then go on waiting for keys.
  EXPECT_EQ(keys.waitKey(), "z");
  EXPECT_EQ(wakes, 1);
  ::close(wake[0]);
  ::close(wake[1]);
}

}  // namespace
