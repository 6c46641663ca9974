#pragma once
// The search's passes on the page: one after another on its one thread (a worker of the page's
// own, so the page itself is never held up), telling the page after each how far the run is.
#include <cstddef>

#include "companion/pass_runner.h"

namespace web {

class PagePasses final : public companion::PassRunner {
 public:
  // `told(done, count)`: `done` of the `count` passes of one run have ended.
  using Told = void (*)(std::size_t done, std::size_t count);

  explicit PagePasses(Told told) : told_(told) {}

  // Every pass on worker 0, however many workers the search could use.
  void runPasses(std::size_t count, std::size_t workers, const Pass& run) const override;

 private:
  Told told_;
};

}  // namespace web
