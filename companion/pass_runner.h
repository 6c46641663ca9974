#pragma once
// How a search runs its passes (one per skip, one per shuffled copy), none of which depends on
// another: natively shared among threads; on a host without threads (a web page) one after
// another on the caller's own thread, which may look after its host between them.
#include <cstddef>
#include <functional>

namespace companion {

class PassRunner {
 public:
  // One pass: `pass` counts from 0, `worker` says whose per-worker state the pass may use.
  using Pass = std::function<void(std::size_t pass, std::size_t worker)>;

  virtual ~PassRunner() = default;
  // Runs `run(k, worker)` once for every k below `count` on at most `workers` workers, numbered
  // from 0 (no two passes at once on one worker), and returns when every pass has ended. Passes
  // start in the order of k: a search hands its results over in that order, and may hold a pass
  // until the ones before it have ended.
  virtual void runPasses(std::size_t count, std::size_t workers, const Pass& run) const = 0;
};

// The passes shared among `workers` threads, the caller's among them, each taking the next pass
// when it ends one.
const PassRunner& threadedPasses();

}  // namespace companion
