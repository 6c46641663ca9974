#pragma once
// The motherboard BIOS's video service for the colour graphics adapter: modes 03h (80 by 25
// colour text) and 06h (640 by 200, two colours), and the current mode. It has no ROM of its
// own at C0000h and none of the EGA/VGA services: the functionality call (1B00h) leaves AL as it
// was.
#include <array>

#include "pc/adapters/cga.h"
#include "pc/adapters/video_bios.h"
#include "pc/board/address_space.h"

namespace pc {

class CgaBios : public VideoBios {
 public:
  CgaBios(Cga& cga, AddressSpace& memory);

  void buildRom(std::span<std::uint8_t> rom) const override;
  void powerOn() override;
  std::uint64_t call(machine_services::Regs& r) override;
  std::uint16_t currentMode() const override { return currentMode_; }
  std::uint64_t windowCall(machine_services::FarPtr function, machine_services::Regs& r) override;

 private:
  bool setMode(std::uint8_t number);

  Cga& cga_;
  AddressSpace& memory_;
  std::uint16_t currentMode_ = 0x03;
};

}  // namespace pc
