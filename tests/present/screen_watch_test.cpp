/*
 * Checks how ScreenWatch chooses between no look, a blink look and a whole look. It compares the
 * version and time given to looked() with those passed to due(); a new version outranks the blink
 * timing.
 */
#include "present/screen_watch.h"

#include <gtest/gtest.h>

namespace present {
namespace {

// The two unchanged text cases sit on either side of the limit: one millisecond short gives None,
// exactly kTextRefreshMs gives Blink.
TEST(ScreenWatchTest, LooksWhenWrittenAndOnTextWhenABlinkPhaseMayHaveMoved) {
  struct Case {
    const char* what;
    std::uint64_t version;
    bool text;
    double nowMs;
    Look due;
  };
  // The last look: version 7 at 1000 ms.
  const Case cases[] = {
      {.what = "unchanged graphics", .version = 7, .text = false, .nowMs = 5000, .due = Look::None},
      {.what = "unchanged text, early", .version = 7, .text = true, .nowMs = 1000 + kTextRefreshMs - 1,
       .due = Look::None},
      {.what = "unchanged text, blink due", .version = 7, .text = true, .nowMs = 1000 + kTextRefreshMs,
       .due = Look::Blink},
      {.what = "written graphics", .version = 8, .text = false, .nowMs = 1001, .due = Look::Changed},
      {.what = "written text", .version = 8, .text = true, .nowMs = 1001, .due = Look::Changed},
  };
  for (const Case& c : cases) {
    ScreenWatch watch;
    watch.looked(7, 1000);
    EXPECT_EQ(watch.due(c.version, c.text, c.nowMs), c.due) << c.what;
  }
}

// Version 0 at time 0 must still count as unseen, so a fresh watch cannot pass for one that has
// looked at version 0.
TEST(ScreenWatchTest, FirstLookAndAForgottenScreenAreWholeLooks) {
  ScreenWatch watch;
  EXPECT_EQ(watch.due(0, false, 0), Look::Changed);
  watch.looked(0, 0);
  EXPECT_EQ(watch.due(0, false, 1), Look::None);
  watch.forget();
  EXPECT_EQ(watch.due(0, false, 2), Look::Changed);
}

}  // namespace
}  // namespace present
