#pragma once
// The 8086's documented instruction timings, in clock cycles: the model the processor charges
// its cycles by (a memory operand adds its effective-address cycles; exact bus timing is not
// modelled). Where the manual gives a range, the low end.
#include <cstdint>

namespace pc::cpu::timing {

// Effective-address calculation.
inline constexpr std::uint32_t kEaDisplacement = 6;
inline constexpr std::uint32_t kEaBaseOrIndex = 5;
inline constexpr std::uint32_t kEaBaseOrIndexDisplacement = 9;
inline constexpr std::uint32_t kEaBpDiOrBxSi = 7;  // BP+DI, BX+SI; BP+SI and BX+DI one more
inline constexpr std::uint32_t kEaBaseIndexDisplacement = 11;
inline constexpr std::uint32_t kSegmentOverride = 2;
inline constexpr std::uint32_t kPrefix = 2;

// ALU operations (ADD ... CMP), MOV, TEST, XCHG.
inline constexpr std::uint32_t kAluRegReg = 3;
inline constexpr std::uint32_t kAluRegMem = 9;
inline constexpr std::uint32_t kAluMemReg = 16;
inline constexpr std::uint32_t kAluAccImm = 4;
inline constexpr std::uint32_t kAluMemImm = 17;
inline constexpr std::uint32_t kMovRegReg = 2;
inline constexpr std::uint32_t kMovRegMem = 8;
inline constexpr std::uint32_t kMovMemReg = 9;
inline constexpr std::uint32_t kMovRegImm = 4;
inline constexpr std::uint32_t kMovMemImm = 10;
inline constexpr std::uint32_t kMovAccMem = 10;
inline constexpr std::uint32_t kXchgAcc = 3;
inline constexpr std::uint32_t kXchgRegReg = 4;
inline constexpr std::uint32_t kXchgMem = 17;
inline constexpr std::uint32_t kLea = 2;
inline constexpr std::uint32_t kLoadPointer = 16;
inline constexpr std::uint32_t kIncReg16 = 2;
inline constexpr std::uint32_t kIncMem = 15;
inline constexpr std::uint32_t kNegReg = 3;
inline constexpr std::uint32_t kNegMem = 16;

// The stack.
inline constexpr std::uint32_t kPushReg = 11;
inline constexpr std::uint32_t kPushSeg = 10;
inline constexpr std::uint32_t kPushMem = 16;
inline constexpr std::uint32_t kPopReg = 8;
inline constexpr std::uint32_t kPopMem = 17;
inline constexpr std::uint32_t kPushf = 10;
inline constexpr std::uint32_t kPopf = 8;

// Jumps, calls and returns.
inline constexpr std::uint32_t kJumpTaken = 16;
inline constexpr std::uint32_t kJumpNotTaken = 4;
inline constexpr std::uint32_t kJump = 15;
inline constexpr std::uint32_t kJumpReg = 11;
inline constexpr std::uint32_t kJumpMem = 18;
inline constexpr std::uint32_t kJumpFarMem = 24;
inline constexpr std::uint32_t kLoopTaken = 17;
inline constexpr std::uint32_t kLoopNotTaken = 5;
inline constexpr std::uint32_t kCallNear = 19;
inline constexpr std::uint32_t kCallFar = 28;
inline constexpr std::uint32_t kCallReg = 16;
inline constexpr std::uint32_t kCallMem = 21;
inline constexpr std::uint32_t kCallFarMem = 37;
inline constexpr std::uint32_t kReturnNear = 8;
inline constexpr std::uint32_t kReturnNearImm = 12;
inline constexpr std::uint32_t kReturnFar = 18;
inline constexpr std::uint32_t kReturnFarImm = 17;
inline constexpr std::uint32_t kInterrupt = 51;
inline constexpr std::uint32_t kHardwareInterrupt = 61;
inline constexpr std::uint32_t kIret = 24;

// Shifts and rotates: by 1, or by CL with a cost per bit.
inline constexpr std::uint32_t kShiftReg = 2;
inline constexpr std::uint32_t kShiftMem = 15;
inline constexpr std::uint32_t kShiftClReg = 8;
inline constexpr std::uint32_t kShiftClMem = 20;
inline constexpr std::uint32_t kShiftPerBit = 4;

// Multiply and divide (register operand; a memory one adds its EA cycles and kMulDivMem).
inline constexpr std::uint32_t kMul8 = 70;
inline constexpr std::uint32_t kMul16 = 118;
inline constexpr std::uint32_t kImul8 = 80;
inline constexpr std::uint32_t kImul16 = 128;
inline constexpr std::uint32_t kDiv8 = 80;
inline constexpr std::uint32_t kDiv16 = 144;
inline constexpr std::uint32_t kIdiv8 = 101;
inline constexpr std::uint32_t kIdiv16 = 165;
inline constexpr std::uint32_t kMulDivMem = 6;
inline constexpr std::uint32_t kAam = 83;
inline constexpr std::uint32_t kAad = 60;
inline constexpr std::uint32_t kDecimalAdjust = 4;

// String instructions: once, and with a REP prefix its start plus a cost per element.
inline constexpr std::uint32_t kMovs = 18;
inline constexpr std::uint32_t kCmps = 22;
inline constexpr std::uint32_t kScas = 15;
inline constexpr std::uint32_t kLods = 12;
inline constexpr std::uint32_t kStos = 11;
inline constexpr std::uint32_t kRepStart = 9;
inline constexpr std::uint32_t kRepMovs = 17;
inline constexpr std::uint32_t kRepCmps = 22;
inline constexpr std::uint32_t kRepScas = 15;
inline constexpr std::uint32_t kRepLods = 13;
inline constexpr std::uint32_t kRepStos = 10;

// Ports.
inline constexpr std::uint32_t kPortImmediate = 10;
inline constexpr std::uint32_t kPortDx = 8;

// The rest.
inline constexpr std::uint32_t kFlagOp = 2;     // CLC ... STD, CMC, HLT, NOP-like, SALC, WAIT
inline constexpr std::uint32_t kFlagsByte = 4;  // LAHF, SAHF
inline constexpr std::uint32_t kCbw = 2;
inline constexpr std::uint32_t kCwd = 5;
inline constexpr std::uint32_t kXlat = 11;
inline constexpr std::uint32_t kEscape = 2;
inline constexpr std::uint32_t kService = 2;  // the machine charges a service's own time

}  // namespace pc::cpu::timing
