#pragma once
// The parts of the emulated PC and how they are wired.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "pc/adapters/ports.h"
#include "pc/adapters/video_bios.h"
#include "pc/board/address_space.h"
#include "pc/board/display_adapter.h"
#include "pc/board/emulated_clock.h"
#include "pc/board/pic8259.h"
#include "pc/board/pit8253.h"
#include "pc/board/port_bus.h"
#include "pc/keyboard_buffer.h"
#include "pc/pc.h"
#include "pc/processor.h"
#include "pc/program_loader.h"

namespace pc {

class CodeRun;

inline constexpr std::uint8_t kUserTickVector = 0x1C;
inline constexpr std::uint32_t kTicksPerDay = 0x1800B0;
inline constexpr std::uint32_t kStartOfDayTicks = 589'891;  // 09:00

struct Pc::Impl {
  explicit Impl(const Config& config);
  ~Impl();

  // The BIOS timer interrupt: count the tick, then run what the user tick vector points at.
  void timerTick();
  // The BIOS's count of the tick (and of midnight) in its data area.
  void countTick();
  // The program's end with `code`.
  void exitWith(std::uint8_t code);
  // Text to the output sink; printAndShow also writes it on a text screen, as DOS does.
  void print(std::string_view text);
  void printAndShow(std::string_view text);
  void trace(const MachineEvent& event) {
    if (tracer) tracer(event);
  }
  bool tickHandlerInstalled() const;
  // The presenter's hook, once, when the program reaches its wait (or ends without one).
  void reachedWait();

  machine_services::FarPtr vector(std::uint8_t number) const;
  std::uint32_t tickCount() const;

  static std::uint32_t key(machine_services::FarPtr p) {
    return (static_cast<std::uint32_t>(p.segment) << 16) | p.offset;
  }

  Config config;
  EmulatedClock clock;
  std::unique_ptr<DisplayAdapter> adapter;
  const bool portsLeaveGraphics;  // adapter->leavesGraphicsThroughPorts(), asked once
  AddressSpace memory;
  PortBus ports;
  std::unique_ptr<VideoBios> bios;
  KeyboardBuffer keys;
  std::map<std::uint32_t, std::function<void()>> natives;  // held by the processor lock
  std::uint16_t programPrefix = 0;
  bool loaded = false;
  ProgramEntry entry;
  std::function<void(const MachineEvent&)> tracer;
  std::atomic<std::uint64_t> keyStrokes{0};  // keys pushed so far
  std::atomic<int> exitCode{-1};

  std::mutex hooksMutex;
  std::function<void(std::string_view)> output;
  std::function<void()> waitHook;
  std::atomic<bool> waitHookCalled{false};
  // The program wrote into video memory since it last set a graphics mode (program thread only).
  std::atomic<bool> drewGraphics{false};
  void noteMemoryWrite(std::uint32_t linear, std::uint32_t count) {
    if (AddressSpace::inVideoWindow(linear, count)) noteVideoWrite();
  }
  // A write that lies in the video windows.
  void noteVideoWrite() {
    if (!drewGraphics.load(std::memory_order_relaxed)) noteFirstVideoWrite();
  }
  void noteFirstVideoWrite();
  // Whether writing `value` to `port` is the moment the presenter's hook waits for. Only the
  // program's thread writes ports, so the questions need no lock. A card whose graphics the BIOS
  // does not know (Hercules) leaves them here, not at the mode set; a program that does not wait
  // reached its fullest picture just before its fade-out begins.
  bool portWriteReachesWait(std::uint16_t port, std::uint8_t value) const {
    if (portsLeaveGraphics && adapter->leavesGraphics(port, value)) return true;
    return port == ports::kDacData && drewGraphics.load(std::memory_order_relaxed) &&
           !waitHookCalled.load(std::memory_order_relaxed) && adapter->dacWriteDims(value);
  }
  // What goes before each write of the program to a port: the hook's moment, the trace's entry.
  // Both may read the clock: `beforeEither` runs first when there is either to run.
  template <class BeforeEither>
  void announcePortWrite(std::uint16_t port, std::uint8_t value, const BeforeEither& beforeEither) {
    const bool reaches = portWriteReachesWait(port, value);
    if (!reaches && !tracer) return;
    beforeEither();
    if (reaches) reachedWait();
    if (tracer) tracePortWrite(port, value);
  }
  void announcePortWrite(std::uint16_t port, std::uint8_t value) {
    announcePortWrite(port, value, [] {});
  }
  void tracePortWrite(std::uint16_t port, std::uint8_t value);  // out of line: seldom wanted

  Pit8253 pit;
  Pic8259 pic;
  Processor cpu;  // its timer thread uses everything above
  std::unique_ptr<CodeRun> code;
};

}  // namespace pc
