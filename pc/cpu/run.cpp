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
  if (c_.stringSuspended_ && r_.cs == c_.stringCs_ && r_.ip == c_.stringFirstPrefixIp_) setIp(c_.stringLastPrefixIp_);
  c_.stringSuspended_ = false;
}

void Cpu::Executor::takeHardwareInterrupt() {
  returnToLastPrefix();
  const std::uint8_t vector = bus_.acknowledgeInterrupt();
  interrupt(vector);
  charge(timing::kHardwareInterrupt - timing::kInterrupt);
}

std::uint64_t Cpu::Executor::nextLookAt() const {
  const bool look = c_.shadow_ || (r_.flags & kTrap) || interruptPending() || c_.halted_;
  return look ? 0 : until_;
}

bool Cpu::Executor::stopped(bool once, StopReason& why) {
  if (c_.stopRequested_) {
    c_.stopRequested_ = false;
    why = StopReason::Requested;
    return true;
  }
  if (!c_.halted_) {
    why = StopReason::Fault;
    return true;
  }
  why = StopReason::Halted;
  return once;
}

StopReason Cpu::Executor::run(bool once) {
  StopReason why = StopReason::Cycles;
  c_.lookAt_ = 0;
  for (;;) {
    // Nothing to look at between these instructions: no interrupt can be taken, no trap is due.
    if (c_.cycles_ < c_.lookAt_ && !steps()) {
      if (stopped(once, why)) return why;
      c_.lookAt_ = 0;
    }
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
    c_.lookAt_ = 0;  // one instruction
    if (!steps()) {
      if (stopped(once, why)) return why;
      continue;
    }
    if (trap && !c_.shadow_) interrupt(kSingleStepVector);
    if (once) return StopReason::Cycles;
    c_.lookAt_ = nextLookAt();
  }
}

}  // namespace pc::cpu
