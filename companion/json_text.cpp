#include "companion/json_text.h"

#include <cstdint>

namespace companion {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr unsigned char kFirstPlain = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
constexpr char kEscapedByte[] = "\\udc";  // then the byte's two hex digits

struct Lead {
  unsigned char least;  // the lead bytes of this length, least and most
  unsigned char most;
  std::size_t length;   // the sequence's bytes, the lead among them
  std::uint32_t lowest;  // the least code point a sequence this long may hold
};
constexpr Lead kLeads[] = {
    {.least = 0xC2, .most = 0xDF, .length = 2, .lowest = 0x80},
    {.least = 0xE0, .most = 0xEF, .length = 3, .lowest = 0x800},
    {.least = 0xF0, .most = 0xF4, .length = 4, .lowest = 0x10000},
};
constexpr std::uint32_t kFirstSurrogate = 0xD800;
constexpr std::uint32_t kLastSurrogate = 0xDFFF;
constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationTag = 0x80;
constexpr unsigned char kContinuationBits = 0x3F;
constexpr int kBitsPerContinuation = 6;

bool isContinuation(unsigned char b) { return (b & kContinuationMask) == kContinuationTag; }

// The length of the valid UTF-8 sequence that starts at `at`, or 0 when none does.
std::size_t sequenceAt(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  for (const Lead& l : kLeads) {
    if (lead < l.least || lead > l.most) continue;
    if (at + l.length > bytes.size()) return 0;
    // The lead's own bits: those below its length marker.
    std::uint32_t code = lead & (0x7Fu >> l.length);
    for (std::size_t k = 1; k < l.length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[at + k]);
      if (!isContinuation(b)) return 0;
      code = (code << kBitsPerContinuation) | (b & kContinuationBits);
    }
    const bool surrogate = code >= kFirstSurrogate && code <= kLastSurrogate;
    return code >= l.lowest && code <= kLastCodePoint && !surrogate ? l.length : 0;
  }
  return 0;
}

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
      if (const std::size_t length = sequenceAt(bytes, i); length > 0) {
        out.append(bytes.substr(i, length));
        i += length;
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
