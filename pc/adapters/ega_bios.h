#pragma once
// The EGA's own BIOS: its option ROM at C0000h, mode 03h (80 by 25 colour text, 8 by 14 cells)
// and mode 10h (640 by 350, 16 colours, four planes), the current mode, and the palette register
// service (1000h, 1001h). It has neither the VGA's functionality call (1B00h) nor its display
// combination call (1A00h) nor a VESA extension: those leave the registers as they were.
#include <array>

#include "pc/adapters/ega.h"
#include "pc/adapters/video_bios.h"
#include "pc/board/address_space.h"

namespace pc {

class EgaBios : public VideoBios {
 public:
  EgaBios(Ega& ega, AddressSpace& memory);

  void buildRom(std::span<std::uint8_t> rom) const override;
  void powerOn() override;
  std::uint64_t call(machine_services::Regs& r) override;
  std::uint16_t currentMode() const override { return currentMode_; }
  std::uint64_t windowCall(machine_services::FarPtr function, machine_services::Regs& r) override;

 private:
  bool setMode(std::uint8_t number, bool clear);

  Ega& ega_;
  AddressSpace& memory_;
  std::uint16_t currentMode_ = 0x03;
};

}  // namespace pc
