// One instruction: its prefixes, then a switch over the opcode. The undocumented opcodes the
// chip runs and programs meet run as the chip does: 60h-6Fh are the jumps 70h-7Fh, C0h/C1h/C8h/
// C9h are RET/RETF C2h/C3h/CAh/CBh, D6h is SALC, F1h is LOCK, 82h is 80h, 8Fh/C6h/C7h ignore
// their reg field, 8Ch/8Eh take reg 4-7 as 0-3, F6h/F7h /1 is TEST, FFh /7 is PUSH, D0h-D3h /6
// set the operand to all ones, D8h-DFh (the coprocessor's escapes, with none fitted) do nothing.
// Refused (StopReason::Fault): 0Fh (POP CS, a 286-and-later prefix everywhere else), MOV to CS
// (8Eh reg 1 and 5), the register forms of LEA, LES, LDS and FFh /3 and /5, and FEh /2-/7 (but
// for the machine's service instruction FE FF nn in the BIOS's segment).
#include "pc/cpu/executor.h"

namespace pc::cpu {

// Only the low four bits matter to the callers here: step() passes opcode & 0Fh, so 64h and 74h
// both ask for condition 4.
[[gnu::always_inline]] inline bool Cpu::Executor::condition(unsigned code) const {
  return conditionHolds(code, r_.flags);
}

// toRegister picks the destination and also the left operand, which matters to SUB, SBB and CMP:
// when set, the reg field's register is combined with the r/m operand, otherwise the other way
// round. Op and Word are template parameters, so each opcode gets its own straight code with the
// CMP tests settled at compile time.
template <int Op, bool Word>
[[gnu::always_inline]] inline void Cpu::Executor::aluModRM(bool toRegister) {
  // This must come first: it sets regField_, rm_ and the effective address that operand() and
  // setOperand() use. It also charges the address cycles of a memory operand, so the charge below
  // covers only the rest.
  decodeModRM();
  if (toRegister) {
    const std::uint32_t result = alu<Op, Word>(reg<Word>(regField_), operand<Word>(), r_.flags);
    if constexpr (Op != kCmp) setReg<Word>(regField_, result);
    charge(isRegisterOperand() ? timing::kAluRegReg : timing::kAluRegMem);
  } else {
    const std::uint32_t result = alu<Op, Word>(operand<Word>(), reg<Word>(regField_), r_.flags);
    if constexpr (Op != kCmp) setOperand<Word>(result);
    // CMP with a memory operand writes nothing back, so it costs the same as a memory read in
    // either direction.
    charge(isRegisterOperand() ? timing::kAluRegReg : (Op == kCmp ? timing::kAluRegMem : timing::kAluMemReg));
  }
}

template <int Op, bool Word>
[[gnu::always_inline]] inline void Cpu::Executor::aluAccumulator() {
  const std::uint32_t immediate = fetch<Word>();
  const std::uint32_t result = alu<Op, Word>(reg<Word>(0), immediate, r_.flags);
  // Register 0 is AX as a word and AL as a byte, so the one index serves both widths.
  if constexpr (Op != kCmp) setReg<Word>(0, result);
  charge(timing::kAluAccImm);
}

// 88h-8Bh.
template <bool Word>
[[gnu::always_inline]] inline void Cpu::Executor::mov(std::uint8_t opcode) {
  decodeModRM();
  // Bit 1 of the opcode is the direction: 8Ah and 8Bh load the register, 88h and 89h store it.
  if (opcode & 2) {
    setReg<Word>(regField_, operand<Word>());
    charge(isRegisterOperand() ? timing::kMovRegReg : timing::kMovRegMem);
  } else {
    setOperand<Word>(reg<Word>(regField_));
    charge(isRegisterOperand() ? timing::kMovRegReg : timing::kMovMemReg);
  }
}

// LODSB and LODSW without a repeat prefix, in the dispatch (the repeated forms go to string()).
template <bool Word>
[[gnu::always_inline]] inline void Cpu::Executor::lodsOnce() {
  constexpr std::uint16_t kSize = Word ? 2 : 1;
  // The source segment goes through dataSegment(), so an override prefix applies to it.
  setReg<Word>(0, read<Word>(dataSegment(kDs), r_.si));
  // SI moves after the read and wraps within 16 bits: a word at FFFFh with the direction flag
  // clear leaves SI at 0001h.
  r_.si = static_cast<std::uint16_t>((r_.flags & kDirection) ? r_.si - kSize : r_.si + kSize);
  charge(timing::kLods);
}

// 80h-83h: the ALU operation of the reg field with an immediate.
[[gnu::always_inline]] inline void Cpu::Executor::group1(std::uint8_t opcode) {
  // The ModR/M byte and its displacement precede the immediate in the instruction stream, so
  // decoding has to finish before the immediate is fetched.
  decodeModRM();
  const unsigned op = regField_;
  if (opcode == 0x81 || opcode == 0x83) {
    // 83h carries a single byte that is sign-extended to a word: FFh becomes FFFFh, so ADD with it
    // subtracts one. 81h carries the full word.
    const std::uint32_t immediate = opcode == 0x81 ? fetch16() : fetchSigned8();
    const std::uint32_t result = aluByOp<true>(static_cast<int>(op), operand<true>(), immediate, r_.flags);
    // The operation is only known at run time here, so CMP is kept from storing by an ordinary
    // test. The operand's address was latched by decodeModRM() and is used for both the read and
    // the write.
    if (op != kCmp) setOperand<true>(result);
  } else {
    const std::uint32_t immediate = fetch8();
    const std::uint32_t result = aluByOp<false>(static_cast<int>(op), operand<false>(), immediate, r_.flags);
    if (op != kCmp) setOperand<false>(result);
  }
  charge(isRegisterOperand() ? timing::kAluAccImm : (op == kCmp ? timing::kMovMemImm : timing::kAluMemImm));
}

// FEh: INC and DEC of a byte, and the service instruction.
[[gnu::always_inline]] inline bool Cpu::Executor::groupFE() {
  // The result is passed straight out of step(): true lets the run go on, false ends it, either
  // for a refused form or because a service asked to stop.
  decodeModRM();
  const bool reg = isRegisterOperand();
  switch (regField_) {
    case 0:
      setOperand<false>(increment<false>(operand<false>(), r_.flags));
      charge(reg ? timing::kNegReg : timing::kIncMem);
      return true;
    case 1:
      setOperand<false>(decrement<false>(operand<false>(), r_.flags));
      charge(reg ? timing::kNegReg : timing::kIncMem);
      return true;
    default:
      break;
  }
  // Together these say that the ModR/M byte is FFh (mod 3, reg 7, rm 7) and that the code runs in
  // the service segment. The same bytes under another CS value are refused, even if they reach the
  // same linear address.
  const bool service = reg && regField_ == 7 && rm_ == 7 && r_.cs == kServiceSegment;
  if (!service) return refuse(kServiceOpcode, true);
  // The number is fetched before the call, so IP already stands after the whole instruction when
  // the service runs and may change it.
  const std::uint8_t number = fetch8();
  charge(timing::kService);
  bus_.service(number, c_);
  // The next followCode() then reopens the page from whatever CS:IP the service left, rather than
  // reading on through the old pointer.
  code_ = nullptr;
  c_.lookBeforeNext();  // the service may have changed IF or TF
  return !c_.stopRequested_;
}

// Records where and on what the processor stopped. It returns false so that a case can write
// "return refuse(...)" and end the run in one step. Cycles already charged for prefixes or an
// effective address are not taken back.
bool Cpu::Executor::refuse(std::uint8_t opcode, bool withModRM) {
  Fault& fault = c_.fault_;
  fault.cs = r_.cs;
  fault.ip = startIp_;
  fault.bytes = {opcode, 0};
  fault.length = 1;
  if (withModRM) {
    // The byte is read again from memory because decoding has already moved IP past it, perhaps
    // past a displacement too. Counting from opcodeIp_ rather than startIp_ skips the prefixes,
    // and the cast wraps an opcode at FFFFh to offset 0.
    fault.bytes[1] = readByte(r_.cs, static_cast<std::uint16_t>(opcodeIp_ + 1));
    fault.length = 2;
  }
  // IP goes back to the first prefix, not the opcode, so the refused instruction is left whole and
  // unexecuted. setIp() also drops the code pointer, which had moved on.
  setIp(startIp_);
  return false;
}

// The six forms at the start of each block of eight opcodes: for the first four, bit 0 is the
// width and bit 1 the direction, then come AL and AX with an immediate. For example 2Bh is 28h +
// 3, a word SUB into the register. The last two opcodes of each block have cases of their own.
#define ALU_CASES(base, op)                                 \
  case base + 0: aluModRM<op, false>(false); break;         \
  case base + 1: aluModRM<op, true>(false); break;          \
  case base + 2: aluModRM<op, false>(true); break;          \
  case base + 3: aluModRM<op, true>(true); break;           \
  case base + 4: aluAccumulator<op, false>(); break;        \
  case base + 5: aluAccumulator<op, true>(); break;

// A prefix case uses "continue" to go round for another byte, while an instruction breaks out of
// the switch to the "return true" at the end. Cases that can stop the run return directly.
[[gnu::always_inline]] inline bool Cpu::Executor::step() {
  startIp_ = r_.ip;
  // The prefix state is cleared once per instruction, outside the loop, so it gathers over several
  // prefixes but does not leak into the next instruction.
  segmentOverride_ = kNoOverride;
  repeat_ = 0;
  for (;;) {
    // This moves with each prefix while startIp_ stays at the first one, so after the loop's last
    // round it marks the opcode itself.
    opcodeIp_ = r_.ip;
    // Checked again after each prefix, because the page pointer only promises room for the longest
    // instruction counted from the opcode. A long row of prefixes could otherwise carry the
    // fetches over the end of the page.
    followCode();
    const std::uint8_t opcode = fetch8();
    switch (opcode) {
      ALU_CASES(0x00, kAdd)
      ALU_CASES(0x08, kOr)
      ALU_CASES(0x10, kAdc)
      ALU_CASES(0x18, kSbb)
      ALU_CASES(0x20, kAnd)
      ALU_CASES(0x28, kSub)
      ALU_CASES(0x30, kXor)
      ALU_CASES(0x38, kCmp)

      case 0x06: case 0x0E: case 0x16: case 0x1E:
        // Bits 3 and 4 of the opcode are the segment number in SegmentIndex order: 06h gives 0
        // (ES), 0Eh 1 (CS), 16h 2 (SS) and 1Eh 3 (DS).
        push(segment((opcode >> 3) & 3));
        charge(timing::kPushSeg);
        break;
      case 0x07: case 0x17: case 0x1F:
        // For POP SS the word is read through the old SS and SP is moved on before the new segment
        // is stored.
        segment((opcode >> 3) & 3) = pop();
        // A program changing stacks loads SP in the next instruction. An interrupt between the two
        // would push onto the new segment with the old SP.
        if (opcode == 0x17) setShadow();
        charge(timing::kPopReg);
        break;
      case 0x0F: return refuse(opcode, false);

      case 0x26: case 0x2E: case 0x36: case 0x3E:
        // The number comes from the same bits as for PUSH: 2Eh gives 1 (CS). With several
        // overrides the last one counts.
        segmentOverride_ = (opcode >> 3) & 3;
        charge(timing::kPrefix);
        continue;
      case 0xF0: case 0xF1:  // LOCK: one processor, nothing to lock
        charge(timing::kPrefix);
        continue;
      case 0xF2: case 0xF3:
        // The opcode itself is kept, so string instructions can tell F2h from F3h; a later repeat
        // prefix replaces an earlier one.
        repeat_ = opcode;
        charge(timing::kPrefix);
        continue;

      case 0x27: case 0x2F: decimalAdjust(opcode); break;
      case 0x37: case 0x3F: asciiAdjust(opcode); break;

      case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x46: case 0x47:
        word(opcode & 7) = static_cast<std::uint16_t>(increment<true>(word(opcode & 7), r_.flags));
        charge(timing::kIncReg16);
        break;
      case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C: case 0x4D: case 0x4E: case 0x4F:
        word(opcode & 7) = static_cast<std::uint16_t>(decrement<true>(word(opcode & 7), r_.flags));
        charge(timing::kIncReg16);
        break;
      case 0x50: case 0x51: case 0x52: case 0x53: case 0x54: case 0x55: case 0x56: case 0x57:
        // PUSH SP stores SP as it is after the decrement, as the 8086 does.
        r_.sp = static_cast<std::uint16_t>(r_.sp - 2);
        // The register is read only now, after SP has moved: with SP at 0100h, PUSH SP stores
        // 00FEh. Calling push(word(4)) instead would pick up 0100h.
        writeWord(r_.ss, r_.sp, word(opcode & 7));
        charge(timing::kPushReg);
        break;
      case 0x58: case 0x59: case 0x5A: case 0x5B: case 0x5C: case 0x5D: case 0x5E: case 0x5F:
        // For POP SP the assignment comes after pop() has added 2, so SP ends as the value read
        // from the stack.
        word(opcode & 7) = pop();
        charge(timing::kPopReg);
        break;

      case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x66: case 0x67:
      case 0x68: case 0x69: case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6E: case 0x6F:
      case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
      case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F:
        // jumpShort() fetches the displacement whether or not the condition holds, so IP passes
        // over it when the jump is not taken.
        jumpShort(condition(opcode & 0xF));
        break;

      case 0x80: case 0x81: case 0x82: case 0x83: group1(opcode); break;
      case 0x84: case 0x85: case 0xA8: case 0xA9: {
        const bool isWord = opcode & 1;
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        // A8h and A9h test AL or AX with an immediate and have no ModR/M byte; 84h and 85h test a
        // register with the r/m operand. Both paths only fill a and b, and the AND of them goes to
        // the flags and is not stored.
        if (opcode >= 0xA8) {
          a = isWord ? r_.ax : byte(0);
          b = isWord ? fetch16() : fetch8();
          charge(timing::kAluAccImm);
        } else {
          decodeModRM();
          a = isWord ? operand<true>() : operand<false>();
          b = isWord ? word(regField_) : byte(regField_);
          charge(isRegisterOperand() ? timing::kAluRegReg : timing::kAluRegMem);
        }
        if (isWord)
          logic<true>(a & b, r_.flags);
        else
          logic<false>(a & b, r_.flags);
        break;
      }
      case 0x86: {
        decodeModRM();
        // The old r/m value is held while the register is written over it. Both writes use the
        // address latched by decodeModRM(), so exchanging a register that formed the address still
        // hits the right place.
        const std::uint32_t a = operand<false>();
        setOperand<false>(byte(regField_));
        setByte(regField_, a);
        charge(isRegisterOperand() ? timing::kXchgRegReg : timing::kXchgMem);
        break;
      }
      case 0x87: {
        decodeModRM();
        const std::uint32_t a = operand<true>();
        setOperand<true>(word(regField_));
        word(regField_) = static_cast<std::uint16_t>(a);
        charge(isRegisterOperand() ? timing::kXchgRegReg : timing::kXchgMem);
        break;
      }
      case 0x88: case 0x8A: mov<false>(opcode); break;
      case 0x89: case 0x8B: mov<true>(opcode); break;
      case 0x8C:
        decodeModRM();
        setOperand<true>(segment(regField_ & 3));
        charge(isRegisterOperand() ? timing::kMovRegReg : timing::kMovMemReg);
        break;
      case 0x8D:
        decodeModRM();
        // The register form has no address: decodeModRM() returns before setting eaOffset_, which
        // would still hold the value from an earlier instruction.
        if (isRegisterOperand()) return refuse(opcode, true);
        // Only the offset is used. Memory is not read, and a segment override changes nothing but
        // the cycles.
        word(regField_) = eaOffset_;
        charge(timing::kLea);
        break;
      case 0x8E: {
        decodeModRM();
        // Masking before the test is what makes reg 5 count as CS and be refused along with reg 1.
        const unsigned target = regField_ & 3;
        if (target == kCs) return refuse(opcode, true);
        segment(target) = static_cast<std::uint16_t>(operand<true>());
        if (target == kSs) setShadow();
        charge(isRegisterOperand() ? timing::kMovRegReg : timing::kMovRegMem);
        break;
      }
      case 0x8F: {
        decodeModRM();
        // The pop comes before the store, so with SP as the register operand the popped value is
        // what remains, not the incremented pointer.
        const std::uint16_t value = pop();
        setOperand<true>(value);
        charge(timing::kPopMem);
        break;
      }

      // XCHG AX, AX, which is NOP: nothing to move, but it costs the same as the other exchanges
      // with AX.
      case 0x90: charge(timing::kXchgAcc); break;
      case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
        const std::uint16_t a = r_.ax;
        r_.ax = word(opcode & 7);
        word(opcode & 7) = a;
        charge(timing::kXchgAcc);
        break;
      }
      case 0x98:
        // AL is widened through a signed byte: 80h gives FF80h and 7Fh gives 007Fh.
        r_.ax = static_cast<std::uint16_t>(static_cast<std::int8_t>(byte(0)));
        charge(timing::kCbw);
        break;
      case 0x99:
        r_.dx = (r_.ax & 0x8000) ? 0xFFFF : 0;
        charge(timing::kCwd);
        break;
      case 0x9A: {
        // The offset comes first in the stream, then the segment. With both fetched, IP is already
        // the return address when callFar() runs.
        const std::uint16_t offset = fetch16();
        const std::uint16_t seg = fetch16();
        callFar(seg, offset);
        charge(timing::kCallFar);
        break;
      }
      case 0x9B: charge(timing::kFlagOp); break;  // WAIT: no coprocessor to wait for
      case 0x9C: push(storedFlags()); charge(timing::kPushf); break;
      case 0x9D: loadFlags(pop()); charge(timing::kPopf); break;
      case 0x9E:
        // Only the low byte is replaced, from AH (byte index 4). IF, TF, DF and OF lie in the high
        // byte and are kept, so unlike POPF this needs no look for interrupts.
        r_.flags = static_cast<std::uint16_t>((r_.flags & 0xFF00) | (byte(4) & kWritableFlags & 0xFF) | kFlagsFixedOnes);
        charge(timing::kFlagsByte);
        break;
      case 0x9F:
        setByte(4, r_.flags & 0xFF);
        charge(timing::kFlagsByte);
        break;

      // A0h-A3h have no ModR/M byte: the offset follows the opcode directly and the segment is DS
      // unless overridden.
      case 0xA0: setByte(0, readByte(dataSegment(kDs), fetch16())); charge(timing::kMovAccMem); break;
      case 0xA1: r_.ax = readWord(dataSegment(kDs), fetch16()); charge(timing::kMovAccMem); break;
      case 0xA2: writeByte(dataSegment(kDs), fetch16(), byte(0)); charge(timing::kMovAccMem); break;
      case 0xA3: writeWord(dataSegment(kDs), fetch16(), r_.ax); charge(timing::kMovAccMem); break;
      case 0xA4: string<StringOp::kMovs, false>(); break;
      case 0xA5: string<StringOp::kMovs, true>(); break;
      case 0xA6: string<StringOp::kCmps, false>(); break;
      case 0xA7: string<StringOp::kCmps, true>(); break;
      case 0xAA: string<StringOp::kStos, false>(); break;
      case 0xAB: string<StringOp::kStos, true>(); break;
      case 0xAC:
        // Either repeat prefix sends the instruction to string(), which handles the repeated
        // forms.
        if (repeat_ == 0) [[likely]] {
          lodsOnce<false>();
          break;
        }
        string<StringOp::kLods, false>();
        break;
      case 0xAD:
        if (repeat_ == 0) [[likely]] {
          lodsOnce<true>();
          break;
        }
        string<StringOp::kLods, true>();
        break;
      case 0xAE: string<StringOp::kScas, false>(); break;
      case 0xAF: string<StringOp::kScas, true>(); break;

      case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
        // Byte indexes 0-3 are AL, CL, DL, BL and 4-7 are AH, CH, DH, BH, so B4h loads AH.
        setByte(opcode & 7, fetch8());
        charge(timing::kMovRegImm);
        break;
      case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        word(opcode & 7) = fetch16();
        charge(timing::kMovRegImm);
        break;

      case 0xC0: case 0xC2: {
        // The count has to be fetched before setIp() leaves this instruction. It is added after
        // the return address is popped: SP 0100h with a count of 4 ends at 0106h.
        const std::uint16_t release = fetch16();
        setIp(pop());
        r_.sp = static_cast<std::uint16_t>(r_.sp + release);
        charge(timing::kReturnNearImm);
        break;
      }
      case 0xC1: case 0xC3: setIp(pop()); charge(timing::kReturnNear); break;
      case 0xC4: case 0xC5: {
        decodeModRM();
        if (isRegisterOperand()) return refuse(opcode, true);
        const std::uint16_t offset = readWord(eaSegment_, eaOffset_);
        // The segment is the word two bytes on, with the offset wrapping: a pointer at FFFEh takes
        // its segment from offset 0 of the same segment.
        const std::uint16_t seg = operandHighWord();
        word(regField_) = offset;
        segment(opcode == 0xC4 ? kEs : kDs) = seg;
        charge(timing::kLoadPointer);
        break;
      }
      case 0xC6:
        decodeModRM();
        setOperand<false>(fetch8());
        charge(isRegisterOperand() ? timing::kMovRegImm : timing::kMovMemImm);
        break;
      case 0xC7:
        decodeModRM();
        setOperand<true>(fetch16());
        charge(isRegisterOperand() ? timing::kMovRegImm : timing::kMovMemImm);
        break;
      case 0xC8: case 0xCA: returnFar(fetch16()); charge(timing::kReturnFarImm); break;
      case 0xC9: case 0xCB: returnFar(0); charge(timing::kReturnFar); break;
      case 0xCC: interrupt(3); break;
      // The vector byte is consumed before interrupt() is entered, so IP then points after the
      // instruction.
      case 0xCD: interrupt(fetch8()); break;
      case 0xCE:
        if (r_.flags & kOverflow)
          interrupt(4);
        else
          charge(timing::kJumpNotTaken);
        break;
      case 0xCF: iret(); break;

      case 0xD0: case 0xD2: shiftGroup<false>(opcode); break;
      case 0xD1: case 0xD3: shiftGroup<true>(opcode); break;
      case 0xD4: aam(); break;
      case 0xD5: aad(); break;
      case 0xD6:  // SALC
        setByte(0, (r_.flags & kCarry) ? 0xFF : 0);
        charge(timing::kFlagOp);
        break;
      case 0xD7:
        // BX + AL wraps within the segment: BX FFF0h and AL 20h read offset 0010h.
        setByte(0, readByte(dataSegment(kDs), static_cast<std::uint16_t>(r_.bx + byte(0))));
        charge(timing::kXlat);
        break;
      case 0xD8: case 0xD9: case 0xDA: case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF:
        // Decoding is still needed to step over the ModR/M byte and any displacement; otherwise
        // the next instruction would start in the middle of this one. The operand itself is not
        // read.
        decodeModRM();
        charge(timing::kEscape);
        break;

      case 0xE0: case 0xE1: case 0xE2: {
        // CX is decremented before it is tested and the flags are left alone. Starting from 0 it
        // wraps to FFFFh and the jump is taken, so a loop entered with CX = 0 runs 65536 times.
        r_.cx = static_cast<std::uint16_t>(r_.cx - 1);
        bool taken = r_.cx != 0;
        if (opcode == 0xE0) taken = taken && !(r_.flags & kZero);
        if (opcode == 0xE1) taken = taken && (r_.flags & kZero);
        // Fetched even when the loop ends, so IP moves past it. The target counts from the next
        // instruction: FEh becomes FFFEh, and from 0102h leads back to 0100h.
        const std::uint16_t displacement = fetchSigned8();
        if (taken) setIp(static_cast<std::uint16_t>(r_.ip + displacement));
        charge(taken ? timing::kLoopTaken : timing::kLoopNotTaken);
        break;
      }
      case 0xE3: jumpShort(r_.cx == 0); break;
      case 0xEE:  // OUT DX, AL, the common one, in the dispatch
        bus_.out8(r_.dx, byte(0));
        charge(timing::kPortDx);
        break;
      case 0xE4: case 0xE5: case 0xE6: case 0xE7: case 0xEC: case 0xED: case 0xEF:
        port(opcode);
        break;
      case 0xE8: {
        const std::uint16_t displacement = fetch16();
        // The displacement is already consumed, so IP is both the return address and the base of
        // the target. A call at 0100h pushes 0103h.
        push(r_.ip);
        setIp(static_cast<std::uint16_t>(r_.ip + displacement));
        charge(timing::kCallNear);
        break;
      }
      case 0xE9: {
        const std::uint16_t displacement = fetch16();
        setIp(static_cast<std::uint16_t>(r_.ip + displacement));
        charge(timing::kJump);
        break;
      }
      case 0xEA: {
        const std::uint16_t offset = fetch16();
        // The new segment is fetched through the old CS before it replaces it. Changing CS alone
        // would leave the code pointer in the old segment; the setIp() that follows drops it.
        r_.cs = fetch16();
        setIp(offset);
        charge(timing::kJump);
        break;
      }
      case 0xEB: {
        const std::uint16_t displacement = fetchSigned8();
        setIp(static_cast<std::uint16_t>(r_.ip + displacement));
        charge(timing::kJump);
        break;
      }

      case 0xF4:
        // IP is already past the HLT, so execution resumes at the following instruction. Returning
        // false hands the halted state to the caller of steps().
        c_.halted_ = true;
        charge(timing::kFlagOp);
        return false;
      case 0xF5: r_.flags ^= kCarry; charge(timing::kFlagOp); break;
      case 0xF6: group3<false>(); break;
      case 0xF7: group3<true>(); break;
      case 0xF8: r_.flags &= static_cast<std::uint16_t>(~kCarry); charge(timing::kFlagOp); break;
      case 0xF9: r_.flags |= kCarry; charge(timing::kFlagOp); break;
      // Clearing IF cannot make a waiting interrupt due, so no look is requested here, unlike STI.
      case 0xFA: r_.flags &= static_cast<std::uint16_t>(~kInterrupt); charge(timing::kFlagOp); break;
      case 0xFB:
        r_.flags |= kInterrupt;
        // The one-instruction delay lets a routine ending in STI and RET leave before an interrupt
        // uses the stack. setShadow() also asks for a look, since an interrupt may have been
        // waiting for IF.
        setShadow();
        charge(timing::kFlagOp);
        break;
      case 0xFC: r_.flags &= static_cast<std::uint16_t>(~kDirection); charge(timing::kFlagOp); break;
      case 0xFD: r_.flags |= kDirection; charge(timing::kFlagOp); break;
      case 0xFE: return groupFE();
      case 0xFF: return groupFF();
    }
    return true;
  }
}

#undef ALU_CASES

namespace {

// A quick run shorter than this many cycles is a few instructions only.
constexpr std::uint64_t kWorthwhileQuickRun = 40;
// Counted in passes through step(). When a quick run does nothing, the instruction that stopped it
// is also taken by step(), before this count begins.
constexpr unsigned kPauseAfterShortQuickRun = 16;

}  // namespace

// Alternates between quickSteps() and step(). lookAt_ is read afresh at each test, so when an
// instruction changes it, the change counts before the next one.
bool Cpu::Executor::steps() {
  // A string instruction suspended between elements ends the run of instructions (its cycles
  // reached the limit or an interrupt waits), so only the first of them can follow one.
  c_.stringSuspended_ = false;
  // After a short quick run (or none: the next instruction is not of its forms) the full decoder
  // alone takes the next few instructions: code that mixes the forms is not worth the quick
  // run's loads and stores of the registers.
  unsigned pause = 0;
  do {
    if (pause == 0) {
      const std::uint64_t before = c_.cycles_;
      const bool ran = quickSteps();
      // The length is measured in cycles, from the counter's change. A quick run that executed
      // nothing adds none, so it counts as short as well.
      if (c_.cycles_ - before < kWorthwhileQuickRun) pause = kPauseAfterShortQuickRun;
      // In a do-while loop this goes to the cycle test below, not back to the top, so a quick run
      // that reached the limit is not followed by another instruction.
      if (ran) continue;
    } else {
      --pause;
    }
    if (!step()) [[unlikely]]
      return false;
  } while (c_.cycles_ < c_.lookAt_);
  return true;
}

}  // namespace pc::cpu
