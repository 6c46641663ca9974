#pragma once
// The motherboard BIOS's video service for the monochrome display adapter and the Hercules card
// (which it knows only as a monochrome adapter): mode 07h, 80 by 25 monochrome text, and the
// current mode. With the monochrome display in the equipment word every mode set gives mode 07h,
// as the PC BIOS does. No ROM at C0000h and none of the EGA/VGA services.
#include "pc/adapters/monochrome.h"
#include "pc/adapters/video_bios.h"
#include "pc/adapters/video_bios_numbers.h"
#include "pc/board/address_space.h"

namespace pc {

class MonochromeBios : public VideoBios {
 public:
  MonochromeBios(Monochrome& card, AddressSpace& memory);

  void buildRom(std::span<std::uint8_t> rom) const override;
  void powerOn() override;
  std::uint64_t call(machine_services::Regs& r) override;
  std::uint16_t currentMode() const override { return video_modes::kMonoText; }
  std::uint64_t windowCall(machine_services::FarPtr function, machine_services::Regs& r) override;


 private:
  void setTextMode();

  Monochrome& card_;
  AddressSpace& memory_;
};

}  // namespace pc
