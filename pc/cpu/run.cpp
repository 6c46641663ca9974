// The run loop: instructions one after another, with the interrupt line looked at between them.
#include <cstdint>

#include "pc/cpu/executor.h"

namespace pc::cpu {

namespace {

constexpr std::uint8_t kSingleStepVector = 1;
constexpr std::uint16_t kResetCs = 0xFFFF;

}  // namespace

Cpu::Cpu(Bus& bus) : bus_(bus), pages_(bus.pages()) {
  regs_.cs = kResetCs;
  regs_.flags = kFlagsFixedOnes;
}

StopReason Cpu::run(std::uint64_t untilCycles) { return Executor(*this, untilCycles).run(false); }

StopReason Cpu::step() { return Executor(*this, UINT64_MAX).run(true); }

void Cpu::interrupt(std::uint8_t vector) {
  Executor executor(*this, cycles_);
  executor.returnToLastPrefix();
  executor.interrupt(vector);
}

// An interrupt between the elements of a repeated string instruction returns to its last
// prefix (unless CS:IP was moved from the instruction since).
void Cpu::Executor::returnToLastPrefix() {
  if (c_.stringSuspended_ && r_.cs == c_.stringCs_ && r_.ip == c_.stringFirstPrefixIp_) r_.ip = c_.stringLastPrefixIp_;
  c_.stringSuspended_ = false;
}

void Cpu::Executor::takeHardwareInterrupt() {
  returnToLastPrefix();
  const std::uint8_t vector = bus_.acknowledgeInterrupt();
  interrupt(vector);
  charge(timing::kHardwareInterrupt - timing::kInterrupt);
}

StopReason Cpu::Executor::run(bool once) {
  for (;;) {
    if (c_.shadow_)
      c_.shadow_ = false;
    else if (interruptPending())
      takeHardwareInterrupt();
    if (c_.halted_) {
      if (!once && c_.cycles_ < until_) c_.cycles_ = until_;
      return StopReason::Halted;
    }
    if (c_.cycles_ >= until_) return StopReason::Cycles;
    const bool trap = r_.flags & kTrap;
    if (!step()) {
      if (c_.stopRequested_) {
        c_.stopRequested_ = false;
        return StopReason::Requested;
      }
      if (!c_.halted_) return StopReason::Fault;
      if (once) return StopReason::Halted;
      continue;
    }
    if (trap && !c_.shadow_) interrupt(kSingleStepVector);
    if (once) return StopReason::Cycles;
  }
}

}  // namespace pc::cpu
