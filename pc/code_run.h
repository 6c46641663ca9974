#pragma once
// The program's own x86 code on the machine: the processor wired to memory, ports and the
// interrupt controller, the ROM's service instructions answered by the machine's native BIOS and
// DOS services, and the loop that runs it in slices of instructions.
//
// A slice runs with the machine's lock held, up to the timer's next interrupt or about 1 ms of
// emulated time, whichever comes first; between slices a presenter reads frames, the real-time
// clock paces against the host's, and a waiting program (a HLT, the BIOS's key wait) lets the
// host sleep. The processor's cycles pass at the machine's rate on the one emulated clock, which
// the timer follows, so the same program with the same keys runs the same way every time in the
// fast clock.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "pc/cpu/cpu8086.h"
#include "pc/pc.h"
#include "pc/program_loader.h"

namespace pc {

class CodeRun final : public cpu::Bus {
 public:
  CodeRun(Pc& pc, Pc::Impl& machine, std::uint64_t cycleHz);

  // The loaded program's first instruction, as DOS hands it the processor.
  void enter(const ProgramEntry& entry, std::uint16_t prefixSegment);
  Pc::ProgramEnd run();
  // A key came, the keys were closed or the machine switched off: a waiting run looks again.
  void wake();

  // Callable from any thread: as of the last time the clock was charged.
  std::uint64_t cycles() const { return cyclesCharged_.load(std::memory_order_acquire); }
  std::uint64_t timerInterrupts() const { return timerInterrupts_.load(std::memory_order_acquire); }
  bool running() const { return running_; }

  // cpu::Bus
  std::uint8_t read8(std::uint32_t address) override;
  void write8(std::uint32_t address, std::uint8_t value) override;
  std::uint8_t in8(std::uint16_t port) override;
  void out8(std::uint16_t port, std::uint8_t value) override;
  cpu::PortRange deferrableWrites() const override;
  void outSequence(const cpu::PortWrite* writes, std::size_t count) override;
  bool writeBlock(std::uint32_t address, const std::uint8_t* from, std::uint32_t count) override;
  bool fillBlock(std::uint32_t address, std::uint8_t value, std::uint32_t count) override;
  void service(std::uint8_t number, cpu::Cpu& cpu) override;
  std::uint8_t acknowledgeInterrupt() override;

 private:
  enum class Pause { None, Halted, KeyWait, Exited, Fault };

  void mapPages();
  // Charges the cycles run since the last call to the emulated clock: to cycles(), or to `now`.
  void syncClock();
  void syncClockTo(std::uint64_t now);
  // A write of the program's (or, from the BIOS's own code, untraced) once the clock is synced.
  void writePort(std::uint16_t port, std::uint8_t value, bool fromBios);
  // Raises the requests that fell due: the timer's, and the keyboard's for keys that came.
  void raiseRequests();
  Pause runSlice();
  // Outside the lock: what a halted processor or a blocked key wait waits for.
  void idleHalted();
  void waitForKeys();
  // Waits until `deadline` or the next wake after `seen`.
  void sleepUntil(std::chrono::steady_clock::time_point deadline, std::uint64_t seen);
  std::uint64_t wakes() const;
  bool timerCanWake() const;

  void keyboardService(cpu::Cpu& cpu);
  void keyTake(cpu::Cpu& cpu);
  void timeOfDayService(cpu::Cpu& cpu);
  void dosService(cpu::Cpu& cpu);
  void exitProgram(std::uint8_t code);  // DOS's 4Ch
  void endProgram(std::uint8_t code);   // the other ends, without 4Ch's trace entry
  // The flag in the FLAGS word an INT pushed (at SS:SP + 4), which the handler's IRET restores.
  void setReturnedFlag(std::uint16_t flag, bool set);

  Pc& pc_;
  Pc::Impl& m_;
  cpu::Cpu cpu_;
  std::uint64_t cycleHz_;
  // A cycle is nanosPerCycle_ / cycleUnits_ ns, the fraction 10^9 / cycleHz_ reduced; a power of
  // two below (as for every rate of the machine table) makes the conversion a shift.
  std::uint64_t nanosPerCycle_;
  std::uint64_t cycleUnits_;
  int cycleUnitsShift_ = -1;  // log2 of cycleUnits_ when it is a power of two
  std::uint64_t syncedCycles_ = 0;
  std::uint64_t nanoRemainder_ = 0;  // in units of 1 / cycleUnits_ ns, not yet a whole nanosecond
  std::uint64_t keysSeen_ = 0;
  std::atomic<std::uint64_t> cyclesCharged_{0};
  std::atomic<std::uint64_t> timerInterrupts_{0};
  bool running_ = false;
  bool exited_ = false;
  bool blockOnKeys_ = false;

  mutable std::mutex wakeMutex_;
  std::condition_variable woken_;
  std::uint64_t wakes_ = 0;
};

}  // namespace pc
