#include "pc/code_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <numeric>

#include "machine_services/bios_keyboard.h"
#include "pc/adapters/ports.h"
#include "pc/adapters/vga_bios.h"
#include "pc/board/bios_data_area.h"
#include "pc/board/costs.h"
#include "pc/board/system_rom.h"
#include "pc/dos_functions.h"
#include "pc/pc_impl.h"

namespace pc {
namespace {

using system_rom::Service;

constexpr std::uint64_t kNanosPerSecond = 1'000'000'000;
constexpr std::uint64_t kSliceNanos = 1'000'000;  // the longest slice: 1 ms of emulated time
constexpr std::size_t kVectorTablePage = 0;
constexpr std::uint32_t kUserTickVectorAt = kUserTickVector * 4;
constexpr std::uint8_t kTimerVector = Pic8259::kBiosVectorBase + kTimerRequest;

namespace keyboard = machine_services::keyboard;
constexpr std::uint16_t kShiftFlagsField = 0x17;  // in the BIOS data area
// Time-of-day functions (AH of interrupt 1Ah).
constexpr std::uint8_t kReadTicks = 0x00;
constexpr std::uint8_t kSetTicks = 0x01;
constexpr char kDosStringEnd = '$';
constexpr std::uint32_t kSegmentBytes = 0x10000;  // how far a string may run
// The version DOS reports: 5.00, no OEM serial number.
constexpr std::uint16_t kDosVersionAx = 0x0005;
// What DOS answers a function it does not have: carry set, "invalid function".
constexpr std::uint16_t kInvalidFunction = 0x0001;
constexpr char kDivideOverflowMessage[] = "\r\nDivide overflow\r\n";
// The exit code DOS ends a program with after a divide overflow.
constexpr std::uint8_t kDivideOverflowExitCode = 0;

std::uint8_t high(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }
std::uint8_t low(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
std::uint16_t withLow(std::uint16_t word, std::uint8_t value) {
  return static_cast<std::uint16_t>((word & 0xFF00) | value);
}

machine_services::Regs callRegisters(const cpu::Registers& r) {
  return {.ax = r.ax, .bx = r.bx, .cx = r.cx, .dx = r.dx, .es = r.es, .di = r.di};
}

void putBack(cpu::Registers& r, const machine_services::Regs& regs) {
  r.ax = regs.ax;
  r.bx = regs.bx;
  r.cx = regs.cx;
  r.dx = regs.dx;
  r.es = regs.es;
  r.di = regs.di;
}

MachineEvent dosEvent(std::uint16_t ax) {
  return {.kind = MachineEvent::Kind::Dos, .in = {.ax = ax}};
}

}  // namespace

CodeRun::CodeRun(Pc& pc, Pc::Impl& machine, std::uint64_t cycleHz)
    : pc_(pc),
      m_(machine),
      cpu_(*this),
      cycleHz_(cycleHz),
      nanosPerCycle_(kNanosPerSecond / std::gcd(kNanosPerSecond, cycleHz)),
      cycleUnits_(cycleHz / std::gcd(kNanosPerSecond, cycleHz)) {
  if (std::has_single_bit(cycleUnits_)) cycleUnitsShift_ = std::countr_zero(cycleUnits_);
  mapPages();
  m_.pic.onLineChange([this](bool up) { cpu_.raiseInterruptLine(up); });
}

void CodeRun::mapPages() {
  PageMap& map = pages();
  std::uint8_t* bytes = m_.memory.storage();
  for (std::size_t page = 0; page < cpu::kPageCount; ++page) {
    const std::uint32_t first = static_cast<std::uint32_t>(page) << cpu::kPageShift;
    const bool video = first >= kVideoWindowFirst && first < kVideoWindowEnd;
    map.read[page] = video ? nullptr : bytes + first;
    // The vector table's page is written through the bus, which watches the user tick vector.
    const bool ram = first < kConventionalEnd && page != kVectorTablePage;
    map.write[page] = ram ? bytes + first : nullptr;
  }
}

void CodeRun::enter(const ProgramEntry& entry, std::uint16_t prefixSegment) {
  cpu::Registers& r = cpu_.registers();
  r = {};
  r.cs = entry.cs;
  r.ip = entry.ip;
  r.ss = entry.ss;
  r.sp = entry.sp;
  r.ds = prefixSegment;
  r.es = prefixSegment;
  r.dx = prefixSegment;
  r.flags = cpu::kFlagsFixedOnes | cpu::kInterrupt;
}

// --- The run ------------------------------------------------------------------------------------

void CodeRun::wake() {
  {
    std::lock_guard lock(wakeMutex_);
    ++wakes_;
  }
  woken_.notify_all();
}

std::uint64_t CodeRun::wakes() const {
  std::lock_guard lock(wakeMutex_);
  return wakes_;
}

void CodeRun::sleepUntil(std::chrono::steady_clock::time_point deadline, std::uint64_t seen) {
  if (IdleHost* host = m_.clock.host()) {
    m_.clock.discountWallTime(host->idleUntil(deadline));
    return;
  }
  std::unique_lock lock(wakeMutex_);
  const auto woken = [&] { return wakes_ != seen; };
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    woken_.wait(lock, woken);
  } else {
    woken_.wait_until(lock, deadline, woken);
  }
}

// Inline: every IN and OUT of the program's code begins with it.
[[gnu::always_inline]] inline void CodeRun::syncClockTo(std::uint64_t now) {
  const std::uint64_t scaled = (now - syncedCycles_) * nanosPerCycle_ + nanoRemainder_;
  syncedCycles_ = now;
  cyclesCharged_.store(now, std::memory_order_release);
  if (cycleUnitsShift_ >= 0) {
    nanoRemainder_ = scaled & (cycleUnits_ - 1);
    m_.clock.charge(scaled >> cycleUnitsShift_);
    return;
  }
  nanoRemainder_ = scaled % cycleUnits_;
  m_.clock.charge(scaled / cycleUnits_);
}

[[gnu::always_inline]] inline void CodeRun::syncClock() { syncClockTo(cpu_.cycles()); }

void CodeRun::raiseRequests() {
  if (m_.pit.takeRequests() != 0) {
    m_.pic.request(kTimerRequest);
    if (m_.clock.fast() && m_.clock.host() != nullptr) m_.clock.host()->breathe();
  }
  const std::uint64_t keys = m_.keyStrokes.load(std::memory_order_acquire);
  if (keys != keysSeen_) {
    keysSeen_ = keys;
    m_.pic.request(kKeyboardRequest);
  }
}

bool CodeRun::timerCanWake() const {
  const bool enabled = (cpu_.registers().flags & cpu::kInterrupt) != 0;
  return enabled && (m_.pic.in(kPicDataPort) & (1u << kTimerRequest)) == 0;
}

CodeRun::Pause CodeRun::runSlice() {
  syncClock();
  raiseRequests();
  const std::uint64_t now = m_.clock.nanos();
  const std::uint64_t next = m_.pit.nextRequestNanos();
  const std::uint64_t nanos = std::clamp<std::uint64_t>(next > now ? next - now : 1, 1, kSliceNanos);
  const std::uint64_t budget = (nanos * cycleHz_ + kNanosPerSecond - 1) / kNanosPerSecond;
  const cpu::StopReason why = cpu_.run(cpu_.cycles() + budget);
  syncClock();
  switch (why) {
    case cpu::StopReason::Cycles: return Pause::None;
    case cpu::StopReason::Halted: return Pause::Halted;
    case cpu::StopReason::Fault: return Pause::Fault;
    case cpu::StopReason::Requested:
      if (exited_) return Pause::Exited;
      if (blockOnKeys_) {
        blockOnKeys_ = false;
        return Pause::KeyWait;
      }
      return Pause::None;
  }
  return Pause::None;
}

void CodeRun::idleHalted() {
  const std::uint64_t seen = wakes();
  if (m_.keyStrokes.load(std::memory_order_acquire) != keysSeen_ || m_.cpu.poweredOff()) return;
  const bool timer = timerCanWake();
  if (m_.clock.fast()) {
    // The halted slices skip the time to the timer's next interrupt by themselves.
    if (!timer) sleepUntil(std::chrono::steady_clock::time_point::max(), seen);
    return;
  }
  sleepUntil(timer ? m_.clock.wallTimeOf(m_.pit.nextRequestNanos())
                   : std::chrono::steady_clock::time_point::max(),
             seen);
}

void CodeRun::waitForKeys() {
  while (!m_.cpu.poweredOff() && !m_.keys.ready()) {
    const std::uint64_t seen = wakes();
    if (m_.keys.ready() || m_.cpu.poweredOff()) return;
    sleepUntil(std::chrono::steady_clock::time_point::max(), seen);
  }
}

Pc::ProgramEnd CodeRun::run() {
  running_ = true;
  for (;;) {
    if (m_.cpu.poweredOff()) return {.why = Pc::ProgramEnd::Why::PoweredOff};
    Pause pause = Pause::None;
    {
      Processor::CodeSlice slice(m_.cpu);
      pause = runSlice();
    }
    switch (pause) {
      case Pause::Exited:
        return {.why = Pc::ProgramEnd::Why::Exited, .exitCode = pc_.exitCode().value_or(0)};
      case Pause::Fault: {
        const cpu::Fault& f = cpu_.fault();
        char text[96];
        if (f.length == 2) {
          std::snprintf(text, sizeof text, "the processor stopped at %04X:%04X: opcode %02X %02X",
                        f.cs, f.ip, f.bytes[0], f.bytes[1]);
        } else {
          std::snprintf(text, sizeof text, "the processor stopped at %04X:%04X: opcode %02X", f.cs,
                        f.ip, f.bytes[0]);
        }
        return {.why = Pc::ProgramEnd::Why::Fault, .exitCode = Pc::kFaultExitCode, .fault = text};
      }
      case Pause::Halted: idleHalted(); break;
      case Pause::KeyWait: waitForKeys(); break;
      case Pause::None: break;
    }
    if (!m_.cpu.poweredOff()) m_.clock.pace();
  }
}

// --- The bus ------------------------------------------------------------------------------------

// Display memory is on the bus: each byte moved there or back pays its bus cycle on top of the
// instruction's, as the native services' moves into it do.
std::uint8_t CodeRun::read8(std::uint32_t address) {
  if (AddressSpace::inVideoWindow(address, 1)) m_.clock.charge(cost::kVideoBytePer);
  return m_.memory.read(address);
}

void CodeRun::write8(std::uint32_t address, std::uint8_t value) {
  m_.memory.write(address, value);
  if (AddressSpace::inVideoWindow(address, 1)) {
    m_.clock.charge(cost::kVideoBytePer);
    m_.noteVideoWrite();
    return;
  }
  // The program setting the user tick vector to a handler of its own, by a direct write.
  if (address >= kUserTickVectorAt && address < kUserTickVectorAt + 4 &&
      m_.vector(kUserTickVector).segment != system_rom::kSegment) {
    m_.reachedWait();
  }
}

// REP MOVSB and REP STOSB into display memory go to the adapter in one piece, as the native
// services' block moves do.
bool CodeRun::writeBlock(std::uint32_t address, const std::uint8_t* from, std::uint32_t count) {
  if (!AddressSpace::inVideoWindow(address, count)) return false;
  m_.clock.charge(count * cost::kVideoBytePer);
  m_.adapter->writeMemoryBlock(address, from, count);
  m_.noteVideoWrite();
  return true;
}

bool CodeRun::fillBlock(std::uint32_t address, std::uint8_t value, std::uint32_t count) {
  if (!AddressSpace::inVideoWindow(address, count)) return false;
  m_.clock.charge(count * cost::kVideoBytePer);
  std::array<std::uint8_t, cpu::kPageSize> filled;
  filled.fill(value);
  for (std::uint32_t done = 0; done < count;) {
    const std::uint32_t part = std::min<std::uint32_t>(count - done, cpu::kPageSize);
    m_.adapter->writeMemoryBlock(address + done, filled.data(), part);
    done += part;
  }
  m_.noteVideoWrite();
  return true;
}

// What Pc::portIn8 and Pc::portOut8 do, without their calls: the slice holds the processor, so
// their Processor::Call would only charge the access, after it.
std::uint8_t CodeRun::in8(std::uint16_t port) {
  syncClock();
  const std::uint8_t value = m_.ports.in(port);
  m_.clock.charge(cost::kPortAccess);
  return value;
}

[[gnu::always_inline]] inline void CodeRun::writePort(std::uint16_t port, std::uint8_t value, bool fromBios) {
  if (fromBios) {
    m_.clock.charge(cost::kPortAccess);  // the BIOS's own writes, untraced
    m_.ports.out(port, value);
    return;
  }
  m_.announcePortWrite(port, value);
  m_.ports.out(port, value);
  m_.clock.charge(cost::kPortAccess);
}

void CodeRun::out8(std::uint16_t port, std::uint8_t value) {
  syncClock();
  writePort(port, value, cpu_.registers().cs == system_rom::kSegment);
}

// The DAC's ports: their writes raise no interrupt, touch no memory and read no time; the wait
// they may reach is the presenter's hook, which sees the screen as it stands at that write
// (nothing else moves meanwhile, the processor's gathered instructions write no memory). In the
// real-time clock a charge depends on the wall time it is made at, so there each write goes at
// once.
cpu::PortRange CodeRun::deferrableWrites() const {
  if (!m_.clock.fast()) return {};
  return {.first = ports::kDacMask, .last = ports::kDacData};
}

void CodeRun::outSequence(const cpu::PortWrite* writes, std::size_t count) {
  // The fast clock's charges only add up, and the DAC reads no time: the clock is brought to a
  // write's cycles only where the wait's hook or the trace will look at it, and to the last
  // one's at the end.
  const bool fromBios = cpu_.registers().cs == system_rom::kSegment;
  for (std::size_t i = 0; i < count; ++i) {
    const cpu::PortWrite& w = writes[i];
    if (!fromBios) m_.announcePortWrite(w.port, w.value, [&] { syncClockTo(w.cycles); });
    m_.ports.out(w.port, w.value);
    m_.clock.charge(cost::kPortAccess);
  }
  if (count != 0) syncClockTo(writes[count - 1].cycles);
}

std::uint8_t CodeRun::acknowledgeInterrupt() {
  const std::uint8_t vector = m_.pic.acknowledge();
  if (vector == kTimerVector) timerInterrupts_.fetch_add(1, std::memory_order_acq_rel);
  return vector;
}

void CodeRun::setReturnedFlag(std::uint16_t flag, bool set) {
  const cpu::Registers& r = cpu_.registers();
  const auto at = static_cast<std::uint16_t>(r.sp + 4);
  const std::uint16_t flags = m_.memory.readWord(r.ss, at);
  m_.memory.writeWord(r.ss, at, static_cast<std::uint16_t>(set ? flags | flag : flags & ~flag));
}

void CodeRun::service(std::uint8_t number, cpu::Cpu& cpu) {
  syncClock();
  cpu::Registers& r = cpu.registers();
  switch (static_cast<Service>(number)) {
    case system_rom::kVideoService: {
      machine_services::Regs regs = callRegisters(r);
      pc_.biosVideo(regs);
      putBack(r, regs);
      return;
    }
    case system_rom::kVesaWindowService: {
      machine_services::Regs regs = callRegisters(r);
      pc_.vesaWindowCall({segments::kVideoRom, video_rom::kWindowFunction}, regs);
      putBack(r, regs);
      return;
    }
    case system_rom::kKeyboardService: keyboardService(cpu); return;
    case system_rom::kKeyWaitService:
      m_.trace({.kind = MachineEvent::Kind::Keyboard,
                .in = {.ax = static_cast<std::uint16_t>(r.ax & 0xFF00)}});
      m_.reachedWait();
      m_.clock.charge(cost::kBiosCall);
      return;
    case system_rom::kKeyTakeService: keyTake(cpu); return;
    case system_rom::kTimeOfDayService: timeOfDayService(cpu); return;
    case system_rom::kTimerTickService: m_.countTick(); return;
    case system_rom::kDosService: dosService(cpu); return;
    case system_rom::kDosTerminateService:
      m_.trace(dosEvent(dos::call(dos::kTerminate)));
      endProgram(0);
      return;
    case system_rom::kDivideOverflowService:
      m_.print(kDivideOverflowMessage);
      endProgram(kDivideOverflowExitCode);
      return;
  }
}

void CodeRun::exitProgram(std::uint8_t code) {
  pc_.dosExit(code);
  exited_ = true;
  cpu_.requestStop();
}

void CodeRun::endProgram(std::uint8_t code) {
  m_.clock.charge(cost::kBiosCall);
  m_.exitWith(code);
  exited_ = true;
  cpu_.requestStop();
}

void CodeRun::keyboardService(cpu::Cpu& cpu) {
  cpu::Registers& r = cpu.registers();
  const std::uint8_t function = high(r.ax);
  const machine_services::KeyStroke key = pc_.biosKeyboard(function);
  if (function == keyboard::kCheck || function == keyboard::kExtendedCheck) {
    if (key.available) r.ax = static_cast<std::uint16_t>(key.scan << 8 | key.code);
    setReturnedFlag(cpu::kZero, !key.available);
  } else if (function == keyboard::kShiftFlags || function == keyboard::kExtendedShiftFlags) {
    r.ax = withLow(r.ax, m_.memory.read(bios_data::kSegment, kShiftFlagsField));
  }
  // Any other function leaves AX as it was, as the BIOS does.
}

void CodeRun::keyTake(cpu::Cpu& cpu) {
  cpu::Registers& r = cpu.registers();
  if (m_.keys.ready()) {
    const machine_services::KeyStroke key = m_.keys.take();
    r.ax = static_cast<std::uint16_t>(key.scan << 8 | key.code);
    r.flags = static_cast<std::uint16_t>(r.flags & ~cpu::kZero);
    return;
  }
  r.flags |= cpu::kZero;
  // In the fast clock, with nothing on the user tick, nothing but a key can happen that the
  // program would notice: the run blocks on the keys and comes back to this instruction.
  const machine_services::FarPtr tick = m_.vector(kUserTickVector);
  if (m_.clock.fast() && tick == machine_services::FarPtr{system_rom::kSegment, system_rom::kIret}) {
    r.ip = static_cast<std::uint16_t>(r.ip - cpu::kServiceLength);
    blockOnKeys_ = true;
    cpu.requestStop();
  }
}

void CodeRun::timeOfDayService(cpu::Cpu& cpu) {
  cpu::Registers& r = cpu.registers();
  const std::uint8_t function = high(r.ax);
  if (function == kReadTicks) {
    const std::uint32_t ticks = pc_.biosTicks();
    r.cx = static_cast<std::uint16_t>(ticks >> 16);
    r.dx = static_cast<std::uint16_t>(ticks & 0xFFFF);
    r.ax = withLow(r.ax, m_.memory.read(bios_data::kSegment, bios_data::kMidnightPassed));
    m_.memory.write(bios_data::kSegment, bios_data::kMidnightPassed, 0);
    return;
  }
  m_.trace({.kind = MachineEvent::Kind::TimeOfDay,
            .in = {.ax = dos::call(function),
                   .cx = function == kSetTicks ? r.cx : std::uint16_t{0},
                   .dx = function == kSetTicks ? r.dx : std::uint16_t{0}}});
  m_.clock.charge(cost::kBiosCall);
  if (function == kSetTicks) {
    m_.memory.writeWord(bios_data::kSegment, bios_data::kTimerTicksLow, r.dx);
    m_.memory.writeWord(bios_data::kSegment, bios_data::kTimerTicksHigh, r.cx);
    m_.memory.write(bios_data::kSegment, bios_data::kMidnightPassed, 0);
    setReturnedFlag(cpu::kCarry, false);
    return;
  }
  setReturnedFlag(cpu::kCarry, true);  // the AT's clock functions: no clock to answer
}

void CodeRun::dosService(cpu::Cpu& cpu) {
  cpu::Registers& r = cpu.registers();
  const std::uint8_t function = high(r.ax);
  switch (function) {
    case dos::kTerminate:
      m_.trace(dosEvent(dos::call(dos::kTerminate)));
      endProgram(0);
      return;
    case dos::kPrintCharacter: {
      MachineEvent event = dosEvent(dos::call(function));
      event.in.dx = low(r.dx);
      m_.trace(event);
      const char c = static_cast<char>(low(r.dx));
      m_.clock.charge(cost::kBiosCall);
      m_.printAndShow(std::string_view(&c, 1));
      r.ax = withLow(r.ax, low(r.dx));
      return;
    }
    case dos::kPrintString: {
      std::string text;
      for (std::uint32_t i = 0; i < kSegmentBytes; ++i) {
        const char c = static_cast<char>(m_.memory.read(r.ds, static_cast<std::uint16_t>(r.dx + i)));
        if (c == kDosStringEnd) break;
        text += c;
      }
      pc_.dosPrint(text);
      r.ax = withLow(r.ax, static_cast<std::uint8_t>(kDosStringEnd));
      return;
    }
    case dos::kSetVector: {
      // The trace's entry and the wait hook's moment are dosSetVector's.
      pc_.dosSetVector(low(r.ax), {r.ds, r.dx});
      return;
    }
    case dos::kVersion:
      m_.trace(dosEvent(dos::call(function)));
      m_.clock.charge(cost::kBiosCall);
      r.ax = kDosVersionAx;
      r.bx = 0;
      r.cx = 0;
      return;
    case dos::kGetVector: {
      const machine_services::FarPtr vector = pc_.dosGetVector(low(r.ax));
      r.es = vector.segment;
      r.bx = vector.offset;
      return;
    }
    case dos::kExit: exitProgram(low(r.ax)); return;
    case dos::kProgramPrefix: r.bx = pc_.dosProgramPrefix(); return;
    default:
      m_.trace(dosEvent(dos::call(function)));
      m_.clock.charge(cost::kBiosCall);
      r.ax = kInvalidFunction;
      setReturnedFlag(cpu::kCarry, true);
      return;
  }
}

}  // namespace pc
