#pragma once
// The BIOS teletype output (interrupt 10h function 0Eh) on the active text page, as DOS uses it
// for the display-string service: characters at the cursor, carriage return, line feed with
// scrolling, backspace and bell, the cursor kept in the BIOS data area and the CRTC. Works for
// every adapter through the BIOS data area; graphics modes are left alone.
#include <string_view>

#include "pc/board/address_space.h"
#include "pc/board/port_bus.h"

namespace pc {

void teletypeWrite(AddressSpace& memory, PortBus& bus, std::string_view text);

}  // namespace pc
