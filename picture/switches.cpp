/*
 * Holds the viewer's message texts and turns the command tail in the program prefix into settings
 * in ViewerState. The scan skips characters until it meets a slash or a question mark, then takes
 * four characters as one unit and matches them without regard to case. Adapter switches overwrite
 * one another, so the last one wins. The header must have been read beforehand, since the
 * super-VGA switches look at its bits per pixel. Help and version requests print their text and
 * end the program from within the scan.
 */
#include "picture/switches.h"

#include <cstdint>

#include "machine_services/program_prefix.h"
#include "picture/viewer.h"

namespace picture {

using machine_services::MachineServices;

const std::string_view kHelpText =
    "       Command line display overrides:\r\n"
    "       /CGA - CGA card\r\n"
    "       /EGA - EGA card\r\n"
    "       /VGA - VGA and super VGA cards\r\n"
    "       /HER - Hercules monochrome card\r\n"
    "       /PAR - Paradise super VGA 640 by 480 - 512K or better\r\n"
    "       /OAK - Oak Technologies super VGA 640 by 480 - 512K or better\r\n"
    "       /ATI - ATI super VGA 640 by 480 - 512K or better\r\n"
    "       /TRI - Trident 8900 super VGA 640 by 480 - 512K or better\r\n"
    "       /TNG - Tseng Labs 4000 super VGA 640 by 480 - 512K or better\r\n"
    "       /VSA - VESA 640 by 480 - 512K or better\r\n"
    "       /VER - Displays version information\r\n"
    "       /DIS - Disables return to text mode\r\n"
    "       /Wnn - Wait nn seconds (00-99) and then exit\r\n"
    "       /KEY - Allows /Wnn switch to be interrupted by a keypress\r\n"
    "       /FAD - Fade in and out (VGA only)\r\n"
    "$";

const std::string_view kVersionNotice =
    "This is a self executing picture created by ImagoLithoCraft, from Corvenna\r\n"
    "Plateworks, 212 Harrowmere Road, Tessendale, Norland Reach. The version\r\n"
    "number of the software in this picture is 1.5.\r\n"
    "$";

const std::string_view kNoAdapterMessage = "No graphics card available\r\n$";
const std::string_view kUnsuitableAdapterMessage = "Inappropriate video card.\r\n$";

namespace {

using machine_services::kTailLength;
using machine_services::kTailText;
// Also the size of the buffer that identify indexes, so no name in the table may be longer than
// this.
constexpr std::int16_t kSwitchLength = 4;

// The switch names, in the order of the Switch values; each is compared over its own length.
constexpr std::string_view kSwitchNames[] = {"/CGA", "/EGA", "/VGA", "/HER", "/VER",
                                             "/DIS", "/PAR", "/ATI", "/TNG", "/TRI",
                                             "/OAK", "/VSA", "/W",   "/KEY", "/FAD"};

// identify casts a table index straight to this type, so a new switch needs its name and its value
// at the same position, with None kept last, past the final name.
enum class Switch { Cga, Ega, Vga, Her, Ver, Dis, Par, Ati, Tng, Tri, Oak, Vsa, W, Key, Fad, None };

constexpr std::uint8_t upperCase(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') ? static_cast<std::uint8_t>(c - 0x20) : c;
}

bool isDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Matches the four characters from the switch start against the table, name by name.
Switch identify(const std::uint8_t (&text)[kSwitchLength]) {
  int index = 0;
  for (std::string_view name : kSwitchNames) {
    bool same = true;
    // Only the name's own length counts: "/W" matches after two characters and leaves the other
    // two, such as "05", for applyWait.
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = upperCase(text[i]) == upperCase(static_cast<std::uint8_t>(name[i]));
    }
    if (same) return static_cast<Switch>(index);
    ++index;
  }
  return Switch::None;
}

// A super-VGA switch names its chipset only for a picture that needs 256 colours.
AdapterKind superVgaOrVga(const Viewer& viewer, AdapterKind kind) {
  // With /PAR, an 8-bit picture selects Paradise, while a 4-bit or 1-bit picture selects plain
  // VGA.
  return viewer.header.bitsPerPixel > 4 ? kind : AdapterKind::Vga;
}

// Takes one or two digits: "05" gives 5, "5" followed by a space gives 5, and "00" gives 0, which
// means no wait at all. If the first character is no digit, the earlier setting stays, which is
// waiting for a key unless another /W changed it.
void applyWait(Viewer& viewer, std::uint8_t first, std::uint8_t second) {
  if (!isDigit(first)) return;
  std::int16_t seconds = static_cast<std::int16_t>(first - '0');
  if (isDigit(second)) seconds = static_cast<std::int16_t>(seconds * 10 + (second - '0'));
  viewer.state.waitSeconds = seconds;
}

// Prints one or two texts and exits with code 0; the caller must return the outcome at once and
// touch the display no further.
SwitchOutcome endWith(MachineServices& machine, std::string_view first, std::string_view second) {
  machine.dosPrint(first);
  if (!second.empty()) machine.dosPrint(second);
  machine.dosExit(0);
  return SwitchOutcome::ProgramEnded;
}

}  // namespace

SwitchOutcome parseSwitches(MachineServices& machine, Viewer& viewer) {
  ViewerState& state = viewer.state;
  // None left standing after the scan is what makes runViewer detect the adapter itself.
  state.adapter = AdapterKind::None;
  const std::uint16_t psp = machine.dosProgramPrefix();
  // Signed on purpose of the loop test: a switch that begins with fewer than four characters left
  // takes the count below zero, and the scan still ends. A tail of 4 holding " /W5" goes 4, 3, -1.
  std::int16_t remaining = machine.readByte(psp, kTailLength);
  std::uint16_t position = kTailText;
  while (remaining > 0) {
    const std::uint8_t c = machine.readByte(psp, position);
    if (c != '/' && c != '?') {
      ++position;
      --remaining;
      continue;
    }
    remaining = static_cast<std::int16_t>(remaining - kSwitchLength);
    std::uint8_t text[kSwitchLength];
    for (std::uint16_t i = 0; i < kSwitchLength; ++i) {
      text[i] = machine.readByte(psp, static_cast<std::uint16_t>(position + i));
    }
    position = static_cast<std::uint16_t>(position + kSwitchLength);
    if (c == '?') return endWith(machine, kHelpText, kVersionNotice);
    switch (identify(text)) {
      case Switch::Cga: state.adapter = AdapterKind::Cga; break;
      case Switch::Ega: state.adapter = AdapterKind::Ega; break;
      case Switch::Vga: state.adapter = AdapterKind::Vga; break;
      case Switch::Her: state.adapter = AdapterKind::Hercules; break;
      case Switch::Par: state.adapter = superVgaOrVga(viewer, AdapterKind::Paradise); break;
      case Switch::Ati: state.adapter = superVgaOrVga(viewer, AdapterKind::Ati); break;
      case Switch::Tri: state.adapter = superVgaOrVga(viewer, AdapterKind::Trident8900); break;
      case Switch::Tng: state.adapter = superVgaOrVga(viewer, AdapterKind::Tseng4000); break;
      case Switch::Oak: state.adapter = superVgaOrVga(viewer, AdapterKind::Oak); break;
      case Switch::Vsa: state.adapter = superVgaOrVga(viewer, AdapterKind::Vesa); break;
      case Switch::Dis: state.keepGraphics = 0xFF; break;
      case Switch::Fad: state.fade = 0xFF; break;
      case Switch::Key: state.keyEndsWait = 0xFFFF; break;
      case Switch::W: applyWait(viewer, text[2], text[3]); break;
      case Switch::Ver: return endWith(machine, kVersionNotice, {});
      // An unknown switch is passed over without a message, its four characters already consumed.
      case Switch::None: break;
    }
  }
  return SwitchOutcome::Continue;
}

}  // namespace picture
