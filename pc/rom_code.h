#pragma once
// A few 8086 instructions, written into a ROM image at a given offset: what the system ROM's
// handlers are made of. Short jumps go to labels placed later or earlier in the same handler.
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

// The opcodes the handlers use.
namespace opcode {
inline constexpr std::uint8_t kPushAx = 0x50;
inline constexpr std::uint8_t kPopAx = 0x58;
inline constexpr std::uint8_t kJumpIfZero = 0x74;
inline constexpr std::uint8_t kJumpIfNotZero = 0x75;
inline constexpr std::uint8_t kGroup1ByteImmediate = 0x80;  // with ModR/M FCh: CMP AH, imm8
inline constexpr std::uint8_t kModRmCmpAh = 0xFC;
inline constexpr std::uint8_t kMovAlImmediate = 0xB0;
inline constexpr std::uint8_t kRetFar = 0xCB;
inline constexpr std::uint8_t kInt = 0xCD;
inline constexpr std::uint8_t kIret = 0xCF;
inline constexpr std::uint8_t kOutImmediateAl = 0xE6;
inline constexpr std::uint8_t kJumpShort = 0xEB;
inline constexpr std::uint8_t kJumpFar = 0xEA;
inline constexpr std::uint8_t kHlt = 0xF4;
inline constexpr std::uint8_t kCli = 0xFA;
inline constexpr std::uint8_t kSti = 0xFB;
}  // namespace opcode

class RomCode {
 public:
  using Label = std::size_t;

  // Writes into `rom` (the whole segment) from `offset` on.
  RomCode(std::span<std::uint8_t> rom, std::uint16_t offset) : rom_(rom), at_(offset) {}
  ~RomCode();  // resolves the jumps

  RomCode& pushAx() { return byte(opcode::kPushAx); }
  RomCode& popAx() { return byte(opcode::kPopAx); }
  RomCode& cmpAh(std::uint8_t value) {
    return byte(opcode::kGroup1ByteImmediate).byte(opcode::kModRmCmpAh).byte(value);
  }
  RomCode& movAl(std::uint8_t value) { return byte(opcode::kMovAlImmediate).byte(value); }
  RomCode& outAl(std::uint8_t port) { return byte(opcode::kOutImmediateAl).byte(port); }
  RomCode& interrupt(std::uint8_t vector) { return byte(opcode::kInt).byte(vector); }
  RomCode& iret() { return byte(opcode::kIret); }
  RomCode& retFar() { return byte(opcode::kRetFar); }
  RomCode& hlt() { return byte(opcode::kHlt); }
  RomCode& cli() { return byte(opcode::kCli); }
  RomCode& sti() { return byte(opcode::kSti); }
  RomCode& jumpFar(std::uint16_t segment, std::uint16_t offset);
  // The machine's service instruction.
  RomCode& service(std::uint8_t number);
  RomCode& jumpIfZero(Label to) { return jump(opcode::kJumpIfZero, to); }
  RomCode& jumpIfNotZero(Label to) { return jump(opcode::kJumpIfNotZero, to); }
  RomCode& jumpShort(Label to) { return jump(opcode::kJumpShort, to); }

  Label label() {
    places_.push_back(kUnplaced);
    return places_.size() - 1;
  }
  RomCode& place(Label label) {
    places_[label] = at_;
    return *this;
  }

 private:
  static constexpr std::size_t kUnplaced = ~std::size_t{0};
  struct Jump {
    std::size_t displacementAt;
    Label to;
  };
  RomCode& byte(std::uint8_t value) {
    rom_[at_++] = value;
    return *this;
  }
  RomCode& jump(std::uint8_t op, Label to);

  std::span<std::uint8_t> rom_;
  std::size_t at_;
  std::vector<std::size_t> places_;
  std::vector<Jump> jumps_;
};

}  // namespace pc
