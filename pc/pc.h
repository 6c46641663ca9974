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

#include "picture/machine_services.h"

namespace pc {

enum class MachineKind {
  Vga,             // a VGA without a VESA BIOS
  Vesa,            // a VGA with a VESA BIOS listing mode 101h, 64 KB granularity (the default)
  VesaGran4k,      // the same with a 4 KB window granularity
  VesaNoWindowFn,  // the same, its mode information without a window function pointer
};
std::optional<MachineKind> parseMachineKind(std::string_view name);  // "vga", "vesa", ...
std::string_view machineKindName(MachineKind kind);

enum class ClockMode {
  RealTime,  // emulated time held to the wall clock
  Fast,      // emulated time as fast as the host allows, the same tick counts
};

struct Config {
  MachineKind kind = MachineKind::Vesa;
  ClockMode clock = ClockMode::RealTime;
};

// An RGB picture of the emulated screen at the mode's own resolution, 0xRRGGBB per pixel.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

struct LoadResult {
  bool ok = false;
  std::string error;  // why the file cannot be loaded, for standard error
};

class Pc : public picture::MachineServices {
 public:
  explicit Pc(const Config& config);
  ~Pc() override;

  // The loader: checks the MZ header, builds the program segment prefix with the command tail
  // (arguments joined by single blanks, at most 126 characters, CR after them) and places the load
  // image after it.
  LoadResult load(std::span<const std::uint8_t> exeFile, std::span<const std::string> arguments);
  std::uint16_t pspSegment() const;
  std::uint16_t imageSegment() const;  // pspSegment + 10h: the program's code segment

  // Native code at an address: when an interrupt vector points at `where`, `code` runs.
  void bindNative(picture::FarPtr where, std::function<void()> code);

  // Keyboard: keys from the presenter go into the BIOS buffer. After `closeKeys` a key wait with
  // an empty buffer gives Escape (code 1Bh, scan 01h) instead of waiting for ever.
  void pushKey(std::uint8_t code, std::uint8_t scan);
  void closeKeys();
  std::size_t keysBuffered() const;

  // What the program wrote with the DOS display-string service goes here (standard output by
  // default).
  void setOutput(std::function<void(std::string_view)> sink);
  std::optional<int> exitCode() const;

  // Scan-out of the current display state, and a count that changes whenever it may have.
  Frame scanOut() const;
  std::uint64_t displayVersion() const;
  // Called when the program reaches its wait (for snapshots and the first frame).
  void setWaitHook(std::function<void()> hook);

  // Emulated time in microseconds, and ticks delivered so far.
  std::uint64_t emulatedMicros() const;
  std::uint64_t ticksDelivered() const;

  // Read access for tests.
  std::uint8_t peek(std::uint32_t linear) const;
  const std::uint8_t* videoMemory() const;  // the adapter's memory (planes interleaved as stored)
  std::size_t videoMemorySize() const;

  // MachineServices
  void biosVideo(picture::Regs& r) override;
  void vesaWindowCall(picture::FarPtr function, picture::Regs& r) override;
  picture::KeyStroke biosKeyboard(std::uint8_t ah) override;
  std::uint32_t biosTicks() override;
  void dosPrint(std::string_view text) override;
  void dosExit(std::uint8_t code) override;
  std::uint16_t dosProgramPrefix() override;
  picture::FarPtr dosGetVector(std::uint8_t vector) override;
  void dosSetVector(std::uint8_t vector, picture::FarPtr handler) override;
  std::uint8_t portIn8(std::uint16_t port) override;
  std::uint16_t portIn16(std::uint16_t port) override;
  void portOut8(std::uint16_t port, std::uint8_t value) override;
  void portOut16(std::uint16_t port, std::uint16_t value) override;
  void ioDelay() override;
  std::uint8_t readByte(std::uint16_t segment, std::uint16_t offset) override;
  std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) override;
  void writeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) override;
  void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) override;
  void copyBlock(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
                 std::uint16_t srcOffset, std::uint16_t count) override;
  void fillWords(std::uint16_t segment, std::uint16_t offset, std::uint16_t word,
                 std::uint16_t count) override;
  void disableInterrupts() override;
  void enableInterrupts() override;

  struct Impl;
  Impl& impl() { return *impl_; }  // the devices, for tests

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace pc
