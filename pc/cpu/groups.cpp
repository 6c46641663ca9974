// The opcodes whose ModR/M reg field picks the operation: D0h-D3h (shifts and rotates), F6h/F7h
// (TEST, NOT, NEG, MUL, IMUL, DIV, IDIV) and FFh. 80h-83h (the ALU with an immediate) and FEh
// (INC and DEC of a byte, and the service instruction), common in loops, are execute.cpp's.
#include "pc/cpu/executor.h"

namespace pc::cpu {

namespace {

enum ShiftOp { kRol, kRor, kRcl, kRcr, kShl, kShr, kSetmo, kSar };

// A shift or rotate by `count` (not masked: the 8086 shifts as often as it is told), computed at
// once with the results and flags the chip's step by step shifting leaves. Rotates change CF and
// OF only; shifts set SF, ZF and PF from the result (AF cleared). OF is that of the last step.
// /6 is the undocumented form that sets the operand to all ones.
template <bool Word>
std::uint32_t shiftRotate(unsigned op, std::uint32_t value, unsigned count, std::uint16_t& flags) {
  if (count == 0) return value;
  constexpr unsigned kBits = Size<Word>::kBits;
  constexpr std::uint32_t kMask = Size<Word>::kMask;
  constexpr std::uint32_t kSignBit = Size<Word>::kSignBit;
  // Past the operand's width a shift only moves zeros (or SAR's sign) through: as many steps as
  // the width and one more leave what any larger count does.
  const unsigned shift = count < kBits + 1 ? count : kBits + 1;
  std::uint32_t r = 0;
  std::uint32_t carry = 0;
  bool overflow = false;
  switch (op) {
    case kRol: {
      const unsigned k = count % kBits;
      r = ((value << k) | (value >> (kBits - k))) & kMask;
      carry = r & 1;
      overflow = ((r & kSignBit) != 0) != (carry != 0);
      break;
    }
    case kRor: {
      const unsigned k = count % kBits;
      r = ((value >> k) | (value << (kBits - k))) & kMask;
      carry = (r & kSignBit) ? 1 : 0;
      overflow = ((r ^ (r << 1)) & kSignBit) != 0;
      break;
    }
    case kRcl: case kRcr: {
      // Through CF: a rotate of kBits + 1 bits, CF the top one.
      constexpr std::uint32_t kWideMask = (kMask << 1) | 1;
      const std::uint32_t wide = value | ((flags & kCarry) << kBits);
      const unsigned k = count % (kBits + 1);
      const unsigned left = op == kRcl ? k : (kBits + 1 - k) % (kBits + 1);
      const std::uint32_t rotated = ((wide << left) | (wide >> (kBits + 1 - left))) & kWideMask;
      r = rotated & kMask;
      carry = rotated >> kBits;
      overflow = op == kRcl ? ((r & kSignBit) != 0) != (carry != 0) : ((r ^ (r << 1)) & kSignBit) != 0;
      break;
    }
    case kShl: {
      const std::uint32_t wide = value << shift;
      r = wide & kMask;
      carry = (wide >> kBits) & 1;
      overflow = ((r & kSignBit) != 0) != (carry != 0);
      break;
    }
    case kShr: {
      const std::uint32_t lastIn = value >> (shift - 1);  // the operand before the last step
      r = lastIn >> 1;
      carry = lastIn & 1;
      overflow = (lastIn & kSignBit) != 0;
      break;
    }
    case kSetmo:
      r = kMask;
      break;
    default: {  // kSar
      const std::int32_t extended = (value & kSignBit) ? static_cast<std::int32_t>(value | ~kMask)
                                                       : static_cast<std::int32_t>(value);
      const std::int32_t lastIn = extended >> (shift - 1);
      r = static_cast<std::uint32_t>(lastIn >> 1) & kMask;
      carry = static_cast<std::uint32_t>(lastIn) & 1;
      break;
    }
  }
  if (op <= kRcr) {
    flags = static_cast<std::uint16_t>((flags & ~(kCarry | kOverflow)) | carry | (overflow ? kOverflow : 0));
  } else {
    setArithmetic(flags, static_cast<std::uint16_t>(signZeroParity<Word>(r) | carry | (overflow ? kOverflow : 0)));
  }
  return r;
}

}  // namespace

template <bool Word>
void Cpu::Executor::shiftGroup(std::uint8_t opcode) {
  decodeModRM();
  const bool byCl = opcode & 2;
  const unsigned count = byCl ? byte(1) : 1;
  // The count-by-CL form of /6 sets the operand only when CL is not zero.
  setOperand<Word>(shiftRotate<Word>(regField_, operand<Word>(), count, r_.flags));
  if (byCl)
    charge((isRegisterOperand() ? timing::kShiftClReg : timing::kShiftClMem) + timing::kShiftPerBit * count);
  else
    charge(isRegisterOperand() ? timing::kShiftReg : timing::kShiftMem);
}

template void Cpu::Executor::shiftGroup<false>(std::uint8_t);
template void Cpu::Executor::shiftGroup<true>(std::uint8_t);

template <bool Word>
void Cpu::Executor::group3() {
  decodeModRM();
  const bool reg = isRegisterOperand();
  switch (regField_) {
    case 0: case 1: {  // TEST (/1 is the chip's alias of /0)
      const std::uint32_t immediate = fetch<Word>();
      logic<Word>(operand<Word>() & immediate, r_.flags);
      charge(reg ? timing::kAluAccImm + 1 : timing::kMovMemImm + 1);
      break;
    }
    case 2:
      setOperand<Word>(~operand<Word>());
      charge(reg ? timing::kNegReg : timing::kNegMem);
      break;
    case 3:
      setOperand<Word>(subtract<Word>(0, operand<Word>(), 0, r_.flags));
      charge(reg ? timing::kNegReg : timing::kNegMem);
      break;
    case 4: case 5:
      multiply<Word>(operand<Word>(), regField_ == 5);
      if (!reg) charge(timing::kMulDivMem);
      break;
    default:
      if (!reg) charge(timing::kMulDivMem);
      divide<Word>(operand<Word>(), regField_ == 7);
      break;
  }
}

template void Cpu::Executor::group3<false>();
template void Cpu::Executor::group3<true>();

bool Cpu::Executor::groupFF() {
  decodeModRM();
  const bool reg = isRegisterOperand();
  switch (regField_) {
    case 0:
      setOperand<true>(increment<true>(operand<true>(), r_.flags));
      charge(reg ? timing::kIncReg16 : timing::kIncMem);
      break;
    case 1:
      setOperand<true>(decrement<true>(operand<true>(), r_.flags));
      charge(reg ? timing::kIncReg16 : timing::kIncMem);
      break;
    case 2: {
      const std::uint16_t target = static_cast<std::uint16_t>(operand<true>());
      push(r_.ip);
      setIp(target);
      charge(reg ? timing::kCallReg : timing::kCallMem);
      break;
    }
    case 3: {
      if (reg) return refuse(0xFF, true);
      const std::uint16_t offset = static_cast<std::uint16_t>(operand<true>());
      callFar(operandHighWord(), offset);
      charge(timing::kCallFarMem);
      break;
    }
    case 4:
      setIp(static_cast<std::uint16_t>(operand<true>()));
      charge(reg ? timing::kJumpReg : timing::kJumpMem);
      break;
    case 5: {
      if (reg) return refuse(0xFF, true);
      const std::uint16_t offset = static_cast<std::uint16_t>(operand<true>());
      r_.cs = operandHighWord();
      setIp(offset);
      charge(timing::kJumpFarMem);
      break;
    }
    default:  // 6, and 7 (the chip's alias): PUSH
      if (reg) {
        r_.sp = static_cast<std::uint16_t>(r_.sp - 2);
        writeWord(r_.ss, r_.sp, word(rm_));
      } else {
        push(static_cast<std::uint16_t>(operand<true>()));
      }
      charge(reg ? timing::kPushReg : timing::kPushMem);
      break;
  }
  return true;
}

}  // namespace pc::cpu
