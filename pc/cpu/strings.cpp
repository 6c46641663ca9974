// The string instructions, once or repeated. A repeated one stops between elements when an
// interrupt is pending or the run's cycles are spent, to go on from its first prefix; an
// interrupt taken there returns to its last prefix only, as on the 8086. REP MOVSB and REP STOSB
// forward over RAM copy or fill a run of elements at once.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pc/cpu/executor.h"

namespace pc::cpu {

namespace {

constexpr std::uint32_t kSegmentSize = 0x10000;

template <StringOp Op>
constexpr std::uint32_t onceCycles() {
  switch (Op) {
    case StringOp::kMovs: return timing::kMovs;
    case StringOp::kCmps: return timing::kCmps;
    case StringOp::kStos: return timing::kStos;
    case StringOp::kLods: return timing::kLods;
    default: return timing::kScas;
  }
}

template <StringOp Op>
constexpr std::uint32_t elementCycles() {
  switch (Op) {
    case StringOp::kMovs: return timing::kRepMovs;
    case StringOp::kCmps: return timing::kRepCmps;
    case StringOp::kStos: return timing::kRepStos;
    case StringOp::kLods: return timing::kRepLods;
    default: return timing::kRepScas;
  }
}

}  // namespace

template <StringOp Op, bool Word>
void Cpu::Executor::stringElement(std::uint16_t delta) {
  if constexpr (Op == StringOp::kMovs) {
    write<Word>(r_.es, r_.di, read<Word>(dataSegment(kDs), r_.si));
  } else if constexpr (Op == StringOp::kCmps) {
    subtract<Word>(read<Word>(dataSegment(kDs), r_.si), read<Word>(r_.es, r_.di), 0, r_.flags);
  } else if constexpr (Op == StringOp::kStos) {
    write<Word>(r_.es, r_.di, reg<Word>(0));
  } else if constexpr (Op == StringOp::kLods) {
    setReg<Word>(0, read<Word>(dataSegment(kDs), r_.si));
  } else {
    subtract<Word>(reg<Word>(0), read<Word>(r_.es, r_.di), 0, r_.flags);
  }
  if constexpr (Op != StringOp::kStos && Op != StringOp::kScas) r_.si = static_cast<std::uint16_t>(r_.si + delta);
  if constexpr (Op != StringOp::kLods) r_.di = static_cast<std::uint16_t>(r_.di + delta);
}

template <StringOp Op, bool Word>
void Cpu::Executor::string() {
  constexpr std::uint16_t kSize = Word ? 2 : 1;
  const std::uint16_t delta = (r_.flags & kDirection) ? static_cast<std::uint16_t>(-kSize) : kSize;
  if (repeat_ == 0) {
    stringElement<Op, Word>(delta);
    charge(onceCycles<Op>());
    return;
  }
  charge(timing::kRepStart);
  while (r_.cx != 0) {
    bool run = false;
    if constexpr (Op == StringOp::kMovs && !Word) run = repeatedMovsbFast();
    if constexpr (Op == StringOp::kStos && !Word) run = repeatedStosbFast();
    if (!run) {
      stringElement<Op, Word>(delta);
      r_.cx = static_cast<std::uint16_t>(r_.cx - 1);
      charge(elementCycles<Op>());
      if constexpr (Op == StringOp::kCmps || Op == StringOp::kScas) {
        const bool zero = r_.flags & kZero;
        if (repeat_ == kRep ? !zero : zero) break;
      }
    }
    if (r_.cx != 0 && (interruptPending() || c_.cycles_ >= until_)) {
      r_.ip = startIp_;
      c_.stringSuspended_ = true;
      c_.stringLastPrefixIp_ = static_cast<std::uint16_t>(opcodeIp_ - 1);
      break;
    }
  }
}

#define STRING_INSTANCES(op)                                  \
  template void Cpu::Executor::string<StringOp::op, false>(); \
  template void Cpu::Executor::string<StringOp::op, true>();
STRING_INSTANCES(kMovs)
STRING_INSTANCES(kCmps)
STRING_INSTANCES(kStos)
STRING_INSTANCES(kLods)
STRING_INSTANCES(kScas)
#undef STRING_INSTANCES

namespace {

// How many elements forward from `offset` stay inside the segment and inside its 4 KB page.
std::uint32_t forwardRoom(std::uint32_t address, std::uint16_t offset) {
  const std::uint32_t page = kPageSize - (address & kPageOffsetMask);
  const std::uint32_t segment = kSegmentSize - offset;
  return page < segment ? page : segment;
}

}  // namespace

// REP MOVSB forward, with both pages in RAM and no interrupt waiting: as many bytes as fit in
// both pages, the count and the cycles left, in one go. Overlapping the way a forward byte copy
// replicates (destination just above the source) it copies byte by byte.
bool Cpu::Executor::repeatedMovsbFast() {
  if ((r_.flags & kDirection) || interruptPending()) return false;
  const std::uint32_t from = linear(dataSegment(kDs), r_.si);
  const std::uint32_t to = linear(r_.es, r_.di);
  const std::uint8_t* source = pages_.read[from >> kPageShift];
  std::uint8_t* target = pages_.write[to >> kPageShift];
  if (!source || !target) return false;
  std::uint32_t n = r_.cx;
  n = std::min(n, forwardRoom(from, r_.si));
  n = std::min(n, forwardRoom(to, r_.di));
  const std::uint64_t left = c_.cycles_ < until_ ? until_ - c_.cycles_ : 0;
  n = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, left / timing::kRepMovs + 1));
  source += from & kPageOffsetMask;
  target += to & kPageOffsetMask;
  const auto s = reinterpret_cast<std::uintptr_t>(source);
  const auto t = reinterpret_cast<std::uintptr_t>(target);
  if (t > s && t < s + n) {
    for (std::uint32_t i = 0; i < n; ++i) target[i] = source[i];
  } else {
    std::memmove(target, source, n);
  }
  r_.si = static_cast<std::uint16_t>(r_.si + n);
  r_.di = static_cast<std::uint16_t>(r_.di + n);
  r_.cx = static_cast<std::uint16_t>(r_.cx - n);
  charge(timing::kRepMovs * n);
  return true;
}

bool Cpu::Executor::repeatedStosbFast() {
  if ((r_.flags & kDirection) || interruptPending()) return false;
  const std::uint32_t to = linear(r_.es, r_.di);
  std::uint8_t* target = pages_.write[to >> kPageShift];
  if (!target) return false;
  std::uint32_t n = std::min<std::uint32_t>(r_.cx, forwardRoom(to, r_.di));
  const std::uint64_t left = c_.cycles_ < until_ ? until_ - c_.cycles_ : 0;
  n = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, left / timing::kRepStos + 1));
  std::memset(target + (to & kPageOffsetMask), byte(0), n);
  r_.di = static_cast<std::uint16_t>(r_.di + n);
  r_.cx = static_cast<std::uint16_t>(r_.cx - n);
  charge(timing::kRepStos * n);
  return true;
}

}  // namespace pc::cpu
