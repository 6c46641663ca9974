/*
 * Runs the passes in order, reporting after each; a count of 0 reports nothing.
 */
#include "web/readout/page_passes.h"

namespace web {

void PagePasses::runPasses(std::size_t count, std::size_t, const Pass& run) const {
  for (std::size_t k = 0; k < count; ++k) {
    run(k, 0);
    told_(k + 1, count);
  }
}

}  // namespace web
