#include "companion/shuffle_stream.h"

#include <utility>

namespace companion {

namespace {

__extension__ using Wide = unsigned __int128;

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kMixA = 0xBF58476D1CE4E5B9ULL;
constexpr std::uint64_t kMixB = 0x94D049BB133111EBULL;
constexpr int kShiftA = 30;
constexpr int kShiftB = 27;
constexpr int kShiftC = 31;
constexpr int kWordBits = 64;

std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> kShiftA)) * kMixA;
  z = (z ^ (z >> kShiftB)) * kMixB;
  return z ^ (z >> kShiftC);
}

class SplitMix {
 public:
  // Seed and copy are mixed apart first, so nearby seeds and nearby copies share no stretch of
  // their streams.
  SplitMix(std::uint64_t seed, std::uint64_t copy) : state_(mix(seed) ^ mix(copy + kGolden)) {}
  std::uint64_t next() { return mix(state_ += kGolden); }

  // A number below `bound` (at least 1), every one as likely: the multiply-and-shift method with
  // the few biased draws rejected.
  std::uint64_t below(std::uint64_t bound) {
    Wide product = Wide{next()} * bound;
    auto low = static_cast<std::uint64_t>(product);
    if (low < bound) {
      const std::uint64_t threshold = -bound % bound;
      while (low < threshold) {
        product = Wide{next()} * bound;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::uint64_t>(product >> kWordBits);
  }

 private:
  std::uint64_t state_;
};

}  // namespace

void shuffleCopy(std::vector<std::uint8_t>& symbols, std::uint64_t seed, std::uint64_t copy) {
  SplitMix random(seed, copy);
  for (std::size_t i = symbols.size(); i > 1; --i)
    std::swap(symbols[i - 1], symbols[static_cast<std::size_t>(random.below(i))]);
}

}  // namespace companion
