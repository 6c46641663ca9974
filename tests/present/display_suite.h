#pragma once
// A test suite that shares one virtual X display; its tests are skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <chrono>

#include "x_display.h"

namespace present_test {

// How long a program may take to end when asked. It ends well under 200 ms on an idle machine
// (the presenter benchmark measures that); the bound leaves room for a busy machine and a
// sanitizer build and still tells an ending from a run that goes on (a /W99 wait, rows that never
// end, a window closed while the program runs on).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::chrono::milliseconds kEndsWithin{3000};
#else
inline constexpr std::chrono::milliseconds kEndsWithin{1000};
#endif

class DisplaySuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (XDisplay::available()) display_ = new XDisplay();
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    if (display_ == nullptr || !display_->ok()) GTEST_SKIP() << "no Xvfb";
  }

  static inline XDisplay* display_ = nullptr;
};

}  // namespace present_test
