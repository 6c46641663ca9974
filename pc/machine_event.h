#pragma once
// One entry of the machine's trace (Pc::setTrace): a BIOS or DOS service called, or a port
// written, by the program. The native viewer's service calls and the program's own code (its
// INT instructions, its far call to the VESA window function, its OUT instructions) give the same
// entries, so the traces of the two can be compared.
//
//   kind        what          registers in `in` (the service's inputs; every other field 0)
//   Video       INT 10h       ax, bx, cx, dx, es, di as the call passed them
//   VesaWindow  window call   bx, dx
//   Keyboard    INT 16h       ax = AH << 8 (a key wait is one entry, however long it waits)
//   TimeOfDay   INT 1Ah       ax = AH << 8, and cx, dx for AH 01h
//   Dos         INT 21h/20h   ax = AH << 8, | AL for 25h, 35h and 4Ch; dx = DL for 02h;
//                             ds:dx for 25h; `text` for 09h (without its '$'); INT 20h as AH 00h
//   PortWrite   OUT           `port` and `value`, one entry per byte (a word is low, then high)
//
// The machine's own code (the BIOS's handlers in its ROM, the timer tick's end of interrupt)
// writes ports that are not reported.
#include <cstdint>
#include <string>

#include "machine_services/machine_services.h"

namespace pc {

struct MachineEvent {
  enum class Kind { Video, VesaWindow, Keyboard, TimeOfDay, Dos, PortWrite };
  Kind kind = Kind::PortWrite;
  machine_services::Regs in{};
  std::uint16_t ds = 0;
  std::string text{};
  std::uint16_t port = 0;
  std::uint8_t value = 0;
  bool operator==(const MachineEvent&) const = default;
};

}  // namespace pc
