/*
 * Converts names one character at a time in both directions, passing ASCII through unchanged. The
 * two directions are not exact inverses: a replaced character or a stray byte does not convert
 * back to the original spelling.
 */
#include "readout/console/name_charset.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "charset/pc_charset.h"
#include "charset/utf8.h"

namespace readout {
namespace {

constexpr char kMissingCharacter = '?';

}  // namespace

std::string nameForFileSystem(std::string_view consoleName) {
  std::string out;
  out.reserve(consoleName.size());
  for (char c : consoleName) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      out += c;
    } else {
      charset::appendUtf8(out, charset::pcCharacter(code));
    }
  }
  return out;
}

std::string nameForConsole(std::string_view fileSystemName) {
  std::string out;
  out.reserve(fileSystemName.size());
  for (std::size_t at = 0; at < fileSystemName.size();) {
    const auto byte = static_cast<unsigned char>(fileSystemName[at]);
    if (byte < 0x80) {
      out += fileSystemName[at++];
      continue;
    }
    const std::optional<charset::Utf8Character> decoded =
        charset::decodeUtf8(fileSystemName.substr(at));
    if (!decoded) {
      // Only one byte is consumed, so a valid character right after a stray byte is still decoded.
      // A decoded character, by contrast, skips its whole sequence and yields one byte.
      out += fileSystemName[at++];
      continue;
    }
    const std::optional<std::uint8_t> code = charset::pcUpperHalfCode(decoded->codePoint);
    out += code ? static_cast<char>(*code) : kMissingCharacter;
    at += decoded->length;
  }
  return out;
}

}  // namespace readout
