#pragma once
// The video BIOS of an adapter: the ROM it occupies at C0000h (the colour and monochrome cards
// have none: the motherboard BIOS serves them), its interrupt 10h services and the VESA window
// function that programs may call directly.
#include <cstdint>
#include <span>

#include "machine_services/machine_services.h"

namespace pc {

class VideoBios {
 public:
  virtual ~VideoBios() = default;
  // Fills the 32 KB at C0000h: the adapter's option ROM, or the floating bus where it has none.
  virtual void buildRom(std::span<std::uint8_t> rom) const = 0;
  // What the BIOS does at power-on: the text mode the DOS prompt runs in.
  virtual void powerOn() = 0;
  // Interrupt 10h. Returns the call's cost in emulated nanoseconds.
  virtual std::uint64_t call(machine_services::Regs& r) = 0;
  // The BIOS mode number last set.
  virtual std::uint16_t currentMode() const = 0;
  // A far call to `function`; only the ROM's own window function does anything.
  virtual std::uint64_t windowCall(machine_services::FarPtr function, machine_services::Regs& r) = 0;
};

}  // namespace pc
