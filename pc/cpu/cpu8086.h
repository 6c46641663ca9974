#pragma once
// An Intel 8086 in real mode: every documented instruction with exact results and flags, and
// the undocumented forms the chip runs that programs meet (docs/cpu8086.md lists which run and
// which stop the processor). It stands on the standard library alone: memory, ports, interrupts
// and the machine's native services come through a Bus the machine implements.
#include <array>
#include <cstddef>
#include <cstdint>

namespace pc::cpu {

// The registers, general and segment ones each in the instruction encoding's order.
struct Registers {
  std::uint16_t ax = 0, cx = 0, dx = 0, bx = 0, sp = 0, bp = 0, si = 0, di = 0;
  std::uint16_t es = 0, cs = 0, ss = 0, ds = 0;
  std::uint16_t ip = 0, flags = 0;
};

// FLAGS bits.
inline constexpr std::uint16_t kCarry = 0x0001;
inline constexpr std::uint16_t kParity = 0x0004;
inline constexpr std::uint16_t kAuxCarry = 0x0010;
inline constexpr std::uint16_t kZero = 0x0040;
inline constexpr std::uint16_t kSign = 0x0080;
inline constexpr std::uint16_t kTrap = 0x0100;
inline constexpr std::uint16_t kInterrupt = 0x0200;
inline constexpr std::uint16_t kDirection = 0x0400;
inline constexpr std::uint16_t kOverflow = 0x0800;
// The bits the 8086 always reads as 1 (bit 1 and bits 12-15); bits 3 and 5 read as 0.
inline constexpr std::uint16_t kFlagsFixedOnes = 0xF002;

// The 20-bit address space: 256 pages of 4 KB.
inline constexpr std::uint32_t kAddressMask = 0xFFFFF;
inline constexpr unsigned kPageShift = 12;
inline constexpr std::uint32_t kPageSize = 1u << kPageShift;
inline constexpr std::uint32_t kPageOffsetMask = kPageSize - 1;
inline constexpr std::size_t kPageCount = 256;

// The machine's service instruction, in its ROM: FE FF nn, a form of opcode FEh (reg field 7)
// that the 8086 does not define. Executed with CS = F000h it calls Bus::service(nn); anywhere
// else the processor refuses it like any other form it does not run (StopReason::Fault).
inline constexpr std::uint8_t kServiceOpcode = 0xFE;
inline constexpr std::uint8_t kServiceModRM = 0xFF;
inline constexpr std::uint16_t kServiceSegment = 0xF000;
inline constexpr std::uint8_t kServiceLength = 3;  // FE FF nn

class Cpu;

// A byte written to a port, at the cycle count the write took place. Trivial, so that a buffer
// of them costs nothing until it is written.
struct PortWrite {
  std::uint16_t port;
  std::uint8_t value;
  std::uint64_t cycles;
};

// Ports whose writes the processor may hand over later, in order, within the same run of
// instructions: first to last (none when first > last).
struct PortRange {
  std::uint16_t first = 1;
  std::uint16_t last = 0;
  bool holds(std::uint16_t port) const { return port >= first && port <= last; }
};
class Bus {
 public:
  // Per 4 KB page, a pointer to the page's bytes for direct reads and one for direct writes;
  // nullptr sends that page's accesses through read8/write8 (display windows, writes to ROM).
  // The machine may change entries at any time outside an instruction (in a service too).
  struct PageMap {
    std::array<const std::uint8_t*, kPageCount> read{};
    std::array<std::uint8_t*, kPageCount> write{};
  };

  virtual ~Bus() = default;

  // Memory by 20-bit linear address, for the pages without a direct pointer.
  virtual std::uint8_t read8(std::uint32_t address) = 0;
  virtual void write8(std::uint32_t address, std::uint8_t value) = 0;
  // Ports. IN and OUT of a word are two byte accesses: port, then port + 1, low byte first. A
  // port access may read cycles() and CS:IP (after the instruction), raise the interrupt line
  // and ask for a stop; it neither reads nor changes the other registers, which the processor
  // may be holding elsewhere meanwhile.
  virtual std::uint8_t in8(std::uint16_t port) = 0;
  virtual void out8(std::uint16_t port, std::uint8_t value) = 0;
  // The machine's native service `number`, asked for by the service instruction. It may change
  // any register and flag through cpu.registers(), read and write memory (the stack too, e.g.
  // the FLAGS an INT pushed, at SS:SP + 4), and call cpu.requestStop(). Execution goes on at the
  // instruction after the service instruction.
  virtual void service(std::uint8_t number, Cpu& cpu) = 0;
  // A whole forward REP MOVSB or REP STOSB run into pages without a direct write pointer, within
  // one segment: `count` bytes at `address` from `from` (its bytes lie in directly readable
  // memory), or set to `value`. A bus that takes the run answers true; false leaves it to
  // write8, byte by byte. The cycles charged are the same either way.
  virtual bool writeBlock(std::uint32_t address, const std::uint8_t* from, std::uint32_t count) {
    (void)address;
    (void)from;
    (void)count;
    return false;
  }
  virtual bool fillBlock(std::uint32_t address, std::uint8_t value, std::uint32_t count) {
    (void)address;
    (void)value;
    (void)count;
    return false;
  }
  // Ports whose writes change nothing an instruction or the processor can see (no interrupt
  // raised, no stop asked for, no memory changed, no time read that the next access would not
  // read the same): the processor may gather a run of OUTs to them and hand them over with
  // outSequence before its next IN, its next OUT to another port, and the end of the run. Asked
  // once at the start of each run; none by default.
  virtual PortRange deferrableWrites() const { return {}; }
  // Such a run: each write as out8 would take it, at its own cycle count (cycles() is the run's
  // end meanwhile, CS as at the writes; IP is not kept up to date for it).
  virtual void outSequence(const PortWrite* writes, std::size_t count) {
    (void)writes;
    (void)count;
  }
  // The vector of the pending hardware interrupt, asked when the processor takes one (the
  // interrupt line raised, IF set). The machine lowers the line here if nothing else is pending.
  virtual std::uint8_t acknowledgeInterrupt() = 0;

  PageMap& pages() { return pages_; }
  const PageMap& pages() const { return pages_; }

 private:
  PageMap pages_;
};

enum class StopReason {
  Cycles,     // cycles() reached the limit
  Halted,     // HLT, with no interrupt to take: the processor idles until one comes
  Requested,  // a service called requestStop()
  Fault,      // an instruction the processor does not run: see fault()
};

// The instruction a Fault stopped at: its CS:IP (of its first prefix, if any; the registers are
// left as before it) and its opcode byte, with the ModR/M byte when the form is the reg field's.
struct Fault {
  std::uint16_t cs = 0;
  std::uint16_t ip = 0;
  std::array<std::uint8_t, 2> bytes{};
  std::uint8_t length = 0;  // of bytes: 1 or 2
};

class Cpu {
 public:
  explicit Cpu(Bus& bus);
  Cpu(const Cpu&) = delete;
  Cpu& operator=(const Cpu&) = delete;

  // The processor's registers, live: what a service or the loader changes, the next instruction
  // sees. At power-on everything is zero but CS = FFFFh and FLAGS = F002h.
  Registers& registers() { return regs_; }
  const Registers& registers() const { return regs_; }

  // Cycles charged so far, by the 8086's documented timings (base plus effective-address cycles,
  // plus each iteration of a repeated string instruction).
  std::uint64_t cycles() const { return cycles_; }
  // Charges time spent outside instructions (a service that waits, say).
  void chargeCycles(std::uint64_t count) { cycles_ += count; }

  // Runs instructions until cycles() >= untilCycles, a service asks to stop, or an instruction
  // the processor does not run. A halted processor takes a pending interrupt and goes on after
  // the HLT; with none it idles: cycles() moves to untilCycles and run() returns Halted.
  StopReason run(std::uint64_t untilCycles);
  // One instruction, as run() does it (a pending interrupt is taken first), with no cycle limit:
  // a repeated string instruction runs to its end unless an interrupt comes between elements.
  // A halted processor with no interrupt to take returns Halted at once, its cycles unchanged.
  StopReason step();
  // Asked by a service: run() returns Requested after the current instruction.
  void requestStop() {
    stopRequested_ = true;
    lookBeforeNext();
  }
  const Fault& fault() const { return fault_; }
  bool halted() const { return halted_; }

  // The interrupt controller's INTR line. While it is high and IF is set, the processor takes an
  // interrupt between instructions (not in the one-instruction shadow after STI, or after a MOV
  // or POP to SS, nor between a prefix and its instruction), asking the bus for its vector.
  void raiseInterruptLine(bool high) {
    interruptLine_ = high;
    if (high) lookBeforeNext();
  }
  // The INT sequence for `vector`, now, as a software INT does it (FLAGS, CS and IP pushed; IF
  // and TF cleared; CS:IP from the vector table). Wakes a halted processor.
  void interrupt(std::uint8_t vector);

 private:
  class Executor;
  friend class Executor;

  // Until cycles() reaches lookAt_, run() goes from instruction to instruction without looking at
  // the interrupt line, the shadow, TF or the cycle limit; whatever may change that answer
  // (the line raised, FLAGS loaded, a shadow, a stop asked for) sets it to 0.
  void lookBeforeNext() { lookAt_ = 0; }

  Bus& bus_;
  Bus::PageMap& pages_;
  std::uint64_t lookAt_ = 0;
  Registers regs_{};
  std::uint64_t cycles_ = 0;
  Fault fault_{};
  bool halted_ = false;
  bool stopRequested_ = false;
  bool interruptLine_ = false;
  // No interrupt before the next instruction (after STI, MOV or POP to SS).
  bool shadow_ = false;
  // A repeated string instruction stopped between elements, to go on at its first prefix; an
  // interrupt taken now returns to its last prefix instead, as the 8086 does.
  bool stringSuspended_ = false;
  std::uint16_t stringCs_ = 0;
  std::uint16_t stringFirstPrefixIp_ = 0;
  std::uint16_t stringLastPrefixIp_ = 0;
};

}  // namespace pc::cpu
