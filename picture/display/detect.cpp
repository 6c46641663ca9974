/*
 * Works out the display adapter in two stages, each ending at the first test that answers.
 * detectAdapter asks the BIOS and tries the graphics memory to tell the basic families apart, and
 * stores the result in the viewer. detectSuperVga looks for a particular super-VGA and returns the
 * kind without storing it. Its VESA and ROM checks come before the probes that write to chip
 * registers. The Hercules and Tseng probes keep their working values in the viewer's
 * DetectionWork.
 */
#include "picture/display/detect.h"

#include "picture/display/ports.h"
#include "picture/records/image_layout.h"
#include "picture/records/video_bios_numbers.h"
#include "picture/records/viewer_records.h"

namespace picture {

using machine_services::MachineServices;
using machine_services::Regs;

namespace {

constexpr std::uint16_t kVbeModeListPointer = 14;  // offset word, then segment word at 16
constexpr std::uint16_t kEndOfModeList = 0xFFFF;
// A mode list that never ends is walked over its whole segment once, then given up.
constexpr std::uint32_t kLongestModeList = 0x8000;

// The screen-on bit goes along with every index write, because the attribute controller blanks the
// display while that bit is clear.
constexpr std::uint8_t kTsengAttributeIndex =
    reg::kTsengAttrMiscellaneous | ports::attr_index::kScreenOn;

std::uint8_t low(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }

// Version numbers that count as the 8900 family. Any other number is no match here, and
// detectSuperVga goes on to the Oak and Tseng probes.
bool tridentVersion8900(std::uint8_t version) {
  switch (version) {
    case 0x03: case 0x04: case 0x13: case 0x23: case 0x83: case 0x93:
      return true;
    default:
      return false;
  }
}

// The delay follows the access, so calls made one after another are spaced out on the bus.
std::uint8_t inDelayed(MachineServices& machine, std::uint16_t port) {
  const std::uint8_t value = machine.portIn8(port);
  machine.ioDelay();
  return value;
}

void outDelayed(MachineServices& machine, std::uint16_t port, std::uint8_t value) {
  machine.portOut8(port, value);
  machine.ioDelay();
}

}  // namespace

void detectAdapter(MachineServices& machine, Viewer& viewer) {
  ViewerState& state = viewer.state;
  Regs r;
  r.ax = video_bios::function(video_bios::kStateInformation);
  r.bx = 0;
  // ES:DI must point to a buffer, since a BIOS that knows this function fills it with its state
  // table.
  r.es = viewer.codeSegment;
  r.di = kFunctionalityBuffer;
  machine.biosVideo(r);
  if (low(r.ax) == video_bios::kStateInformation) {  // the function answers its number
    state.adapter = AdapterKind::Vga;
    return;
  }
  if (probeVideoRam(machine, segments::kGraphics)) {
    state.adapter = AdapterKind::Ega;
    return;
  }
  Regs mode;
  mode.ax = video_bios::function(video_bios::kGetMode);
  machine.biosVideo(mode);
  // Only a machine in the monochrome text mode can have a Hercules card; any other mode is taken
  // as CGA without a further probe.
  if (low(mode.ax) != video_modes::kMonoText) {
    state.adapter = AdapterKind::Cga;
    return;
  }
  state.adapter = probeHercules(machine, viewer) ? AdapterKind::Hercules : AdapterKind::None;
}

// The pattern alternates between FF00h and 00FFh, so an empty bus that reads back one constant
// value fails by the second word. The 32 bytes tested are overwritten and not put back.
bool probeVideoRam(MachineServices& machine, std::uint16_t segment) {
  std::uint16_t pattern = 0xFF00;
  for (std::uint16_t offset = 0; offset < 32; offset = static_cast<std::uint16_t>(offset + 2)) {
    machine.writeWord(segment, offset, pattern);
    if (machine.readWord(segment, offset) != pattern) return false;
    pattern = static_cast<std::uint16_t>(~pattern);
  }
  return true;
}

// Polls the status port until the sync bit is seen, or until the tick count differs between the
// two reads of one pass. The timer interrupt must therefore be running, or a card that never shows
// the bit would hold the loop for good.
bool probeHercules(MachineServices& machine, Viewer& viewer) {
  DetectionWork& work = viewer.detection;
  for (;;) {
    const std::uint32_t before = machine.biosTicks();
    work.herculesTicksHigh = static_cast<std::uint16_t>(before >> 16);
    work.herculesTicksLow = static_cast<std::uint16_t>(before & 0xFFFF);
    if ((machine.portIn8(ports::kStatusMono) & ports::mono_status::kVerticalSync) != 0) return true;
    const std::uint32_t after = machine.biosTicks();
    // Tests for a different count, not a larger one, so the return to zero at midnight ends the
    // wait as well.
    if (static_cast<std::uint16_t>(after >> 16) != work.herculesTicksHigh ||
        static_cast<std::uint16_t>(after & 0xFFFF) != work.herculesTicksLow) {
      return false;
    }
  }
}

bool readVbeControllerInfo(MachineServices& machine, Viewer& viewer) {
  Regs r;
  r.ax = video_bios::kVesaControllerInformation;
  r.es = viewer.codeSegment;
  r.di = kVbeInfoBuffer;
  machine.biosVideo(r);
  // The whole of AX is compared: AL tells that the function exists, AH that it succeeded.
  return r.ax == video_bios::kVesaOk;
}

// A VESA BIOS counts only if its mode list holds the 640x480 mode with 256 colours. Otherwise the
// answer is false and the chipset probes get their turn.
bool probeVesa(MachineServices& machine, Viewer& viewer) {
  if (!readVbeControllerInfo(machine, viewer)) return false;
  // The list is reached through a far pointer inside the buffer that the call above has just
  // filled, and it may lie in any segment.
  std::uint16_t listOffset = machine.readWord(
      viewer.codeSegment, static_cast<std::uint16_t>(kVbeInfoBuffer + kVbeModeListPointer));
  const std::uint16_t listSegment = machine.readWord(
      viewer.codeSegment, static_cast<std::uint16_t>(kVbeInfoBuffer + kVbeModeListPointer + 2));
  for (std::uint32_t n = 0; n < kLongestModeList; ++n) {
    const std::uint16_t mode = machine.readWord(listSegment, listOffset);
    if (mode == kEndOfModeList) return false;
    if (mode == video_modes::kVesa640x480x256) return true;
    listOffset = static_cast<std::uint16_t>(listOffset + 2);
  }
  return false;
}

// The length is passed in because the signatures have no terminator. The first differing byte ends
// the comparison, and a length of zero would match.
bool matchBiosSignature(MachineServices& machine, std::uint16_t romOffset, const char* literal,
                        std::uint16_t length) {
  for (std::uint16_t i = 0; i < length; ++i) {
    const std::uint8_t rom = machine.readByte(segments::kVideoRom, static_cast<std::uint16_t>(romOffset + i));
    if (rom != static_cast<std::uint8_t>(literal[i])) return false;
  }
  return true;
}

std::uint8_t readIndexedRegister(MachineServices& machine, std::uint16_t indexPort,
                                 std::uint8_t index) {
  machine.portOut8(indexPort, index);
  machine.ioDelay();
  return machine.portIn8(static_cast<std::uint16_t>(indexPort + 1));
}

bool probeOak(MachineServices& machine) {
  machine.portOut8(ports::kOakIndex, reg::kOakProbeIndex);
  machine.ioDelay();
  // Reads the index port itself, not the data port after it: the test is what the chip returns in
  // place of the index just written. The two accepted answers differ only in bit 5.
  const std::uint8_t answer = machine.portIn8(ports::kOakIndex);
  return answer == 0x5A || answer == 0x7A;
}

// Two tests must both pass: a flipped bit in an attribute register and a flipped nibble in a CRTC
// register have to read back changed. Each register gets its old value again before its result is
// judged, so a card that fails is left with its own settings.
bool probeTseng(MachineServices& machine, Viewer& viewer) {
  DetectionWork& work = viewer.detection;
  // The miscellaneous output register tells whether the card's CRTC and status ports are at the
  // colour or the monochrome addresses; the rest of the probe follows that choice.
  const bool colour = (inDelayed(machine, ports::kMiscRead) & ports::misc_output::kColourPorts) != 0;
  work.tsengModePort = colour ? ports::kModeControlColour : ports::kModeControlMono;
  work.tsengStatusPort = colour ? ports::kStatusColour : ports::kStatusMono;

  // The key that unlocks the extensions; they stay unlocked.
  outDelayed(machine, ports::kConfigurationSwitch, ports::tseng_key::kConfiguration);
  outDelayed(machine, work.tsengModePort, ports::tseng_key::kModeControl);

  // Bit 4 of attribute register 16h is writable only on the Tseng chips.
  inDelayed(machine, work.tsengStatusPort);
  machine.portIn16(ports::kAttribute);
  machine.ioDelay();
  outDelayed(machine, ports::kAttribute, kTsengAttributeIndex);
  const std::uint8_t original = inDelayed(machine, ports::kAttributeRead);

  // Index and data share one attribute port, and reading the status port makes the next write
  // count as an index. Without this read the index could be stored as data.
  inDelayed(machine, work.tsengStatusPort);
  outDelayed(machine, ports::kAttribute, kTsengAttributeIndex);
  // Flips bit 4 alone: 00h becomes 10h, 13h becomes 03h.
  outDelayed(machine, ports::kAttribute, static_cast<std::uint8_t>(original ^ 0x10));

  inDelayed(machine, work.tsengStatusPort);
  outDelayed(machine, ports::kAttribute, kTsengAttributeIndex);
  const std::uint8_t readBack = inDelayed(machine, ports::kAttributeRead);

  inDelayed(machine, work.tsengStatusPort);
  outDelayed(machine, ports::kAttribute, kTsengAttributeIndex);
  outDelayed(machine, ports::kAttribute, original);

  if (readBack == original) return false;

  // The low nibble of CRTC register 33h must take a new value too.
  work.tsengModePort = static_cast<std::uint16_t>(work.tsengModePort & 0xFFF0);  // CRTC base
  // From the colour mode port 3D8h the base is 3D0h, which makes the index port 3D4h and the data
  // port 3D5h; on the monochrome side they are 3B4h and 3B5h.
  const std::uint16_t crtcIndex = static_cast<std::uint16_t>(work.tsengModePort + 4);
  const std::uint16_t crtcData = static_cast<std::uint16_t>(crtcIndex + 1);
  outDelayed(machine, crtcIndex, reg::kTsengCrtcExtendedStart);
  const std::uint8_t was = inDelayed(machine, crtcData);
  outDelayed(machine, crtcData, static_cast<std::uint8_t>(was ^ 0x0F));
  const std::uint8_t now = inDelayed(machine, crtcData);
  outDelayed(machine, crtcData, was);
  // Only the low nibble was flipped, so only that is compared: 02h that reads back as 0Dh passes,
  // 02h that stays 02h fails.
  return (now & 0x0F) != (was & 0x0F);
}

AdapterKind detectSuperVga(MachineServices& machine, Viewer& viewer) {
  // VESA wins over the chipset: a card whose BIOS lists the mode is driven through VESA even if a
  // later probe would know its chip.
  if (probeVesa(machine, viewer)) return AdapterKind::Vesa;
  if (matchBiosSignature(machine, kParadiseSignatureOffset, kParadiseSignature.data(),
                         static_cast<std::uint16_t>(kParadiseSignature.size()))) {
    return AdapterKind::Paradise;
  }
  if (matchBiosSignature(machine, kAtiSignatureOffset, kAtiSignature.data(),
                         static_cast<std::uint16_t>(kAtiSignature.size()))) {
    return AdapterKind::Ati;
  }
  const std::uint8_t tridentVersion =
      readIndexedRegister(machine, ports::kSequencerIndex, reg::kTridentVersion);
  // This chip is treated as a plain VGA, and returning here also keeps the Oak and Tseng probes
  // from running on it.
  if (tridentVersion == reg::kTridentVersion8800CS) return AdapterKind::Vga;
  if (tridentVersion8900(tridentVersion)) return AdapterKind::Trident8900;
  if (probeOak(machine)) return AdapterKind::Oak;
  if (probeTseng(machine, viewer)) return AdapterKind::Tseng4000;
  return AdapterKind::Vga;
}

}  // namespace picture
