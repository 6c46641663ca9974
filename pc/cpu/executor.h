#pragma once
// The processor's inside: the state of the instruction being executed, and the register,
// memory, fetch, stack and ModR/M operand accessors every instruction uses. Memory goes through
// the bus's page map, so RAM is a pointer access; only unmapped pages call the bus.
#include <algorithm>
#include <cstdint>

#include "pc/cpu/cpu8086.h"
#include "pc/cpu/flags.h"
#include "pc/cpu/timings.h"

namespace pc::cpu {

enum SegmentIndex { kEs, kCs, kSs, kDs };
inline constexpr int kNoOverride = -1;
inline constexpr std::uint8_t kRepne = 0xF2;  // also REPNZ
inline constexpr std::uint8_t kRep = 0xF3;    // also REPE, REPZ
inline constexpr std::uint8_t kModRegister = 3;
inline constexpr std::uint16_t kInterruptVectorSize = 4;

inline constexpr std::uint16_t Registers::* kWordRegister[8] = {
    &Registers::ax, &Registers::cx, &Registers::dx, &Registers::bx,
    &Registers::sp, &Registers::bp, &Registers::si, &Registers::di};
inline constexpr std::uint16_t Registers::* kSegmentRegister[4] = {
    &Registers::es, &Registers::cs, &Registers::ss, &Registers::ds};

// The string instructions.
enum class StringOp { kMovs, kCmps, kStos, kLods, kScas };

class Cpu::Executor {
 public:
  Executor(Cpu& cpu, std::uint64_t untilCycles)
      : c_(cpu), r_(cpu.regs_), bus_(cpu.bus_), pages_(cpu.pages_), until_(untilCycles),
        deferrable_(cpu.bus_.deferrableWrites()) {}

  // Instructions until the cycle limit or a stop; only one when `once`.
  StopReason run(bool once);
  void interrupt(std::uint8_t vector);
  void returnToLastPrefix();

 private:
  // run.cpp
  void takeHardwareInterrupt();
  // After an instruction that stopped the run: the reason, or false when a halted processor
  // goes on looking for an interrupt.
  bool stopped(bool once, StopReason& why);
  // The cycle the run may go to without looking between instructions.
  std::uint64_t nextLookAt() const;
  // execute.cpp: one instruction; false when it stopped the run (fault, service stop, HLT).
  bool step();
  // Instructions while cycles() < lookAt_, at least one; false when one stopped the run.
  bool steps();
  // quick.cpp: the register forms of the common instructions while they follow each other and
  // cycles() < lookAt_ (the first one whatever the cycles); false when none ran (the next one is
  // not of them).
  bool quickSteps();
  bool refuse(std::uint8_t opcode, bool withModRM);
  template <int Op, bool Word>
  void aluModRM(bool toRegister);
  template <int Op, bool Word>
  void aluAccumulator();
  template <bool Word>
  void mov(std::uint8_t opcode);
  template <bool Word>
  void lodsOnce();
  // groups.cpp
  void group1(std::uint8_t opcode);
  template <bool Word>
  void shiftGroup(std::uint8_t opcode);
  template <bool Word>
  void group3();
  bool groupFE();
  bool groupFF();
  // arithmetic.cpp
  void decimalAdjust(std::uint8_t opcode);
  void asciiAdjust(std::uint8_t opcode);
  void aam();
  void aad();
  template <bool Word>
  void multiply(std::uint32_t value, bool isSigned);
  template <bool Word>
  void divide(std::uint32_t value, bool isSigned);
  // strings.cpp
  template <StringOp Op, bool Word>
  void string();
  template <StringOp Op, bool Word>
  void stringElement(std::uint16_t delta);
  template <bool Word>
  bool repeatedMovsFast();
  template <bool Word>
  bool repeatedStosFast();
  std::uint32_t elementsWithinBudget(std::uint32_t elements, std::uint32_t cyclesEach) const;
  // A run of `bytes` to `to` handed to the bus: from `source`, or AL's value when it is null.
  void repeatedToBus(std::uint32_t to, const std::uint8_t* source, std::uint32_t bytes);
  // control.cpp
  void divideError();
  void callFar(std::uint16_t segment, std::uint16_t offset);
  void returnFar(std::uint16_t release);
  void iret();
  void port(std::uint8_t opcode);

  // Cycles, and whether an interrupt waits to be taken.
  void charge(std::uint32_t n) { c_.cycles_ += n; }
  bool interruptPending() const { return c_.interruptLine_ && (r_.flags & kInterrupt); }

  // Registers.
  std::uint16_t& word(unsigned index) { return r_.*kWordRegister[index]; }
  std::uint8_t byte(unsigned index) const {
    return static_cast<std::uint8_t>((r_.*kWordRegister[index & 3]) >> ((index & 4) << 1));
  }
  void setByte(unsigned index, std::uint32_t value) {
    std::uint16_t& w = r_.*kWordRegister[index & 3];
    if (index & 4)
      w = static_cast<std::uint16_t>((w & 0x00FF) | ((value & 0xFF) << 8));
    else
      w = static_cast<std::uint16_t>((w & 0xFF00) | (value & 0xFF));
  }
  std::uint16_t& segment(unsigned index) { return r_.*kSegmentRegister[index]; }
  template <bool Word>
  std::uint32_t reg(unsigned index) {
    if constexpr (Word) return word(index);
    return byte(index);
  }
  template <bool Word>
  void setReg(unsigned index, std::uint32_t value) {
    if constexpr (Word)
      word(index) = static_cast<std::uint16_t>(value);
    else
      setByte(index, value);
  }

  // Memory, by linear address and by segment:offset (a word at offset FFFFh takes its high
  // byte from offset 0 of the same segment).
  static std::uint32_t linear(std::uint16_t seg, std::uint16_t offset) {
    return ((static_cast<std::uint32_t>(seg) << 4) + offset) & kAddressMask;
  }
  [[gnu::always_inline]] std::uint8_t read8(std::uint32_t address) {
    const std::uint8_t* page = pages_.read[address >> kPageShift];
    return page ? page[address & kPageOffsetMask] : bus_.read8(address);
  }
  [[gnu::always_inline]] void write8(std::uint32_t address, std::uint8_t value) {
    std::uint8_t* page = pages_.write[address >> kPageShift];
    if (page)
      page[address & kPageOffsetMask] = value;
    else
      bus_.write8(address, value);
  }
  std::uint8_t readByte(std::uint16_t seg, std::uint16_t offset) { return read8(linear(seg, offset)); }
  void writeByte(std::uint16_t seg, std::uint16_t offset, std::uint32_t value) {
    write8(linear(seg, offset), static_cast<std::uint8_t>(value));
  }
  [[gnu::always_inline]] std::uint16_t readWord(std::uint16_t seg, std::uint16_t offset) {
    const std::uint32_t address = linear(seg, offset);
    if ((address & kPageOffsetMask) != kPageOffsetMask && offset != 0xFFFF) {
      if (const std::uint8_t* page = pages_.read[address >> kPageShift]) {
        const std::uint8_t* p = page + (address & kPageOffsetMask);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
      }
    }
    return static_cast<std::uint16_t>(read8(address) |
                                      (read8(linear(seg, static_cast<std::uint16_t>(offset + 1))) << 8));
  }
  [[gnu::always_inline]] void writeWord(std::uint16_t seg, std::uint16_t offset, std::uint32_t value) {
    const std::uint32_t address = linear(seg, offset);
    if ((address & kPageOffsetMask) != kPageOffsetMask && offset != 0xFFFF) {
      if (std::uint8_t* page = pages_.write[address >> kPageShift]) {
        std::uint8_t* p = page + (address & kPageOffsetMask);
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        return;
      }
    }
    write8(address, static_cast<std::uint8_t>(value));
    write8(linear(seg, static_cast<std::uint16_t>(offset + 1)), static_cast<std::uint8_t>(value >> 8));
  }
  template <bool Word>
  std::uint32_t read(std::uint16_t seg, std::uint16_t offset) {
    if constexpr (Word) return readWord(seg, offset);
    return readByte(seg, offset);
  }
  template <bool Word>
  void write(std::uint16_t seg, std::uint16_t offset, std::uint32_t value) {
    if constexpr (Word)
      writeWord(seg, offset, value);
    else
      writeByte(seg, offset, value);
  }

  // The instruction stream, at CS:IP. While the longest instruction (prefixes aside) fits in
  // the page and the segment from its opcode on, its bytes come straight from the page (the
  // live bytes: a write to the code is seen by the next instruction); else byte by byte. The
  // pointer is kept from one instruction to the next while they follow each other: a jump
  // (setIp) and a service (which may move CS:IP or change the page map) let it go.
  static constexpr std::uint32_t kLongestInstruction = 6;
  static constexpr std::uint32_t kSegmentBytes = 0x10000;
  [[gnu::always_inline]] void followCode() {
    if (code_ == nullptr || code_ > codeLimit_) [[unlikely]]
      openCode();
  }
  void openCode() {
    const std::uint32_t address = linear(r_.cs, r_.ip);
    const std::uint32_t offset = address & kPageOffsetMask;
    const std::uint8_t* page = pages_.read[address >> kPageShift];
    const bool fits = offset <= kPageSize - kLongestInstruction && r_.ip <= kSegmentBytes - kLongestInstruction;
    code_ = (page != nullptr && fits) ? page + offset : nullptr;
    // The last opcode position from which the longest instruction still fits both.
    if (code_ != nullptr)
      codeLimit_ = code_ + std::min(kPageSize - kLongestInstruction - offset, kSegmentBytes - kLongestInstruction - r_.ip);
  }
  void setIp(std::uint16_t ip) {
    r_.ip = ip;
    code_ = nullptr;
  }
  [[gnu::always_inline]] std::uint8_t fetch8() {
    if (code_ != nullptr) [[likely]] {
      ++r_.ip;
      return *code_++;
    }
    return readByte(r_.cs, r_.ip++);
  }
  [[gnu::always_inline]] std::uint16_t fetch16() {
    std::uint16_t value = 0;
    if (code_ != nullptr) [[likely]] {
      value = static_cast<std::uint16_t>(code_[0] | (code_[1] << 8));
      code_ += 2;
    } else {
      value = readWord(r_.cs, r_.ip);
    }
    r_.ip = static_cast<std::uint16_t>(r_.ip + 2);
    return value;
  }
  template <bool Word>
  std::uint32_t fetch() {
    if constexpr (Word) return fetch16();
    return fetch8();
  }
  std::uint16_t fetchSigned8() { return static_cast<std::uint16_t>(static_cast<std::int8_t>(fetch8())); }

  // The stack.
  void push(std::uint16_t value) {
    r_.sp = static_cast<std::uint16_t>(r_.sp - 2);
    writeWord(r_.ss, r_.sp, value);
  }
  std::uint16_t pop() {
    const std::uint16_t value = readWord(r_.ss, r_.sp);
    r_.sp = static_cast<std::uint16_t>(r_.sp + 2);
    return value;
  }
  // FLAGS as PUSHF stores it, and as POPF and IRET load it.
  std::uint16_t storedFlags() const { return static_cast<std::uint16_t>((r_.flags & kWritableFlags) | kFlagsFixedOnes); }
  // A new IF or TF may need looking at before the next instruction.
  void loadFlags(std::uint16_t value) {
    r_.flags = static_cast<std::uint16_t>((value & kWritableFlags) | kFlagsFixedOnes);
    c_.lookBeforeNext();
  }
  // No interrupt before the next instruction (after STI, MOV or POP to SS).
  void setShadow() {
    c_.shadow_ = true;
    c_.lookBeforeNext();
  }

  // The segment a memory operand defaults to, unless an override prefix names another.
  std::uint16_t dataSegment(unsigned defaultSegment) {
    return segment(segmentOverride_ == kNoOverride ? defaultSegment : static_cast<unsigned>(segmentOverride_));
  }

  // The ModR/M byte and, for a memory operand, its segment and offset (and EA cycles charged).
  [[gnu::always_inline]] void decodeModRM() {
    const std::uint8_t m = fetch8();
    mod_ = m >> 6;
    regField_ = (m >> 3) & 7;
    rm_ = m & 7;
    if (mod_ == kModRegister) return;
    std::uint16_t offset = 0;
    unsigned defaultSegment = kDs;
    std::uint32_t cost = 0;
    switch (rm_) {
      case 0: offset = static_cast<std::uint16_t>(r_.bx + r_.si); cost = timing::kEaBpDiOrBxSi; break;
      case 1: offset = static_cast<std::uint16_t>(r_.bx + r_.di); cost = timing::kEaBpDiOrBxSi + 1; break;
      case 2: offset = static_cast<std::uint16_t>(r_.bp + r_.si); cost = timing::kEaBpDiOrBxSi + 1; defaultSegment = kSs; break;
      case 3: offset = static_cast<std::uint16_t>(r_.bp + r_.di); cost = timing::kEaBpDiOrBxSi; defaultSegment = kSs; break;
      case 4: offset = r_.si; cost = timing::kEaBaseOrIndex; break;
      case 5: offset = r_.di; cost = timing::kEaBaseOrIndex; break;
      case 6:
        if (mod_ == 0) {
          offset = fetch16();
          cost = timing::kEaDisplacement;
        } else {
          offset = r_.bp;
          cost = timing::kEaBaseOrIndex;
          defaultSegment = kSs;
        }
        break;
      default: offset = r_.bx; cost = timing::kEaBaseOrIndex; break;
    }
    if (mod_ == 1) {
      offset = static_cast<std::uint16_t>(offset + fetchSigned8());
      cost += timing::kEaBaseIndexDisplacement - timing::kEaBpDiOrBxSi;
    } else if (mod_ == 2) {
      offset = static_cast<std::uint16_t>(offset + fetch16());
      cost += timing::kEaBaseIndexDisplacement - timing::kEaBpDiOrBxSi;
    }
    if (segmentOverride_ != kNoOverride) cost += timing::kSegmentOverride;
    charge(cost);
    eaSegment_ = dataSegment(defaultSegment);
    eaOffset_ = offset;
  }
  bool isRegisterOperand() const { return mod_ == kModRegister; }
  template <bool Word>
  [[gnu::always_inline]] std::uint32_t operand() {
    if (mod_ == kModRegister) return reg<Word>(rm_);
    return read<Word>(eaSegment_, eaOffset_);
  }
  template <bool Word>
  [[gnu::always_inline]] void setOperand(std::uint32_t value) {
    if (mod_ == kModRegister)
      setReg<Word>(rm_, value);
    else
      write<Word>(eaSegment_, eaOffset_, value);
  }
  // The word after a memory operand: a far pointer's segment.
  std::uint16_t operandHighWord() { return readWord(eaSegment_, static_cast<std::uint16_t>(eaOffset_ + 2)); }

  // Jumps.
  bool condition(unsigned code) const;
  void jumpShort(bool taken) {
    const std::uint16_t displacement = fetchSigned8();
    if (taken) {
      setIp(static_cast<std::uint16_t>(r_.ip + displacement));
      charge(timing::kJumpTaken);
    } else {
      charge(timing::kJumpNotTaken);
    }
  }

  Cpu& c_;
  Registers& r_;
  Bus& bus_;
  Bus::PageMap& pages_;
  const std::uint64_t until_;
  const PortRange deferrable_;  // the bus's, asked once a run

  // The instruction being executed.
  const std::uint8_t* code_ = nullptr;  // its next byte in its page, or null: see openCode
  const std::uint8_t* codeLimit_ = nullptr;
  std::uint16_t startIp_ = 0;   // of its first prefix
  std::uint16_t opcodeIp_ = 0;  // of its opcode byte
  int segmentOverride_ = kNoOverride;
  std::uint8_t repeat_ = 0;  // kRep, kRepne or 0
  std::uint8_t mod_ = 0;
  std::uint8_t regField_ = 0;
  std::uint8_t rm_ = 0;
  std::uint16_t eaSegment_ = 0;
  std::uint16_t eaOffset_ = 0;
};

}  // namespace pc::cpu
