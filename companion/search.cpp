#include "companion/search.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <tuple>

#include "companion/series_walk.h"

namespace companion {

namespace {

std::size_t skipCount(const SearchSettings& settings) {
  return settings.skips.last - settings.skips.first + 1;
}

// No more workers than skips: a thread without a skip to search would only cost its start.
std::size_t workersFor(const SearchSettings& settings) {
  return std::clamp<std::size_t>(settings.threads, 1, skipCount(settings));
}

// Hands the skips of the range out one at a time to `workersFor` workers; `work(skip, worker)`.
template <typename Work>
void shareSkips(const SearchSettings& settings, Work&& work) {
  settings.passes->runPasses(skipCount(settings), workersFor(settings),
                             [&](std::size_t k, std::size_t worker) {
                               work(settings.skips.first + k, worker);
                               if (settings.skipsDone) ++*settings.skipsDone;
                             });
}

// Series by series, each by place, word and direction, whatever order the walk found them in
// (hits alike in all three are the same hit); the series-major place of each is worked out once.
void orderBySeries(std::vector<Hit>& found, std::size_t skip, std::size_t length) {
  const std::size_t rows = length / skip + 1;
  std::vector<std::pair<std::uint64_t, Hit>> keyed;
  keyed.reserve(found.size());
  for (const Hit& h : found) keyed.emplace_back((h.first % skip) * rows + h.first / skip, h);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second.word, a.second.direction) <
           std::tie(b.first, b.second.word, b.second.direction);
  });
  for (std::size_t k = 0; k < found.size(); ++k) found[k] = keyed[k].second;
}

}  // namespace

std::vector<std::size_t> hitIndexes(const Hit& hit, std::size_t wordLength, std::size_t skip) {
  std::vector<std::size_t> indexes(wordLength);
  for (std::size_t k = 0; k < wordLength; ++k) indexes[k] = hit.first + k * skip;
  if (hit.direction == Direction::Backward) std::reverse(indexes.begin(), indexes.end());
  return indexes;
}

void findHits(const Automaton& automaton, std::span<const std::uint8_t> symbols,
              const SearchSettings& settings, const SkipHits& deliver) {
  const std::size_t count = skipCount(settings);
  std::vector<std::optional<std::vector<Hit>>> waiting(count);
  std::size_t next = 0;  // the first skip not yet handed over
  std::mutex handOver;
  std::condition_variable handedOver;
  // Workers run at most this many skips ahead of the hand-over, so a slow receiver (writing
  // millions of hits) does not leave every later skip's hits waiting in memory.
  const std::size_t window = 2 * workersFor(settings);
  std::vector<std::vector<std::uint32_t>> states(workersFor(settings));
  shareSkips(settings, [&](std::size_t skip, std::size_t worker) {
    const std::size_t index = skip - settings.skips.first;
    {
      std::unique_lock lock(handOver);
      handedOver.wait(lock, [&] { return index < next + window; });
    }
    std::vector<Hit> found;
    walkSkip(automaton, symbols, skip, states[worker], settings.vectorWalk, [&](const Match& m, std::size_t i) {
      found.push_back({i - (automaton.wordLength(m.word) - 1) * skip, m.word, m.direction});
    });
    orderBySeries(found, skip, symbols.size());
    const std::lock_guard lock(handOver);
    waiting[index] = std::move(found);
    const std::size_t before = next;
    for (; next < count && waiting[next]; ++next) {
      deliver(settings.skips.first + next, *waiting[next]);
      waiting[next].reset();
    }
    if (next != before) handedOver.notify_all();
  });
}

std::vector<std::uint64_t> countHits(const Automaton& automaton,
                                     std::span<const std::uint8_t> symbols, std::size_t words,
                                     const SearchSettings& settings) {
  std::vector<std::vector<std::uint64_t>> counts(workersFor(settings),
                                                 std::vector<std::uint64_t>(words));
  std::vector<std::vector<std::uint32_t>> states(workersFor(settings));
  shareSkips(settings, [&](std::size_t skip, std::size_t worker) {
    std::vector<std::uint64_t>& mine = counts[worker];
    walkSkip(automaton, symbols, skip, states[worker], settings.vectorWalk,
             [&](const Match& m, std::size_t) { ++mine[m.word]; });
  });
  std::vector<std::uint64_t> total(words);
  for (const auto& mine : counts)
    for (std::size_t w = 0; w < words; ++w) total[w] += mine[w];
  return total;
}

}  // namespace companion
