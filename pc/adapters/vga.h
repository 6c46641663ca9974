#pragma once
// The VGA: sequencer, graphics controller, attribute controller, CRTC, DAC, miscellaneous output
// and input status registers, and 512 KB of video memory in four planes. Memory is decoded by the
// registers as the hardware does (planar with the write pipeline, chain-4, odd/even text), plus
// the packed 8-bit banked window of the VESA mode. Callers serialise access (the machine holds
// its processor lock around every use).
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/adapters/ports.h"
#include "pc/board/display_adapter.h"
#include "pc/board/emulated_clock.h"

namespace pc {

// How scan-out reads video memory; the BIOS sets it with the mode.
enum class ScanFormat { Text, Planar16, Chain256, Packed256 };

struct ScanGeometry {
  ScanFormat format = ScanFormat::Text;
  int width = 720;   // pixels
  int height = 400;  // scan lines
  int columns = 80;  // text: character cells per row; graphics: unused
  int rows = 25;
  int cellWidth = 9;
  int cellHeight = 16;
  int pitch = 160;  // bytes per row in the CPU's view (text: per character row)
  bool interlaced = false;  // CGA layout: odd scan lines from 2000h on
};

struct VgaRegisters {
  std::uint8_t misc = 0x67;
  std::uint8_t featureControl = 0;
  std::uint8_t seqIndex = 0;
  std::array<std::uint8_t, 5> seq{};
  std::uint8_t gcIndex = 0;
  std::array<std::uint8_t, 9> gc{};
  std::uint8_t crtcIndex = 0;
  std::array<std::uint8_t, 25> crtc{};
  std::uint8_t attrIndex = 0;  // bits 0-4 index, bit 5 palette address source (screen on)
  bool attrExpectsData = false;
  std::array<std::uint8_t, 21> attr{};
  std::uint8_t dacMask = 0xFF;
  std::uint8_t dacWriteIndex = 0;
  std::uint8_t dacReadIndex = 0;
  int dacWriteStep = 0;
  int dacReadStep = 0;
  std::array<std::uint8_t, 3> dacLatch{};
  std::uint8_t dacState = 0;  // 00h after a write-index write, 03h after a read-index write
};

// The register values a BIOS mode set loads.
struct VgaModeRegisters {
  std::uint8_t misc;
  std::array<std::uint8_t, 5> seq;
  std::array<std::uint8_t, 25> crtc;
  std::array<std::uint8_t, 9> gc;
  std::array<std::uint8_t, 21> attr;
};

using DacEntry = std::array<std::uint8_t, 3>;

// The register files whose indexes a chipset may extend.
enum class RegisterFile { Sequencer, Graphics, Attribute, Crtc };

class Vga : public DisplayAdapter {
 public:
  static constexpr std::size_t kMemoryBytes = 512 * 1024;
  static constexpr std::size_t kPlaneBytes = kMemoryBytes / 4;

  explicit Vga(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint8_t readMemory(std::uint32_t linear) override;
  void writeMemory(std::uint32_t linear, std::uint8_t value) override;
  void writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source, std::size_t count) override;

  std::unique_ptr<Snapshot> capture() const override;
  bool showsText() const override { return geometry_.format == ScanFormat::Text; }
  const std::uint8_t* memory() const override { return vram_.data(); }
  std::size_t memorySize() const override { return vram_.size(); }

  // What the video BIOS uses.
  void loadModeRegisters(const VgaModeRegisters& mode);
  void setGeometry(const ScanGeometry& geometry);
  const ScanGeometry& geometry() const { return geometry_; }
  void clearMemory(bool text);
  void setDac(std::uint8_t index, DacEntry rgb);
  DacEntry dac(std::uint8_t index) const { return dac_[index]; }
  // Whether writing `value` to the DAC data port now would darken the component it goes to.
  bool dacWriteDims(std::uint8_t value) const override {
    return (value & 0x3F) < dac_[regs_.dacWriteIndex][static_cast<std::size_t>(regs_.dacWriteStep)];
  }
  void setAttribute(std::uint8_t index, std::uint8_t value);
  std::uint8_t attribute(std::uint8_t index) const { return regs_.attr[index]; }
  // The packed 8-bit window of the 640 by 480 256-colour modes: 64 KB at A0000h, through a read
  // and a write bank. The VESA BIOS positions it in units of `granularity` bytes; a chipset moves
  // the banks from its own registers.
  void enablePackedWindow(std::uint32_t granularity);
  void disablePackedWindow();
  bool setWindowPosition(std::uint16_t position);  // false when beyond video memory
  std::uint16_t windowPosition() const { return windowPosition_; }

  // What a chipset adds for its video BIOS: its signature in the ROM, the BIOS number of its
  // 640 by 480 256-colour mode (0: none), and the state its extensions take at a mode set.
  virtual void signRom(std::span<std::uint8_t> rom) const;
  virtual std::uint8_t extendedMode() const { return 0; }
  virtual void modeSet(bool extended);

  const VgaRegisters& registers() const { return regs_; }
  bool colourAddressing() const { return (regs_.misc & ports::misc_output::kColourPorts) != 0; }
  // Vertical retrace and display-disable as input status 1 shows them at this emulated time.
  std::uint8_t inputStatus1(std::uint64_t nanos) const;
  std::uint64_t framePeriod() const override;

 protected:
  // A chipset's registers beyond the VGA's indexes. Each answers false when the chip has no such
  // register; the core then answers as a plain VGA does: 00h, and a write that keeps nothing.
  virtual bool readExtension(RegisterFile file, std::uint8_t index, std::uint8_t& value);
  virtual bool writeExtension(RegisterFile file, std::uint8_t index, std::uint8_t value);
  // Where the packed window's reads and writes land in video memory, as byte offsets; they wrap
  // at the end of video memory as the address lines do.
  void setBanks(std::uint32_t readBase, std::uint32_t writeBase);

 private:
  struct Timing {
    int totalLines;
    int visibleLines;
    int syncStart;
    std::uint64_t lineNanos;
  };
  Timing timing() const;

  std::uint8_t readPlanar(std::uint32_t planeOffset);
  void writePlanar(std::uint32_t planeOffset, std::uint8_t value);
  // The CPU addresses the current memory map decodes.
  struct Window {
    std::uint32_t first;
    std::uint32_t size;
  };
  Window window() const;
  // Where a CPU address lands: false when the current memory map does not decode it.
  bool windowOffset(std::uint32_t linear, std::uint32_t& offset) const;

  template <std::size_t N>
  std::uint8_t readIndexed(RegisterFile file, const std::array<std::uint8_t, N>& registers,
                           std::uint8_t index);
  void writeCrtc(bool decoded, std::uint8_t value);
  std::uint8_t readAttributeData();
  void writeAttributePort(std::uint8_t value);
  void writeDacData(std::uint8_t value);
  std::uint8_t readDacData();

  const EmulatedClock& clock_;
  VgaRegisters regs_;
  std::array<DacEntry, 256> dac_{};
  std::array<std::uint8_t, 4> latch_{};
  std::vector<std::uint8_t> vram_;  // planes interleaved: byte (offset * 4 + plane)
  ScanGeometry geometry_;
  bool packed_ = false;
  std::uint32_t granularity_ = 0x10000;
  std::uint16_t windowPosition_ = 0;
  std::uint32_t readBase_ = 0;
  std::uint32_t writeBase_ = 0;
};

}  // namespace pc
