// Far calls and returns, interrupts and IRET, and the ports.
#include "pc/cpu/executor.h"

namespace pc::cpu {

namespace {

constexpr std::uint8_t kDivideErrorVector = 0;
constexpr std::uint8_t kInWord = 0x01;      // bit 0 of E4h-EFh: a word
constexpr std::uint8_t kOutput = 0x02;      // bit 1: OUT
constexpr std::uint8_t kPortInDx = 0x08;    // bit 3: the port in DX

}  // namespace

void Cpu::Executor::interrupt(std::uint8_t vector) {
  push(storedFlags());
  r_.flags &= static_cast<std::uint16_t>(~(kInterrupt | kTrap));
  push(r_.cs);
  push(r_.ip);
  const std::uint16_t entry = static_cast<std::uint16_t>(vector * kInterruptVectorSize);
  setIp(readWord(0, entry));
  r_.cs = readWord(0, static_cast<std::uint16_t>(entry + 2));
  c_.halted_ = false;
  charge(timing::kInterrupt);
}

void Cpu::Executor::divideError() { interrupt(kDivideErrorVector); }

void Cpu::Executor::callFar(std::uint16_t segment, std::uint16_t offset) {
  push(r_.cs);
  push(r_.ip);
  r_.cs = segment;
  setIp(offset);
}

void Cpu::Executor::returnFar(std::uint16_t release) {
  setIp(pop());
  r_.cs = pop();
  r_.sp = static_cast<std::uint16_t>(r_.sp + release);
}

void Cpu::Executor::iret() {
  setIp(pop());
  r_.cs = pop();
  loadFlags(pop());
  charge(timing::kIret);
}

// E4h-E7h and ECh-EFh: IN and OUT, a byte or a word (as two bytes, port then port + 1), at an
// immediate port or the one in DX.
void Cpu::Executor::port(std::uint8_t opcode) {
  const bool inDx = opcode & kPortInDx;
  const std::uint16_t number = inDx ? r_.dx : fetch8();
  const std::uint16_t next = static_cast<std::uint16_t>(number + 1);
  if (opcode & kOutput) {
    bus_.out8(number, byte(0));
    if (opcode & kInWord) bus_.out8(next, byte(4));
  } else {
    setByte(0, bus_.in8(number));
    if (opcode & kInWord) setByte(4, bus_.in8(next));
  }
  charge(inDx ? timing::kPortDx : timing::kPortImmediate);
}

}  // namespace pc::cpu
