#pragma once
// The arithmetic flags of the 8086's ALU: each operation's result and its CF, PF, AF, ZF, SF and
// OF, computed at once (FLAGS is always exact, as a service or PUSHF sees it).
#include <array>
#include <cstdint>

#include "pc/cpu/cpu8086.h"

namespace pc::cpu {

inline constexpr std::uint16_t kArithmeticFlags = kCarry | kParity | kAuxCarry | kZero | kSign | kOverflow;
// The bits of FLAGS that POPF, IRET and SAHF can change.
inline constexpr std::uint16_t kWritableFlags = 0x0FD5;

// PF: set when the low byte of the result has an even number of one bits.
inline constexpr std::array<std::uint8_t, 256> kParityTable = [] {
  std::array<std::uint8_t, 256> table{};
  for (unsigned v = 0; v < 256; ++v) {
    unsigned ones = 0;
    for (unsigned b = v; b != 0; b >>= 1) ones += b & 1;
    table[v] = (ones % 2 == 0) ? kParity : 0;
  }
  return table;
}();

// The operand sizes: a byte or a word.
template <bool Word>
struct Size {
  static constexpr unsigned kBits = Word ? 16 : 8;
  static constexpr std::uint32_t kMask = Word ? 0xFFFF : 0xFF;
  static constexpr std::uint32_t kSignBit = Word ? 0x8000 : 0x80;
};

// SF, ZF and PF of a result.
template <bool Word>
inline std::uint16_t signZeroParity(std::uint32_t result) {
  result &= Size<Word>::kMask;
  return static_cast<std::uint16_t>(kParityTable[result & 0xFF] | (result == 0 ? kZero : 0) |
                                    ((result & Size<Word>::kSignBit) ? kSign : 0));
}

inline void setArithmetic(std::uint16_t& flags, std::uint16_t arithmetic) {
  flags = static_cast<std::uint16_t>((flags & ~kArithmeticFlags) | arithmetic);
}

template <bool Word>
inline std::uint32_t add(std::uint32_t a, std::uint32_t b, std::uint32_t carryIn, std::uint16_t& flags) {
  const std::uint32_t r = a + b + carryIn;
  const std::uint32_t overflow = ((a ^ r) & (b ^ r) & Size<Word>::kSignBit) ? kOverflow : 0;
  setArithmetic(flags, static_cast<std::uint16_t>(signZeroParity<Word>(r) | ((r >> Size<Word>::kBits) & kCarry) |
                                                  ((a ^ b ^ r) & kAuxCarry) | overflow));
  return r & Size<Word>::kMask;
}

template <bool Word>
inline std::uint32_t subtract(std::uint32_t a, std::uint32_t b, std::uint32_t borrowIn, std::uint16_t& flags) {
  const std::uint32_t r = a - b - borrowIn;
  const std::uint32_t overflow = ((a ^ b) & (a ^ r) & Size<Word>::kSignBit) ? kOverflow : 0;
  setArithmetic(flags, static_cast<std::uint16_t>(signZeroParity<Word>(r) | ((r >> Size<Word>::kBits) & kCarry) |
                                                  ((a ^ b ^ r) & kAuxCarry) | overflow));
  return r & Size<Word>::kMask;
}

// AND, OR, XOR and TEST: CF and OF cleared (AF, which the 8086 leaves undefined, cleared too).
template <bool Word>
inline std::uint32_t logic(std::uint32_t r, std::uint16_t& flags) {
  setArithmetic(flags, signZeroParity<Word>(r));
  return r & Size<Word>::kMask;
}

// The eight ALU operations of opcodes 00h-3Fh and 80h-83h, by their encoding.
enum AluOp { kAdd, kOr, kAdc, kSbb, kAnd, kSub, kXor, kCmp };

template <int Op, bool Word>
inline std::uint32_t alu(std::uint32_t a, std::uint32_t b, std::uint16_t& flags) {
  if constexpr (Op == kAdd) return add<Word>(a, b, 0, flags);
  if constexpr (Op == kOr) return logic<Word>(a | b, flags);
  if constexpr (Op == kAdc) return add<Word>(a, b, flags & kCarry, flags);
  if constexpr (Op == kSbb) return subtract<Word>(a, b, flags & kCarry, flags);
  if constexpr (Op == kAnd) return logic<Word>(a & b, flags);
  if constexpr (Op == kSub || Op == kCmp) return subtract<Word>(a, b, 0, flags);
  if constexpr (Op == kXor) return logic<Word>(a ^ b, flags);
}

template <bool Word>
[[gnu::always_inline]] inline std::uint32_t aluByOp(int op, std::uint32_t a, std::uint32_t b, std::uint16_t& flags) {
  switch (op) {
    case kAdd: return alu<kAdd, Word>(a, b, flags);
    case kOr: return alu<kOr, Word>(a, b, flags);
    case kAdc: return alu<kAdc, Word>(a, b, flags);
    case kSbb: return alu<kSbb, Word>(a, b, flags);
    case kAnd: return alu<kAnd, Word>(a, b, flags);
    case kSub: return alu<kSub, Word>(a, b, flags);
    case kXor: return alu<kXor, Word>(a, b, flags);
    default: return alu<kCmp, Word>(a, b, flags);
  }
}

// Whether the condition of Jcc (70h-7Fh, by its low four bits) holds for these flags.
inline bool conditionHolds(unsigned code, std::uint16_t f) {
  bool result = false;
  switch (code >> 1) {
    case 0: result = f & kOverflow; break;
    case 1: result = f & kCarry; break;
    case 2: result = f & kZero; break;
    case 3: result = f & (kCarry | kZero); break;
    case 4: result = f & kSign; break;
    case 5: result = f & kParity; break;
    case 6: result = ((f & kSign) != 0) != ((f & kOverflow) != 0); break;
    default: result = (f & kZero) || (((f & kSign) != 0) != ((f & kOverflow) != 0)); break;
  }
  return result != ((code & 1) != 0);
}

// INC and DEC leave CF as it was.
template <bool Word>
inline std::uint32_t increment(std::uint32_t a, std::uint16_t& flags) {
  const std::uint16_t carry = flags & kCarry;
  const std::uint32_t r = add<Word>(a, 1, 0, flags);
  flags = static_cast<std::uint16_t>((flags & ~kCarry) | carry);
  return r;
}

template <bool Word>
inline std::uint32_t decrement(std::uint32_t a, std::uint16_t& flags) {
  const std::uint16_t carry = flags & kCarry;
  const std::uint32_t r = subtract<Word>(a, 1, 0, flags);
  flags = static_cast<std::uint16_t>((flags & ~kCarry) | carry);
  return r;
}

}  // namespace pc::cpu
