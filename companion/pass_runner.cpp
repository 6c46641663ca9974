/*
 * Shares numbered passes among threads through one atomic counter, with the calling thread as
 * worker 0.
 */
#include "companion/pass_runner.h"

#include <atomic>
#include <thread>
#include <vector>

namespace companion {

namespace {

class ThreadedPasses final : public PassRunner {
 public:
  void runPasses(std::size_t count, std::size_t workers, const Pass& run) const override {
    std::atomic<std::size_t> next{0};
    auto worker = [&](std::size_t id) {
      // Each fetch takes a number once, in rising order; a worker that gets `count` or more stops.
      for (std::size_t k = next++; k < count; k = next++) run(k, id);
    };
    std::vector<std::thread> pool;
    for (std::size_t id = 1; id < workers; ++id) pool.emplace_back(worker, id);
    worker(0);
    for (std::thread& t : pool) t.join();
  }
};

}  // namespace

const PassRunner& threadedPasses() {
  static const ThreadedPasses passes;
  return passes;
}

}  // namespace companion
