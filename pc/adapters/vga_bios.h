#pragma once
// The BIOS of the VGA, optionally with the VESA extension (version 1.2, one mode), and the
// 640 by 480 256-colour mode of the adapter's chipset when it has one.
#include <cstdint>

#include "pc/adapters/vga.h"
#include "pc/adapters/vga_modes.h"
#include "pc/adapters/video_bios.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/address_space.h"

namespace pc {

struct VesaOptions {
  bool present = true;
  std::uint16_t granularityKb = 64;
  bool windowFunction = true;  // the mode information names the ROM's window function
  std::uint16_t listedMode = video_modes::kVesa640x480x256;  // the one VESA mode of the mode list (0100h or 0101h)
};

// Where things lie in the video ROM (offsets in its segment, segments::kVideoRom).
namespace video_rom {
inline constexpr std::uint16_t kOemString = 0x0100;
inline constexpr std::uint16_t kModeList = 0x0200;
inline constexpr std::uint16_t kWindowFunction = 0x0220;
inline constexpr std::uint16_t kStaticFunctionality = 0x0240;
}  // namespace video_rom

class VgaBios : public VideoBios {
 public:
  VgaBios(Vga& vga, AddressSpace& memory, VesaOptions vesa);

  void buildRom(std::span<std::uint8_t> rom) const override;
  void powerOn() override;
  std::uint64_t call(machine_services::Regs& r) override;
  std::uint64_t windowCall(machine_services::FarPtr function, machine_services::Regs& r) override;

  std::uint16_t currentMode() const override { return currentMode_; }

 private:
  bool isChipsetMode(std::uint16_t number) const;
  // The mode with this number, or nullptr when this BIOS has none.
  const BiosMode* findMode(std::uint16_t number) const;
  // False when this BIOS has no such mode (nothing changes then).
  bool setMode(std::uint16_t number, bool clear);
  void writeBiosDataArea(std::uint16_t number);
  void stateInformation(machine_services::Regs& r);
  void vesa(machine_services::Regs& r);
  void vesaControllerInformation(machine_services::Regs& r);
  void vesaModeInformation(machine_services::Regs& r);
  void vesaWindow(machine_services::Regs& r);
  void fill(std::uint16_t segment, std::uint16_t offset, std::uint16_t count, std::uint8_t value);
  void putWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

  Vga& vga_;
  AddressSpace& memory_;
  VesaOptions vesa_;
  std::uint16_t currentMode_ = video_modes::kColourText;
};

}  // namespace pc
