/*
 * Compares the display's version and the clock with those the last looked() stored; without that
 * call a look stays due.
 */
#include "present/screen_watch.h"

namespace present {

Look ScreenWatch::due(std::uint64_t displayVersion, bool showsText, double nowMs) const {
  if (displayVersion != shownVersion_) return Look::Changed;
  // After a look at 1000, Blink comes from 1110.
  if (showsText && nowMs - lastLookMs_ >= kTextRefreshMs) return Look::Blink;
  return Look::None;
}

void ScreenWatch::looked(std::uint64_t displayVersion, double nowMs) {
  shownVersion_ = displayVersion;
  lastLookMs_ = nowMs;
}

}  // namespace present
