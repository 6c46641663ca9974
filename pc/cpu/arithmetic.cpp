// The decimal adjusts (DAA, DAS, AAA, AAS, AAM, AAD) and multiply and divide, as the 8086 does
// them: AAA and AAS adjust AL and carry into AH separately; a quotient that does not fit, or a
// zero divisor, raises interrupt 0 with the address of the next instruction on the stack.
#include <cstdint>

#include "pc/cpu/executor.h"

namespace pc::cpu {

namespace {

constexpr std::uint8_t kDaa = 0x27;
constexpr std::uint8_t kAaa = 0x37;
constexpr std::uint8_t kLowNibble = 0x0F;
constexpr std::uint8_t kDecimalDigitMax = 9;
constexpr std::uint8_t kLowAdjust = 0x06;
constexpr std::uint8_t kHighAdjust = 0x60;
constexpr std::uint8_t kPackedMax = 0x99;
constexpr std::uint8_t kPackedMaxAfterAuxCarry = 0x9F;

}  // namespace

void Cpu::Executor::decimalAdjust(std::uint8_t opcode) {
  const std::uint8_t old = byte(0);
  const bool carry = r_.flags & kCarry;
  const bool adding = opcode == kDaa;
  std::uint32_t al = old;
  std::uint16_t flags = r_.flags & static_cast<std::uint16_t>(~(kCarry | kAuxCarry));
  if ((old & kLowNibble) > kDecimalDigitMax || (r_.flags & kAuxCarry)) {
    al = adding ? al + kLowAdjust : al - kLowAdjust;
    flags |= kAuxCarry;
  }
  // The 8086 compares AL with 9Fh rather than 99h when AF came in set.
  const std::uint8_t highLimit = (r_.flags & kAuxCarry) ? kPackedMaxAfterAuxCarry : kPackedMax;
  if (old > highLimit || carry) {
    al = adding ? al + kHighAdjust : al - kHighAdjust;
    flags |= kCarry;
  }
  setByte(0, al);
  r_.flags = static_cast<std::uint16_t>((flags & ~(kSign | kZero | kParity)) | signZeroParity<false>(al));
  charge(timing::kDecimalAdjust);
}

void Cpu::Executor::asciiAdjust(std::uint8_t opcode) {
  const bool adding = opcode == kAaa;
  std::uint32_t al = byte(0);
  std::uint32_t ah = byte(4);
  std::uint16_t flags = r_.flags & static_cast<std::uint16_t>(~(kCarry | kAuxCarry));
  if ((al & kLowNibble) > kDecimalDigitMax || (r_.flags & kAuxCarry)) {
    al = adding ? al + kLowAdjust : al - kLowAdjust;
    ah = adding ? ah + 1 : ah - 1;
    flags |= kCarry | kAuxCarry;
  }
  al &= kLowNibble;
  setByte(0, al);
  setByte(4, ah);
  r_.flags = static_cast<std::uint16_t>((flags & ~(kSign | kZero | kParity)) | signZeroParity<false>(al));
  charge(timing::kDecimalAdjust);
}

void Cpu::Executor::aam() {
  const std::uint8_t base = fetch8();
  charge(timing::kAam);
  if (base == 0) {
    divideError();
    return;
  }
  const std::uint8_t al = byte(0);
  setByte(4, al / base);
  setByte(0, al % base);
  r_.flags = static_cast<std::uint16_t>((r_.flags & ~(kSign | kZero | kParity)) | signZeroParity<false>(al % base));
}

void Cpu::Executor::aad() {
  const std::uint8_t base = fetch8();
  const std::uint32_t al = (byte(0) + byte(4) * base) & 0xFF;
  r_.ax = static_cast<std::uint16_t>(al);
  r_.flags = static_cast<std::uint16_t>((r_.flags & ~(kSign | kZero | kParity)) | signZeroParity<false>(al));
  charge(timing::kAad);
}

// CF and OF: set when the product's high half is more than the low half's extension.
template <bool Word>
void Cpu::Executor::multiply(std::uint32_t value, bool isSigned) {
  bool wide = false;
  if constexpr (Word) {
    std::uint32_t product = 0;
    if (isSigned) {
      const std::int32_t p = static_cast<std::int16_t>(r_.ax) * static_cast<std::int32_t>(static_cast<std::int16_t>(value));
      product = static_cast<std::uint32_t>(p);
      wide = p != static_cast<std::int16_t>(p);
    } else {
      product = static_cast<std::uint32_t>(r_.ax) * value;
      wide = (product >> 16) != 0;
    }
    r_.ax = static_cast<std::uint16_t>(product);
    r_.dx = static_cast<std::uint16_t>(product >> 16);
    charge(isSigned ? timing::kImul16 : timing::kMul16);
  } else {
    std::uint32_t product = 0;
    if (isSigned) {
      const std::int32_t p = static_cast<std::int8_t>(byte(0)) * static_cast<std::int32_t>(static_cast<std::int8_t>(value));
      product = static_cast<std::uint32_t>(p);
      wide = p != static_cast<std::int8_t>(p);
    } else {
      product = byte(0) * value;
      wide = (product >> 8) != 0;
    }
    r_.ax = static_cast<std::uint16_t>(product);
    charge(isSigned ? timing::kImul8 : timing::kMul8);
  }
  r_.flags = static_cast<std::uint16_t>((r_.flags & ~(kCarry | kOverflow)) | (wide ? (kCarry | kOverflow) : 0));
}

template void Cpu::Executor::multiply<false>(std::uint32_t, bool);
template void Cpu::Executor::multiply<true>(std::uint32_t, bool);

// A REP prefix before IDIV negates the quotient: the 8086's microcode shares the flag it keeps
// for the prefix with the sign of the result.
template <bool Word>
void Cpu::Executor::divide(std::uint32_t value, bool isSigned) {
  constexpr unsigned kBits = Size<Word>::kBits;
  const std::uint32_t dividend = Word ? (static_cast<std::uint32_t>(r_.dx) << 16) | r_.ax : r_.ax;
  charge(Word ? (isSigned ? timing::kIdiv16 : timing::kDiv16) : (isSigned ? timing::kIdiv8 : timing::kDiv8));
  if (value == 0) {
    divideError();
    return;
  }
  std::uint32_t quotient = 0;
  std::uint32_t remainder = 0;
  if (isSigned) {
    const std::int64_t a = Word ? static_cast<std::int32_t>(dividend) : static_cast<std::int16_t>(dividend);
    const std::int64_t d = Word ? static_cast<std::int16_t>(value) : static_cast<std::int8_t>(value);
    std::int64_t q = a / d;
    const std::int64_t limit = (std::int64_t{1} << (kBits - 1)) - 1;
    if (q > limit || q < -limit) {
      divideError();
      return;
    }
    if (repeat_ != 0) q = -q;
    quotient = static_cast<std::uint32_t>(q);
    remainder = static_cast<std::uint32_t>(a % d);
  } else {
    quotient = dividend / value;
    remainder = dividend % value;
    if (quotient > Size<Word>::kMask) {
      divideError();
      return;
    }
  }
  if constexpr (Word) {
    r_.ax = static_cast<std::uint16_t>(quotient);
    r_.dx = static_cast<std::uint16_t>(remainder);
  } else {
    setByte(0, quotient);
    setByte(4, remainder);
  }
}

template void Cpu::Executor::divide<false>(std::uint32_t, bool);
template void Cpu::Executor::divide<true>(std::uint32_t, bool);

}  // namespace pc::cpu
