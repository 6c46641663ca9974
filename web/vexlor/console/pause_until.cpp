// The readout's slow-down on the page: the time goes to the browser's event loop, which draws
// and takes keys meanwhile.
#include "readout/console/pause_until.h"
#include "web/shared/idle_on_page.h"

namespace readout {

void pauseUntil(std::chrono::steady_clock::time_point deadline) {
  web::IdleOnPage idle;
  // Ends early only when a key comes; the caller looks at the clock again and pauses on.
  idle.idleUntil(deadline);
}

}  // namespace readout
