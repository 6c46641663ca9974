#pragma once
// A test suite that shares one virtual X display; its tests are skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include "x_display.h"

namespace present_test {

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
