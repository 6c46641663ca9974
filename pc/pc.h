#pragma once
// The emulated IBM PC the picture programs run on: 1 MB of real-mode memory with the display
// windows and the video BIOS ROM, a port bus of devices, the display adapter, BIOS and DOS
// services, the timer tick and the keyboard buffer, all under one emulated clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine_services/machine_services.h"
#include "pc/board/emulated_clock.h"
#include "pc/board/frame.h"
#include "pc/machine_event.h"

namespace pc {

struct TextScreen;
class CodeRun;
class DisplayAdapter;
class IdleHost;
class PortBus;

enum class MachineKind {
  Vga,             // a VGA without a VESA BIOS
  Vesa,            // a VGA with a VESA BIOS listing mode 101h, 64 KB granularity (the default)
  VesaGran4k,      // the same with a 4 KB window granularity
  VesaNoWindowFn,  // the same, its mode information without a window function pointer
  VesaNo101,       // a VGA with a VESA BIOS whose mode list lacks 101h (it lists 100h)
  Paradise,        // super-VGA chipsets without a VESA BIOS, each with its 640x480x256 mode
  Ati,
  Trident,         // the 8900C
  Trident8800,     // the 8800CS: its version stops the super-VGA probes at plain VGA
  Tseng,           // the ET4000
  Oak,             // the OTI-067
  Cga,             // a colour graphics adapter
  Ega,             // an enhanced graphics adapter with 256 KB
  Hercules,        // a Hercules graphics card
  Mda,             // a monochrome display adapter, text only
};
std::optional<MachineKind> parseMachineKind(std::string_view name);  // "vga", "vesa", ...
std::string_view machineKindName(MachineKind kind);
std::string machineKindNames();  // every name, in the table's order, separated by ", "

struct Config {
  MachineKind kind = MachineKind::Vesa;
  ClockMode clock = ClockMode::RealTime;
  // A host without threads for the machine (pc/board/idle_host.h); none: its own timer thread.
  IdleHost* host = nullptr;
};

struct LoadResult {
  bool ok = false;
  std::string error;  // why the file cannot be loaded, for standard error
};

class Pc : public machine_services::MachineServices {
 public:
  explicit Pc(const Config& config);
  ~Pc() override;

  // The loader: checks the MZ header against the file, builds the program segment prefix with the
  // command tail (a blank before each argument, as DOS passes what follows the program name; at
  // most 126 characters, CR after them), places the load image after it and applies its
  // relocations. A refused file leaves memory as it was and says why in LoadResult::error.
  LoadResult load(std::span<const std::uint8_t> exeFile, std::span<const std::string> arguments);
  // The same for a file of that name, as DOS tells programs apart: one with the MZ signature is
  // an MZ program whatever its name; another whose name ends in .COM (in any case) is a .COM
  // program of at most 65,280 bytes, loaded at PSP:0100h with SP = FFFEh and a zero word there,
  // so that its RET reaches the INT 20h at PSP:0000h.
  LoadResult load(std::span<const std::uint8_t> file, std::span<const std::string> arguments,
                  std::string_view fileName);
  // The program's code segment: past its program segment prefix (whose segment DOS's function
  // 62h gives).
  std::uint16_t imageSegment() const;

  // Runs the loaded program's own x86 code on the calling thread until it ends (DOS's exit, or
  // INT 20h), the machine is switched off, or the processor meets an instruction it does not run
  // (the fault names the opcode and its CS:IP; kFaultExitCode is the run's exit code then; with
  // no program loaded nothing runs, and the fault says so). It starts at the program's entry
  // point with SS:SP from its header, DS = ES = DX = the prefix, AX = 0000h (DOS's word that both
  // command-line drives are valid) and interrupts enabled. The BIOS and DOS are the ROM's
  // handlers (pc/system_rom.h); the timer interrupts through the 8259 on INT 08h; keys raise the keyboard's interrupt. Native code
  // bound with bindNative is not run; neither is the timer thread the native services use.
  struct ProgramEnd {
    enum class Why { Exited, PoweredOff, Fault };
    Why why = Why::Exited;
    int exitCode = 0;
    std::string fault{};  // "the processor stopped at CS:IP: opcode XX [YY]"
  };
  static constexpr int kFaultExitCode = 127;
  ProgramEnd runProgram();
  // The processor's cycles so far (its 8086 timings), for tests of a run's determinism.
  std::uint64_t cycles() const;

  // Reports every BIOS and DOS service the program calls and every port it writes, in order, on
  // the program's thread (pc/machine_event.h says what each entry holds). Set it before the
  // program runs.
  void setTrace(std::function<void(const MachineEvent&)> trace);

  // Native code at an address: when the user tick vector (1Ch) points at `where`, `code` runs on
  // every timer tick, on the machine's timer thread, never while interrupts are disabled and never
  // two at once. Services it calls work as from the program (they do not wait for the lock).
  void bindNative(machine_services::FarPtr where, std::function<void()> code);

  // Keyboard: keys from the presenter go into the BIOS buffer. After `closeKeys` a key wait with
  // an empty buffer gives Escape (code 1Bh, scan 01h) instead of waiting for ever.
  void pushKey(std::uint8_t code, std::uint8_t scan);
  void closeKeys();

  // Switches the machine off: the program's thread leaves the service it is in (or its next one)
  // by the exception pc::PoweredOff (processor.h), whatever it was doing, a key wait included.
  // Callable from any thread.
  void powerOff();
  // Whether the BIOS has a text mode set (00h to 03h or 07h).
  bool showsText() const;

  // What the program wrote with the DOS display-string service goes here (standard output by
  // default); it is also written on the text screen, as DOS does.
  void setOutput(std::function<void(std::string_view)> sink);
  std::optional<int> exitCode() const;

  // Scan-out of the current display state, and a count that changes whenever it may have (video
  // memory, the DAC, the palette registers, the mode). Both are safe to call from another thread
  // while the program runs: scan-out copies the display state under the machine's lock and
  // converts it outside.
  Frame scanOut() const;
  // The text screen's cells when a text mode is shown (nothing in graphics modes).
  std::optional<TextScreen> scanOutText() const;
  std::uint64_t displayVersion() const;
  // How long the emulated monitor takes for one frame in the current mode.
  std::uint64_t framePeriodNanos() const;
  // Called once per run, on the program's thread and outside the machine's lock (in a code run,
  // inside the slice: the machine's calls made from the hook do not wait for the lock), when the
  // program reaches its wait, the moment its picture is at its fullest: at the first key wait
  // (interrupt 16h AH 00h), when it installs native code on the user tick vector (the timed wait;
  // in a code run, any handler outside the ROM, set by DOS's 25h or written into the vector
  // table), and for a
  // program that does not wait, just before the first DAC write that dims a colour after it drew
  // into a graphics mode (a fade-out), or just before it sets a mode to leave graphics or writes
  // the port that leaves the Hercules graphics, or at its exit if none of these came first.
  void setWaitHook(std::function<void()> hook);

  // Emulated time in microseconds, and timer ticks delivered so far. In real time the timer runs
  // with the wall clock; in fast mode emulated time moves only with the program's work, except
  // that idle time is skipped to the next tick while native code waits on the user tick vector.
  std::uint64_t emulatedMicros() const;
  std::uint64_t ticksDelivered() const;  // a code run's: the timer interrupts the processor took

  // Read access for tests. `videoMemory` is the adapter's memory: on the VGA and the EGA four
  // planes interleaved (byte offset * 4 + plane; in chain-4 and the packed 640 by 480 modes simply
  // the linear frame), on the colour, monochrome and Hercules cards their memory as it appears at
  // their window. Read it only while the program is not running.
  std::uint8_t peek(std::uint32_t linear) const;
  const std::uint8_t* videoMemory() const;  // adapter().memorySize() bytes
  // The devices themselves, for tests that look at a card's registers or listen on the bus (the
  // bus only before the program runs).
  const DisplayAdapter& adapter() const;
  PortBus& ports();

  // MachineServices
  void biosVideo(machine_services::Regs& r) override;
  void vesaWindowCall(machine_services::FarPtr function, machine_services::Regs& r) override;
  machine_services::KeyStroke biosKeyboard(std::uint8_t ah) override;
  std::uint32_t biosTicks() override;
  void dosPrint(std::string_view text) override;
  void dosExit(std::uint8_t code) override;
  std::uint16_t dosProgramPrefix() override;
  machine_services::FarPtr dosGetVector(std::uint8_t vector) override;
  void dosSetVector(std::uint8_t vector, machine_services::FarPtr handler) override;
  std::uint8_t portIn8(std::uint16_t port) override;
  std::uint16_t portIn16(std::uint16_t port) override;
  void portOut8(std::uint16_t port, std::uint8_t value) override;
  void portOut16(std::uint16_t port, std::uint16_t value) override;
  void portOutSequence(std::span<const machine_services::PortWrite> writes) override;
  void ioDelay() override;
  std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) override;
  std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) override;
  void writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
  void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) override;
  void readBytes(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into,
                 std::uint16_t count) override;
  void writeBytes(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* from,
                  std::uint16_t count) override;
  void copyBlock(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
                 std::uint16_t srcOffset, std::uint16_t count) override;
  void fillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t word,
                 std::uint16_t count) override;
  void disableInterrupts() override;
  void enableInterrupts() override;
  void waitForInterrupt() override;

 private:
  friend class CodeRun;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
