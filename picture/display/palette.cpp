#include "picture/display/palette.h"

#include <array>
#include <cstring>

#include "picture/display/ports.h"
#include "picture/records/video_bios_numbers.h"
#include "picture/records/viewer_records.h"

namespace picture {

using machine_services::MachineServices;
using machine_services::PortWrite;
using machine_services::Regs;

namespace {

constexpr std::uint16_t kFadeSteps = 256;
// A vertical retrace lasts a few scan lines, well under a hundred reads of the status port. A
// port that reads as in retrace for this many reads is not a retrace indicator (on a machine
// whose only card is monochrome nothing answers at 3DAh, and the bus reads FFh), and the wait
// gives up rather than poll it for ever with interrupts off.
constexpr std::uint16_t kLongestRetracePolls = 4096;

std::uint8_t dacValue(std::uint8_t component) { return static_cast<std::uint8_t>(component >> 2); }

const std::uint8_t* paletteSource(const Viewer& viewer) {
  return viewer.state.fade != 0 ? viewer.workingPalette : viewer.header.palette;
}

constexpr std::size_t kDacWritesPerEntry = 4;  // the index, then red, green and blue

// One load of the colour table: entries 0 to entries-1 from `colours`, one OUT after another.
void loadDac(MachineServices& machine, const std::uint8_t* colours, std::uint16_t entries) {
  waitRetraceEnd(machine);
  std::array<PortWrite, 1 + kDacWritesPerEntry * 256> writes;
  std::size_t n = 0;
  writes[n++] = {.port = ports::kDacMask, .value = 0xFF};
  for (std::uint16_t i = 0; i < entries; ++i) {
    const std::uint8_t* entry = colours + i * kPaletteEntryBytes;
    writes[n++] = {.port = ports::kDacWriteIndex, .value = static_cast<std::uint8_t>(i)};
    writes[n++] = {.port = ports::kDacData, .value = dacValue(entry[0])};
    writes[n++] = {.port = ports::kDacData, .value = dacValue(entry[1])};
    writes[n++] = {.port = ports::kDacData, .value = dacValue(entry[2])};
  }
  machine.portOutSequence(std::span(writes.data(), n));
}

// workingPalette := palette less `amount`, never below 0.
void dimPalette(Viewer& viewer, int amount) {
  for (std::uint16_t b = 0; b < kPaletteBytes; ++b) {
    const int value = viewer.header.palette[b] - amount;
    viewer.workingPalette[b] = static_cast<std::uint8_t>(value < 0 ? 0 : value);
  }
}

std::uint8_t egaBits(std::uint8_t component, std::uint8_t lowBit, std::uint8_t highBit) {
  if (component >= 188) return static_cast<std::uint8_t>(lowBit | highBit);
  if (component >= 120) return highBit;
  if (component >= 52) return lowBit;
  return 0;
}

}  // namespace

void waitRetraceEnd(MachineServices& machine) {
  machine.disableInterrupts();
  const std::uint16_t status =
      (machine.portIn8(ports::kMiscRead) & ports::misc_output::kColourPorts) != 0 ? ports::kStatusColour
                                                                          : ports::kStatusMono;
  for (std::uint16_t polls = 0;
       polls < kLongestRetracePolls && (machine.portIn8(status) & ports::input_status::kVerticalRetrace) != 0;
       ++polls) {
  }
  machine.enableInterrupts();
}

void loadDac256(MachineServices& machine, Viewer& viewer) {
  loadDac(machine, paletteSource(viewer), 256);
}

std::uint8_t egaPaletteValue(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint8_t>(egaBits(red, 0x20, 0x04) | egaBits(green, 0x10, 0x02) |
                                   egaBits(blue, 0x08, 0x01));
}

void loadPalette16(MachineServices& machine, Viewer& viewer) {
  if (viewer.state.adapter == AdapterKind::Vga) {
    const std::uint8_t* colours = paletteSource(viewer);
    for (std::uint16_t i = 0; i < 16; ++i) {
      const std::uint8_t* entry = colours + i * kPaletteEntryBytes;
      Regs r;
      r.ax = video_bios::kSetDacRegister;
      r.bx = i;
      r.dx = static_cast<std::uint16_t>(dacValue(entry[0]) << 8);
      r.cx = static_cast<std::uint16_t>((dacValue(entry[1]) << 8) | dacValue(entry[2]));
      machine.biosVideo(r);
    }
    for (std::uint16_t i = 0; i < 16; ++i) {
      Regs r;
      r.ax = video_bios::kSetPaletteRegister;
      r.bx = static_cast<std::uint16_t>((i << 8) | i);
      machine.biosVideo(r);
    }
    return;
  }
  for (std::uint16_t i = 0; i < 16; ++i) {
    const std::uint8_t* entry = viewer.header.palette + i * kPaletteEntryBytes;
    Regs r;
    r.ax = video_bios::kSetPaletteRegister;
    r.bx = static_cast<std::uint16_t>((egaPaletteValue(entry[0], entry[1], entry[2]) << 8) | i);
    machine.biosVideo(r);
  }
}

std::uint16_t fadeEntries(std::int16_t bitsPerPixel) {
  // The palette has 256 entries; depths beyond 8 bits load no more than those.
  if (bitsPerPixel <= 0) return 1;
  if (bitsPerPixel >= 8) return 256;
  return static_cast<std::uint16_t>(1u << bitsPerPixel);
}

void fadeIn(MachineServices& machine, Viewer& viewer) {
  const std::uint16_t entries = fadeEntries(viewer.header.bitsPerPixel);
  for (std::uint16_t k = 0; k < kFadeSteps; ++k) {
    if (k > 0) dimPalette(viewer, 255 - k);
    loadDac(machine, viewer.workingPalette, entries);
  }
}

void fadeOut(MachineServices& machine, Viewer& viewer) {
  std::memcpy(viewer.workingPalette, viewer.header.palette, kPaletteBytes);
  const std::uint16_t entries = fadeEntries(viewer.header.bitsPerPixel);
  for (std::uint16_t k = 0; k < kFadeSteps; ++k) {
    loadDac(machine, viewer.workingPalette, entries);
    dimPalette(viewer, k + 1);
  }
}

}  // namespace picture
