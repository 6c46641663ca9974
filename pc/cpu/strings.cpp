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
    if constexpr (Op == StringOp::kMovs) run = repeatedMovsFast<Word>();
    if constexpr (Op == StringOp::kStos) run = repeatedStosFast<Word>();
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
      setIp(startIp_);
      c_.stringSuspended_ = true;
      c_.stringCs_ = r_.cs;
      c_.stringFirstPrefixIp_ = startIp_;
      c_.stringLastPrefixIp_ = static_cast<std::uint16_t>(opcodeIp_ - 1);
      break;
    }
  }
}


namespace {

// How many elements forward from `offset` stay inside the segment and inside its 4 KB page.
std::uint32_t forwardRoom(std::uint32_t address, std::uint16_t offset) {
  const std::uint32_t page = kPageSize - (address & kPageOffsetMask);
  const std::uint32_t segment = kSegmentSize - offset;
  return page < segment ? page : segment;
}

// How many bytes forward from `address` (at `offset` in its segment) lie in directly readable
// pages that follow each other in the host's memory, within the segment.
std::uint32_t contiguousReadRoom(const Bus::PageMap& pages, std::uint32_t address, std::uint16_t offset) {
  const std::uint32_t segment = kSegmentSize - offset;
  std::uint32_t room = kPageSize - (address & kPageOffsetMask);
  std::uint32_t page = address >> kPageShift;
  while (room < segment && page + 1 < kPageCount && pages.read[page + 1] != nullptr &&
         pages.read[page + 1] == pages.read[page] + kPageSize) {
    room += kPageSize;
    ++page;
  }
  return room < segment ? room : segment;
}

// How many bytes forward from `address` a run handed to the bus may take: within the segment
// and below the 1 MB wrap.
std::uint32_t busRoom(std::uint32_t address, std::uint16_t offset) {
  return std::min(kSegmentSize - offset, kAddressMask + 1 - address);
}

}  // namespace

std::uint32_t Cpu::Executor::elementsWithinBudget(std::uint32_t elements, std::uint32_t cyclesEach) const {
  const std::uint64_t left = c_.cycles_ < until_ ? until_ - c_.cycles_ : 0;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(elements, left / cyclesEach + 1));
}

// A forward run of bytes into pages the bus serves (display memory): taken by the bus at once,
// or written byte by byte through write8 when it declines.
void Cpu::Executor::repeatedToBus(std::uint32_t to, const std::uint8_t* source, std::uint32_t bytes) {
  if (source) {
    if (!bus_.writeBlock(to, source, bytes))
      for (std::uint32_t i = 0; i < bytes; ++i) bus_.write8(to + i, source[i]);
  } else {
    const std::uint8_t value = byte(0);
    if (!bus_.fillBlock(to, value, bytes))
      for (std::uint32_t i = 0; i < bytes; ++i) bus_.write8(to + i, value);
  }
}

// REP MOVS forward from RAM with no interrupt waiting: as many whole elements as the count and
// the cycles left allow in one go, within both segments: into RAM within both 4 KB pages, or
// into pages without a write pointer as one run handed to the bus (as far as the source's pages
// follow each other in the host's memory). Overlapping the way a forward copy replicates (the
// destination just above the source) it copies element by element.
template <bool Word>
bool Cpu::Executor::repeatedMovsFast() {
  constexpr std::uint32_t kSize = Word ? 2 : 1;
  if ((r_.flags & kDirection) || interruptPending()) return false;
  const std::uint32_t from = linear(dataSegment(kDs), r_.si);
  const std::uint32_t to = linear(r_.es, r_.di);
  const std::uint8_t* source = pages_.read[from >> kPageShift];
  if (!source) return false;
  source += from & kPageOffsetMask;
  std::uint8_t* target = pages_.write[to >> kPageShift];
  const std::uint32_t room = target ? std::min(forwardRoom(from, r_.si), forwardRoom(to, r_.di))
                                    : std::min(contiguousReadRoom(pages_, from, r_.si), busRoom(to, r_.di));
  const std::uint32_t n = elementsWithinBudget(std::min<std::uint32_t>(room / kSize, r_.cx), timing::kRepMovs);
  if (n == 0) return false;
  const std::uint32_t bytes = n * kSize;
  if (target) {
    target += to & kPageOffsetMask;
    const auto s = reinterpret_cast<std::uintptr_t>(source);
    const auto t = reinterpret_cast<std::uintptr_t>(target);
    if (t > s && t < s + bytes) {
      for (std::uint32_t i = 0; i < bytes; i += kSize) {
        const std::uint8_t low = source[i];
        if constexpr (Word) {
          const std::uint8_t high = source[i + 1];
          target[i + 1] = high;
        }
        target[i] = low;
      }
    } else {
      std::memmove(target, source, bytes);
    }
  } else {
    if (to > from && to < from + bytes) return false;  // replicating: element by element
    repeatedToBus(to, source, bytes);
  }
  r_.si = static_cast<std::uint16_t>(r_.si + bytes);
  r_.di = static_cast<std::uint16_t>(r_.di + bytes);
  r_.cx = static_cast<std::uint16_t>(r_.cx - n);
  charge(timing::kRepMovs * n);
  return true;
}

// REP STOS forward: a run of elements into RAM within the page, or into pages without a write
// pointer as one run handed to the bus when all its bytes are alike.
template <bool Word>
bool Cpu::Executor::repeatedStosFast() {
  constexpr std::uint32_t kSize = Word ? 2 : 1;
  if ((r_.flags & kDirection) || interruptPending()) return false;
  const std::uint32_t to = linear(r_.es, r_.di);
  std::uint8_t* target = pages_.write[to >> kPageShift];
  const bool sameBytes = !Word || byte(0) == byte(4);
  if (!target && !sameBytes) return false;
  const std::uint32_t room = target ? forwardRoom(to, r_.di) : busRoom(to, r_.di);
  const std::uint32_t n = elementsWithinBudget(std::min<std::uint32_t>(room / kSize, r_.cx), timing::kRepStos);
  if (n == 0) return false;
  const std::uint32_t bytes = n * kSize;
  if (!target) {
    repeatedToBus(to, nullptr, bytes);
  } else if (sameBytes) {
    std::memset(target + (to & kPageOffsetMask), byte(0), bytes);
  } else {
    std::uint8_t* p = target + (to & kPageOffsetMask);
    for (std::uint32_t i = 0; i < n; ++i) {
      p[2 * i] = byte(0);
      p[2 * i + 1] = byte(4);
    }
  }
  r_.di = static_cast<std::uint16_t>(r_.di + bytes);
  r_.cx = static_cast<std::uint16_t>(r_.cx - n);
  charge(timing::kRepStos * n);
  return true;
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

}  // namespace pc::cpu
