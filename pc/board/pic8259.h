#pragma once
// The 8259 interrupt controller of the PC (ports 20h and 21h), as the BIOS leaves it: interrupt
// requests 0 to 7 on vectors 08h to 0Fh, in fixed priority (0 highest), ended by a non-specific or
// specific end-of-interrupt command. A program may run the initialisation sequence again (ICW1 to
// ICW4) to move the vectors; the cascade and the special modes of the AT's second controller are
// not modelled (a single controller answers).
#include <cstdint>
#include <functional>

#include "pc/board/port_bus.h"

namespace pc {

inline constexpr std::uint16_t kPicCommandPort = 0x20;
inline constexpr std::uint16_t kPicDataPort = 0x21;
inline constexpr std::uint8_t kPicEndOfInterrupt = 0x20;  // OCW2: the non-specific EOI
inline constexpr std::uint8_t kTimerRequest = 0;
inline constexpr std::uint8_t kKeyboardRequest = 1;

class Pic8259 : public PortDevice {
 public:
  static constexpr std::uint8_t kBiosVectorBase = 0x08;
  // The BIOS leaves the timer and the keyboard unmasked.
  static constexpr std::uint8_t kBiosMask = 0xFC;

  void attach(PortBus& bus);
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  // A rising edge on request line `irq`: latched until the processor takes it.
  void request(std::uint8_t irq);
  // Whether the processor's interrupt line is up: an unmasked request of higher priority than
  // every interrupt in service.
  bool interruptRequested() const;
  // The processor takes the interrupt: the vector of the highest-priority request, now in service.
  std::uint8_t acknowledge();
  // Called whenever the interrupt line may have changed.
  void onLineChange(std::function<void(bool)> listener) { listener_ = std::move(listener); }

 private:
  int highestRequest() const;  // -1: none
  int highestInService() const;
  void lineMayHaveChanged();

  std::uint8_t requests_ = 0;   // IRR
  std::uint8_t inService_ = 0;  // ISR
  std::uint8_t mask_ = kBiosMask;
  std::uint8_t vectorBase_ = kBiosVectorBase;
  bool readInService_ = false;  // OCW3: port 20h reads the ISR, else the IRR
  int initialisationStep_ = 0;  // 0: not initialising; 2 to 4: the ICW expected next
  bool expectsIcw3_ = false;
  bool expectsIcw4_ = false;
  std::function<void(bool)> listener_;
};

}  // namespace pc
