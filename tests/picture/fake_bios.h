#pragma once
// BIOS answers for the scripted machine: the adapters the start-up sequence can meet.
#include "recording_machine.h"

namespace picture_test {

// A VGA: the functionality call answers, the current mode is 3, no VESA BIOS.
void vgaBios(RecordingMachine& machine);
// A VGA with a VESA BIOS whose mode list holds 0101h, with 64 KB windows.
void vesaBios(RecordingMachine& machine);
// A CGA: no functionality call, no memory at A000h, mode 3.
void cgaBios(RecordingMachine& machine);
// A monochrome card without Hercules status: mode 7, no memory at A000h.
void monochromeBios(RecordingMachine& machine);

}  // namespace picture_test
