/*
 * Walks the bytes once and builds one quoted JSON string: each step either escapes a single byte
 * or copies a whole valid UTF-8 character, then moves on by as many bytes as it used.
 */
#include "companion/json_text.h"

#include "charset/utf8.h"

namespace companion {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned char kFirstPlain = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr char kEscapedByte[] = "\\udc";  // then the byte's two hex digits

void appendHex(std::string& out, unsigned char byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0xF];
}

}  // namespace

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < kFirstPlain) {
      out += "\\u00";
      appendHex(out, byte);
    } else if (byte >= kFirstNonAscii) {
      if (const auto character = charset::decodeUtf8(bytes.substr(i))) {
        out.append(bytes.substr(i, character->length));
        i += character->length;
        continue;
      }
      out += kEscapedByte;
      appendHex(out, byte);
    } else {
      out += c;
    }
    ++i;
  }
  return out + '"';
}

}  // namespace companion
