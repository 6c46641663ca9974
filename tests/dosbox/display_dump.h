#pragma once
// The display state DUMP.COM writes (its file layout is in dump.asm), and the screen it shows.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pc/board/frame.h"
#include "pc/board/text_renderer.h"

namespace dosbox_test {

enum class Layout : std::uint8_t { Text, Linear, Planar, Banked, Cga, Mono };

inline constexpr std::size_t kAttributeCount = 21;
inline constexpr std::size_t kDacBytes = 768;

struct DisplayDump {
  std::uint8_t mode = 0;      // INT 10h AH 0Fh
  std::uint8_t biosMode = 0;  // the BIOS data area's byte
  Layout layout = Layout::Text;
  std::uint16_t vesaMode = 0;
  bool coloursRead = false;   // the attribute registers and the DAC were read (a VGA or an EGA)
  std::array<std::uint8_t, kAttributeCount> attributes{};
  std::array<std::uint8_t, kDacBytes> dac{};
  std::vector<std::uint8_t> memory;  // the layout's regions one after another
};

std::optional<DisplayDump> parseDump(std::span<const std::uint8_t> bytes);

// The layout DUMP.COM writes for a mode (dump.asm's choose_layout).
Layout layoutFor(std::uint8_t mode, std::uint16_t vesaMode);

// Our adapter's memory (pc.h: Pc::videoMemory) in the dump's form: the planes one after another
// instead of interleaved, the window's bytes as they are otherwise.
std::vector<std::uint8_t> asDumped(Layout layout, std::span<const std::uint8_t> video);

// The bytes of one region of the layout: a plane, a bank, or the whole memory of the others.
std::size_t regionBytes(Layout layout);
std::size_t regionCount(Layout layout);

// The screen the dump shows: each pixel's colour number (the planes' bits, the byte of a 256-colour
// mode, the bit of a two-colour mode) and, on a VGA, its colour through the attribute registers
// and the DAC as our scan-out widens six bits to eight. Empty for a text mode.
struct Screen {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> numbers;
  std::vector<std::uint32_t> colours;  // empty where the card's colours cannot be read back
};
Screen screenOf(const DisplayDump& dump, bool vgaColours);

// Whether two screens look the same. With colours on both sides they must be equal; where one
// side has only colour numbers, each number must stand for one colour on the other side and no
// two numbers for the same colour. The message names the first pixel that differs.
std::string compareScreens(const Screen& theirs, const Screen& ours, const pc::Frame& ourFrame);

// The text cells of a text mode's memory (character, attribute) against ours.
std::string compareText(std::span<const std::uint8_t> theirs, const pc::TextScreen& ours);

}  // namespace dosbox_test
