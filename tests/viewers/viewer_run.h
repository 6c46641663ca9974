#pragma once
// One run of a picture program file on our PC in the fast clock, by either viewer: the native
// C++ viewer through the machine's services, or the file's own 8086 code. It records what the
// two must agree on: the trace of services and port writes, the screen at the moment of the wait
// and after every DAC load (each step of a fade is one), the printed text, the exit code, and the
// display state the program leaves behind.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/board/text_renderer.h"
#include "pc/machine_event.h"
#include "pc/pc.h"

namespace viewers_test {

enum class ViewerKind { Native, Code8086 };
const char* viewerName(ViewerKind kind);

struct Key {
  std::uint8_t code;
  std::uint8_t scan;
};

struct RunRequest {
  pc::MachineKind machine = pc::MachineKind::Vga;
  std::span<const std::uint8_t> file;
  std::string fileName = "PICTURE.EXE";
  std::vector<std::string> arguments;
  std::vector<Key> keys;   // in the BIOS buffer before the program starts; then the keys close,
                           // and a key wait on an empty buffer gets Escape
};

// A screen reduced to its size and a hash, to keep a long fade's frames small: of a graphics
// mode's pixels, or of a text mode's cells and cursor (without the blink phases, which follow
// emulated time, and the two viewers spend emulated time differently).
struct FrameSeal {
  bool text = false;
  int width = 0;   // pixels, or columns
  int height = 0;  // pixels, or rows
  std::uint64_t hash = 0;
  bool operator==(const FrameSeal&) const = default;
};
FrameSeal sealOf(const pc::Frame& frame);
FrameSeal sealOf(const pc::TextScreen& screen);
FrameSeal sealOfScreen(const pc::Pc& machine);  // what the machine shows now

struct ViewerRun {
  int exitCode = -1;
  std::string output;
  std::string fault;  // the processor's, when it stopped on something it does not run
  std::vector<pc::MachineEvent> trace;
  std::optional<FrameSeal> atWait;       // the screen when the wait hook ran
  std::vector<FrameSeal> afterDacLoads;  // the screen at the end of each DAC load
  pc::Frame finalFrame;                  // the screen the program left
  std::optional<pc::TextScreen> finalText;  // and its cells, when it is a text mode
  std::vector<std::uint8_t> finalVideo;  // the adapter's memory (pc.h: Pc::videoMemory)
  std::uint8_t mode = 0;                 // INT 10h AH 0Fh afterwards
  std::uint16_t vesaMode = 0;            // INT 10h 4F03h afterwards, 0 without a VESA BIOS
  std::array<std::uint8_t, 768> dac{};   // read back through the DAC's ports afterwards
  std::array<std::uint8_t, 768> workingPalette{};  // the viewer's, as it left it
};

ViewerRun runViewer(ViewerKind kind, const RunRequest& request);

// Whether the machine has a DAC (a VGA or one of the super-VGAs).
bool hasDac(pc::MachineKind machine);

// "Video AX=4F02 BX=0101 ...": one entry of a trace, for a failure's message.
std::string describe(const pc::MachineEvent& event);

}  // namespace viewers_test
