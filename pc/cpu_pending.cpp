// Until the processor lands from its branch: a processor that runs nothing.
#include "pc/cpu/cpu8086.h"

namespace pc::cpu {

Cpu::Cpu(Bus& bus) : bus_(bus), pages_(bus.pages()) {}

StopReason Cpu::run(std::uint64_t untilCycles) {
  (void)untilCycles;
  fault_ = {.cs = regs_.cs, .ip = regs_.ip, .bytes = {0, 0}, .length = 1};
  return StopReason::Fault;
}

void Cpu::interrupt(std::uint8_t vector) { (void)vector; }

}  // namespace pc::cpu
