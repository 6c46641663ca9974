// The quick run: the register forms of the instructions that inner loops are made of, with AX,
// FLAGS, IP and the cycle count in local variables rather than in the Cpu's memory, where each
// instruction would wait on the store of the one before it (AL is the operand of LODS, XLAT, IN,
// OUT and the ALU's immediate forms, FLAGS of all but the moves). It runs moves, the ALU between
// registers and with an immediate, INC and DEC, TEST, the short jumps and LOOPs, XCHG with AX,
// LODS, XLAT, IN and OUT at DX and the flag instructions, and stops before anything else (a
// prefix, a memory operand, data in the pages the bus serves, code near the end of its page),
// which the full decoder in execute.cpp then runs. That decoder runs every form, these too; the
// results, flags and cycles of both come from the same helpers (flags.h, timings.h).
#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/cpu/executor.h"

namespace pc::cpu {

namespace {

// Of each eight opcodes from 00h, the ALU's: its four ModR/M forms and two with an immediate.
#define ALU_OPCODES(base) \
  case base:              \
  case base + 1:          \
  case base + 2:          \
  case base + 3:          \
  case base + 4:          \
  case base + 5:

constexpr unsigned kAx = 0;  // also AL
constexpr unsigned kCx = 1;
constexpr unsigned kDx = 2;
constexpr unsigned kBx = 3;
constexpr unsigned kSi = 6;
constexpr unsigned kAluImmediateForm = 4;  // opcode & 7: AL, imm8 (and 5: AX, imm16)
constexpr unsigned kAluToRegister = 2;     // opcode bit 1 of the ModR/M forms
constexpr unsigned kWordOperands = 1;      // opcode bit 0
constexpr std::uint8_t kJcxz = 0xE3;
constexpr std::uint8_t kLoopnz = 0xE0;
constexpr std::uint8_t kLoopz = 0xE1;

// OUTs to the bus's deferrable ports gathered before they are handed over together.
constexpr std::size_t kGatheredWrites = 256;

std::uint16_t signExtended(std::uint8_t byte) { return static_cast<std::uint16_t>(static_cast<std::int8_t>(byte)); }
std::uint16_t wordAt(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool Cpu::Executor::quickSteps() {
  followCode();
  if (code_ == nullptr) return false;
  // AX, the implicit operand of most of these, is a local of its own; the other registers stay
  // where they are (AL CL DL BL AH CH DH BH for a byte index).
  std::uint16_t ax = r_.ax;
  std::uint16_t flags = r_.flags;
  std::uint64_t cycles = c_.cycles_;
  const std::uint64_t startCycles = cycles;
  // What may change lookAt_ (the interrupt line raised, a stop asked for) happens only inside a
  // port access here: it is read again after each.
  std::uint64_t lookAt = c_.lookAt_;
  // IP is the fetch pointer's distance from where offset 0 of the code segment would lie in the
  // host's memory (the pointer stays inside its page: see openCode).
  const std::uint8_t* code = code_;
  std::uintptr_t segmentBase = reinterpret_cast<std::uintptr_t>(code) - r_.ip;

  const auto word = [&](unsigned index) __attribute__((always_inline)) -> std::uint16_t {
    return (index & 7) == kAx ? ax : r_.*kWordRegister[index & 7];
  };
  const auto setWord = [&](unsigned index, std::uint32_t value) __attribute__((always_inline)) {
    const auto v = static_cast<std::uint16_t>(value);
    if ((index & 7) == kAx)
      ax = v;
    else
      r_.*kWordRegister[index & 7] = v;
  };
  const auto byte = [&](unsigned index) __attribute__((always_inline)) -> std::uint8_t {
    return static_cast<std::uint8_t>(word(index & 3) >> ((index & 4) << 1));
  };
  const auto setByte = [&](unsigned index, std::uint32_t value) __attribute__((always_inline)) {
    const std::uint16_t w = word(index & 3);
    setWord(index & 3, (index & 4) ? ((w & 0x00FF) | ((value & 0xFF) << 8)) : ((w & 0xFF00) | (value & 0xFF)));
  };
  const auto ip = [&]() __attribute__((always_inline)) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(code) - segmentBase);
  };
  // What a port access may look at (cycles() and CS:IP), and the fetch pointer as it stands.
  const auto storeForBus = [&]() __attribute__((always_inline)) {
    r_.ip = ip();
    c_.cycles_ = cycles;
    code_ = code;
  };
  const auto storeAll = [&]() __attribute__((always_inline)) {
    r_.ax = ax;
    r_.flags = flags;
    storeForBus();
  };
  // IP moved by `displacement`: the fetch pointer is opened there. False when it cannot be.
  const auto jumpBy = [&](std::uint16_t displacement) __attribute__((always_inline)) {
    storeForBus();
    setIp(static_cast<std::uint16_t>(r_.ip + displacement));
    followCode();
    code = code_;
    segmentBase = reinterpret_cast<std::uintptr_t>(code) - r_.ip;
    return code != nullptr;
  };
  // OUTs to ports whose writes can wait, gathered and handed over together before the next IN,
  // the next other OUT and the end of the run.
  std::array<PortWrite, kGatheredWrites> gathered;
  std::size_t pending = 0;
  const auto handOver = [&]() __attribute__((always_inline)) {
    if (pending == 0) return;
    c_.cycles_ = cycles;
    bus_.outSequence(gathered.data(), pending);
    pending = 0;
    cycles = c_.cycles_;
    lookAt = c_.lookAt_;
  };
  // Where DS:0 lies in the host's memory when the whole data segment is read directly from
  // pages that follow each other there (RAM below the display memory), else 0; worked out at
  // the run's first data read.
  constexpr std::uintptr_t kNotLookedAt = 1;
  std::uintptr_t flatData = kNotLookedAt;
  const auto lookAtData = [&]() -> std::uintptr_t {
    const std::uint32_t base = linear(r_.ds, 0);
    const std::uint32_t first = base >> kPageShift;
    const std::uint32_t last = (base + kSegmentBytes) >> kPageShift;
    if (last >= kPageCount || pages_.read[first] == nullptr) return 0;
    const auto start = reinterpret_cast<std::uintptr_t>(pages_.read[first]);
    for (std::uint32_t page = first + 1; page <= last; ++page)
      if (reinterpret_cast<std::uintptr_t>(pages_.read[page]) != start + (page - first) * kPageSize) return 0;
    return start + (base & kPageOffsetMask);
  };
  // The end of a short jump, a Jcc or a LOOP: its displacement passed, and IP moved by it when it
  // is taken. False when the code there is not read directly.
  const auto shortJump = [&](bool taken, std::uint32_t takenCycles, std::uint32_t notTakenCycles)
                             __attribute__((always_inline)) {
    const std::uint16_t displacement = signExtended(code[1]);
    code += 2;
    if (!taken) {
      cycles += notTakenCycles;
      return true;
    }
    cycles += takenCycles;
    return jumpBy(displacement);
  };
  // A byte or word at DS:offset in a page read directly, or null (the full decoder reads it).
  const auto dataAt = [&](std::uint16_t offset, bool isWord) __attribute__((always_inline)) -> const std::uint8_t* {
    if (flatData == kNotLookedAt) [[unlikely]]
      flatData = lookAtData();
    if (flatData != 0 && !(isWord && offset == 0xFFFF)) [[likely]]
      return reinterpret_cast<const std::uint8_t*>(flatData + offset);
    const std::uint32_t address = linear(r_.ds, offset);
    if (isWord && ((address & kPageOffsetMask) == kPageOffsetMask || offset == 0xFFFF)) return nullptr;
    const std::uint8_t* page = pages_.read[address >> kPageShift];
    return page ? page + (address & kPageOffsetMask) : nullptr;
  };

  for (;;) {
    if ((cycles >= lookAt && cycles != startCycles) || code > codeLimit_) break;
    const std::uint8_t opcode = code[0];
    switch (opcode) {
      ALU_OPCODES(0x00) ALU_OPCODES(0x08) ALU_OPCODES(0x10) ALU_OPCODES(0x18)
      ALU_OPCODES(0x20) ALU_OPCODES(0x28) ALU_OPCODES(0x30) ALU_OPCODES(0x38) {
        const int op = (opcode >> 3) & 7;
        const unsigned form = opcode & 7;
        if (form >= kAluImmediateForm) {
          if (form & kWordOperands) {
            const std::uint32_t result = aluByOp<true>(op, word(kAx), wordAt(code + 1), flags);
            if (op != kCmp) setWord(kAx, result);
            code += 3;
          } else {
            const std::uint32_t result = aluByOp<false>(op, byte(kAx), code[1], flags);
            if (op != kCmp) setByte(kAx, result);
            code += 2;
          }
          cycles += timing::kAluAccImm;
          continue;
        }
        const std::uint8_t m = code[1];
        if ((m >> 6) != kModRegister) break;
        const unsigned reg = (m >> 3) & 7;
        const unsigned rm = m & 7;
        const unsigned target = (form & kAluToRegister) ? reg : rm;
        const unsigned source = (form & kAluToRegister) ? rm : reg;
        if (form & kWordOperands) {
          const std::uint32_t result = aluByOp<true>(op, word(target), word(source), flags);
          if (op != kCmp) setWord(target, result);
        } else {
          const std::uint32_t result = aluByOp<false>(op, byte(target), byte(source), flags);
          if (op != kCmp) setByte(target, result);
        }
        code += 2;
        cycles += timing::kAluRegReg;
        continue;
      }
      // INC and DEC of a word register, one case each: AX's is the local's.
#define INC_DEC(index)                                                  \
      case 0x40 + (index):                                              \
        setWord(index, increment<true>(word(index), flags));            \
        code += 1;                                                      \
        cycles += timing::kIncReg16;                                    \
        continue;                                                       \
      case 0x48 + (index):                                              \
        setWord(index, decrement<true>(word(index), flags));            \
        code += 1;                                                      \
        cycles += timing::kIncReg16;                                    \
        continue;
      INC_DEC(0) INC_DEC(1) INC_DEC(2) INC_DEC(3) INC_DEC(4) INC_DEC(5) INC_DEC(6) INC_DEC(7)
#undef INC_DEC
      case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77:
      case 0x78: case 0x79: case 0x7A: case 0x7B: case 0x7C: case 0x7D: case 0x7E: case 0x7F:
      case kJcxz: {
        const bool taken = opcode == kJcxz ? word(kCx) == 0 : conditionHolds(opcode & 0xF, flags);
        if (!shortJump(taken, timing::kJumpTaken, timing::kJumpNotTaken)) break;
        continue;
      }
      case 0xEB:
        if (!shortJump(true, timing::kJump, timing::kJump)) break;
        continue;
      case kLoopnz: case kLoopz: case 0xE2: {
        const auto cx = static_cast<std::uint16_t>(word(kCx) - 1);
        setWord(kCx, cx);
        bool taken = cx != 0;
        if (opcode == kLoopnz) taken = taken && !(flags & kZero);
        if (opcode == kLoopz) taken = taken && (flags & kZero);
        if (!shortJump(taken, timing::kLoopTaken, timing::kLoopNotTaken)) break;
        continue;
      }
      case 0x84: case 0x85: {
        const std::uint8_t m = code[1];
        if ((m >> 6) != kModRegister) break;
        if (opcode & kWordOperands)
          logic<true>(word(m & 7) & word((m >> 3) & 7), flags);
        else
          logic<false>(byte(m & 7) & byte((m >> 3) & 7), flags);
        code += 2;
        cycles += timing::kAluRegReg;
        continue;
      }
      case 0xA8:
        logic<false>(byte(kAx) & code[1], flags);
        code += 2;
        cycles += timing::kAluAccImm;
        continue;
      case 0xA9:
        logic<true>(word(kAx) & wordAt(code + 1), flags);
        code += 3;
        cycles += timing::kAluAccImm;
        continue;
      case 0x88: case 0x89: case 0x8A: case 0x8B: {
        const std::uint8_t m = code[1];
        if ((m >> 6) != kModRegister) break;
        const unsigned reg = (m >> 3) & 7;
        const unsigned rm = m & 7;
        const unsigned target = (opcode & kAluToRegister) ? reg : rm;
        const unsigned source = (opcode & kAluToRegister) ? rm : reg;
        if (opcode & kWordOperands)
          setWord(target, word(source));
        else
          setByte(target, byte(source));
        code += 2;
        cycles += timing::kMovRegReg;
        continue;
      }
      case 0x90:
        code += 1;
        cycles += timing::kXchgAcc;
        continue;
      case 0x91: case 0x92: case 0x93: case 0x94: case 0x95: case 0x96: case 0x97: {
        const std::uint16_t a = word(kAx);
        setWord(kAx, word(opcode));
        setWord(opcode, a);
        code += 1;
        cycles += timing::kXchgAcc;
        continue;
      }
      case 0xAC: case 0xAD: {
        const bool isWord = opcode & kWordOperands;
        const std::uint16_t si = word(kSi);
        const std::uint8_t* data = dataAt(si, isWord);
        if (data == nullptr) break;
        const std::uint16_t size = isWord ? 2 : 1;
        if (isWord)
          setWord(kAx, wordAt(data));
        else
          setByte(kAx, data[0]);
        setWord(kSi, (flags & kDirection) ? si - size : si + size);
        code += 1;
        cycles += timing::kLods;
        continue;
      }
      case 0xB0: case 0xB1: case 0xB2: case 0xB3: case 0xB4: case 0xB5: case 0xB6: case 0xB7:
        setByte(opcode & 7, code[1]);
        code += 2;
        cycles += timing::kMovRegImm;
        continue;
      case 0xB8: case 0xB9: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xBF:
        setWord(opcode, wordAt(code + 1));
        code += 3;
        cycles += timing::kMovRegImm;
        continue;
      case 0xD7: {
        const std::uint8_t* data = dataAt(static_cast<std::uint16_t>(word(kBx) + byte(kAx)), false);
        if (data == nullptr) break;
        setByte(kAx, *data);
        code += 1;
        cycles += timing::kXlat;
        continue;
      }
      // IN and OUT at DX: the machine sees the cycles before the access, its own are charged
      // after it, as the full decoder does.
      case 0xEC: {
        code += 1;
        handOver();
        storeForBus();
        const std::uint8_t value = bus_.in8(word(kDx));
        cycles = c_.cycles_ + timing::kPortDx;
        lookAt = c_.lookAt_;
        setByte(kAx, value);
        continue;
      }
      case 0xEE: {
        code += 1;
        const std::uint16_t port = word(kDx);
        if (deferrable_.holds(port)) {
          gathered[pending++] = {.port = port, .value = byte(kAx), .cycles = cycles};
          cycles += timing::kPortDx;
          if (pending == kGatheredWrites) handOver();
          continue;
        }
        handOver();
        storeForBus();
        bus_.out8(port, byte(kAx));
        cycles = c_.cycles_ + timing::kPortDx;
        lookAt = c_.lookAt_;
        continue;
      }
      case 0xF5: flags ^= kCarry; code += 1; cycles += timing::kFlagOp; continue;
      case 0xF8: flags &= static_cast<std::uint16_t>(~kCarry); code += 1; cycles += timing::kFlagOp; continue;
      case 0xF9: flags |= kCarry; code += 1; cycles += timing::kFlagOp; continue;
      case 0xFC: flags &= static_cast<std::uint16_t>(~kDirection); code += 1; cycles += timing::kFlagOp; continue;
      case 0xFD: flags |= kDirection; code += 1; cycles += timing::kFlagOp; continue;
      case 0xFE: {
        const std::uint8_t m = code[1];
        const unsigned operation = (m >> 3) & 7;
        if ((m >> 6) != kModRegister || operation > 1) break;
        const std::uint8_t value = byte(m & 7);
        setByte(m & 7, operation == 0 ? increment<false>(value, flags) : decrement<false>(value, flags));
        code += 2;
        cycles += timing::kNegReg;
        continue;
      }
      default:
        break;
    }
    break;  // not one of these (or a jump out of directly read code): the full decoder goes on
  }
  handOver();
  if (code == nullptr) {
    // A jump to code that is not read directly: the registers go back, IP is where it went.
    const std::uint16_t at = r_.ip;
    storeAll();
    r_.ip = at;
    code_ = nullptr;
  } else {
    storeAll();
  }
  return cycles != startCycles;
}

#undef ALU_OPCODES

}  // namespace pc::cpu
