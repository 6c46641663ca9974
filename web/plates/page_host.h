#pragma once
// The page as the emulated PC's host without threads: the machine's idle time is the page's
// (web/shared/idle_on_page.h).
#include <type_traits>

#include "pc/board/idle_host.h"
#include "web/shared/idle_on_page.h"

namespace web {

static_assert(std::is_same_v<pc::IdleHost::WallClock, IdleOnPage::WallClock>);

class PageHost final : public pc::IdleHost {
 public:
  WallClock::duration idleUntil(WallClock::time_point deadline) override { return idle_.idleUntil(deadline); }
  void breathe() override { idle_.breathe(); }

 private:
  IdleOnPage idle_;
};

}  // namespace web
