#include "readout/console/name_charset.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "charset/pc_charset.h"

namespace readout {
namespace {

constexpr char kMissingCharacter = '?';

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character of the UTF-8 sequence at `text[at]` and its length, when it is a valid one.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};

std::optional<Decoded> decodeUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t codePoint = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!isContinuation(byte)) return std::nullopt;
    codePoint = (codePoint << 6) | (byte & 0x3Fu);
  }
  if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return std::nullopt;
  return Decoded{codePoint, length};
}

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
    const std::optional<Decoded> decoded = decodeUtf8(fileSystemName, at);
    if (!decoded) {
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
