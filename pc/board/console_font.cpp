/*
 * Parses console font files in either of two PSF layouts and builds three fonts of 256 glyphs, 8,
 * 14 and 16 lines high. The 16-line font drives the rest: its glyph order gives the character
 * codes, and its Unicode table links each code to a glyph in the smaller fonts. Without it all
 * three become block glyphs, even if the smaller files are readable. consoleFont builds the set
 * once and keeps it, while readConsoleFonts reads the files again on each call and leaves that
 * kept set alone.
 */
#include "pc/board/console_font.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "charset/utf8.h"
#include "pc/board/console_font_files.h"

namespace pc {
namespace {

constexpr std::uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr std::uint8_t kPsf1Has512 = 0x01;
constexpr std::uint8_t kPsf1HasTable = 0x02;
constexpr std::uint16_t kPsf1Separator = 0xFFFF;
constexpr std::uint16_t kPsf1SequenceStart = 0xFFFE;
constexpr std::uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
constexpr std::uint32_t kPsf2HasTable = 0x01;
constexpr std::uint8_t kPsf2Separator = 0xFF;
constexpr std::uint8_t kPsf2SequenceStart = 0xFE;

// A console font file as read: its glyph bitmaps and, per glyph, the characters it shows.
struct PsfFont {
  int count = 0;
  int height = 0;
  // Stays 1 for PSF1, whose glyphs are 8 pixels wide; PSF2 derives it from the width, so 9 pixels
  // take 2 bytes.
  int rowBytes = 1;
  std::vector<std::uint8_t> bitmaps;
  // Has one entry per glyph, left empty when the file has no Unicode table.
  std::vector<std::vector<char32_t>> characters;

  // Row `y` of glyph `index`, its leftmost 8 pixels.
  std::uint8_t row(int index, int y) const {
    return bitmaps[static_cast<std::size_t>(index) * height * rowBytes +
                   static_cast<std::size_t>(y) * rowBytes];
  }
};

// The caller makes sure four bytes exist at `at`. The top byte is widened to unsigned first,
// because shifting it by 24 as an int could reach the sign bit.
std::uint32_t little32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The characters of the UTF-8 `bytes`; a byte that is not part of a well-formed one is skipped.
void appendCharacters(std::string_view bytes, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::optional<charset::Utf8Character> character = charset::decodeUtf8(bytes.substr(i));
    if (!character) {
      ++i;
      continue;
    }
    out.push_back(character->codePoint);
    i += character->length;
  }
}

std::optional<PsfFont> parsePsf(const std::vector<std::uint8_t>& b) {
  PsfFont font;
  std::size_t glyphsAt = 0;
  bool hasTable = false;
  if (b.size() >= 4 && b[0] == kPsf1Magic[0] && b[1] == kPsf1Magic[1]) {
    font.count = (b[2] & kPsf1Has512) ? 512 : 256;
    font.height = b[3];
    hasTable = (b[2] & kPsf1HasTable) != 0;
    glyphsAt = 4;
  } else if (b.size() >= 32 && std::equal(kPsf2Magic, kPsf2Magic + 4, b.begin())) {
    glyphsAt = little32(b, 8);
    hasTable = (little32(b, 12) & kPsf2HasTable) != 0;
    font.count = static_cast<int>(little32(b, 16));
    font.height = static_cast<int>(little32(b, 24));
    font.rowBytes = static_cast<int>((little32(b, 28) + 7) / 8);
  } else {
    return std::nullopt;
  }
  if (font.height <= 0 || font.height > 32 || font.count <= 0 || font.count > 4096) return std::nullopt;
  const std::size_t glyphBytes = static_cast<std::size_t>(font.height) * font.rowBytes;
  const std::size_t tableAt = glyphsAt + glyphBytes * font.count;
  if (tableAt > b.size()) return std::nullopt;
  font.bitmaps.assign(b.begin() + static_cast<std::ptrdiff_t>(glyphsAt),
                      b.begin() + static_cast<std::ptrdiff_t>(tableAt));
  font.characters.resize(static_cast<std::size_t>(font.count));
  if (!hasTable) return font;

  const bool psf1 = glyphsAt == 4;
  std::size_t at = tableAt;
  for (int index = 0; index < font.count && at < b.size(); ++index) {
    bool inSequence = false;
    if (psf1) {
      // Values after a sequence start describe combined characters, not single ones, so they are
      // passed over until the separator ends this glyph's entry.
      for (; at + 1 < b.size(); at += 2) {
        const std::uint16_t value = static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
        if (value == kPsf1Separator) break;
        if (value == kPsf1SequenceStart) inSequence = true;
        if (!inSequence) font.characters[index].push_back(value);
      }
      at += 2;
    } else {
      const std::size_t start = at;
      while (at < b.size() && b[at] != kPsf2Separator && b[at] != kPsf2SequenceStart) ++at;
      appendCharacters({reinterpret_cast<const char*>(&b[start]), at - start},
                       font.characters[index]);
      while (at < b.size() && b[at] != kPsf2Separator) ++at;
      ++at;
    }
  }
  return font;
}

std::optional<PsfFont> loadPsf(const char* file) {
  const auto bytes = readConsoleFontFile(file);
  if (!bytes) return std::nullopt;
  return parsePsf(*bytes);
}

// The 16-line glyph of a character taken to `height` lines by picking the nearest rows.
Glyph sampled(const Glyph& tall, int height) {
  Glyph g{};
  // Takes the row at the middle of each output line's share. For 8 lines that is rows 1, 3, 5 up
  // to 15; for 14 lines rows 3 and 11 are dropped.
  for (int y = 0; y < height; ++y) g[y] = tall[(y * 16 + 8) / height];
  return g;
}

// The whole cell lit for every character but the blanks: what is left when no font is installed.
Glyph blockGlyph(std::uint8_t code, int height) {
  Glyph g{};
  if (code == 0x00 || code == 0x20 || code == 0xFF) return g;
  // The first and last lines and the outer pixel columns stay dark, so neighbouring blocks remain
  // distinct.
  for (int y = 1; y < height - 1; ++y) g[y] = 0x7E;
  return g;
}

}  // namespace

std::array<ConsoleFont, 3> readConsoleFonts() {
  std::array<ConsoleFont, 3> fonts;
  std::array<Glyph, 256> tall{};
  const std::optional<PsfFont> vga = loadPsf(kFont16File);
  const bool haveTall = vga && vga->count >= 256 && vga->height == 16;
  if (haveTall) {
    for (int c = 0; c < 256; ++c)
      for (int y = 0; y < 16; ++y) tall[c][y] = vga->row(c, y);
  } else {
    std::fprintf(stderr, "text font %s/%s cannot be read: text shows as blocks\n",
                 kConsoleFontFolder, kFont16File);
  }
  const int heights[3] = {8, 14, 16};
  const char* files[3] = {kFont8File, kFont14File, nullptr};
  for (int f = 0; f < 3; ++f) {
    ConsoleFont& font = fonts[f];
    font.height = heights[f];
    // Reflects the 16-line font alone; a missing smaller file still leaves this true, since its
    // glyphs are then sampled.
    font.loaded = haveTall;
    std::optional<PsfFont> mapped;
    std::map<char32_t, int> byCharacter;
    if (files[f] != nullptr && haveTall) {
      mapped = loadPsf(files[f]);
      // With an absent file or a different height the map stays empty, and every code falls
      // through to sampling.
      if (mapped && mapped->height == font.height) {
        for (int index = 0; index < mapped->count; ++index)
          for (char32_t c : mapped->characters[index]) byCharacter.emplace(c, index);
      }
    }
    for (int code = 0; code < 256; ++code) {
      Glyph& g = font.glyphs[code];
      if (!haveTall) {
        g = blockGlyph(static_cast<std::uint8_t>(code), font.height);
        continue;
      }
      if (files[f] == nullptr) {
        g = tall[code];
        continue;
      }
      std::optional<int> found;
      // The first listed character that the smaller font also has decides the glyph.
      for (char32_t c : vga->characters[code]) {
        const auto it = byCharacter.find(c);
        if (it != byCharacter.end()) {
          found = it->second;
          break;
        }
      }
      if (found) {
        for (int y = 0; y < font.height; ++y) g[y] = mapped->row(*found, y);
      } else {
        g = sampled(tall[code], font.height);
      }
    }
  }
  return fonts;
}

const ConsoleFont& consoleFont(int height) {
  static const std::array<ConsoleFont, 3>* fonts = nullptr;
  static std::once_flag once;
  // Kept for the life of the process.
  std::call_once(once, [] { fonts = new std::array<ConsoleFont, 3>(readConsoleFonts()); });
  if (height <= 8) return (*fonts)[0];
  if (height <= 14) return (*fonts)[1];
  return (*fonts)[2];
}

}  // namespace pc
