/*
 * Routes each guest memory access either to one flat byte array, which holds RAM and ROM, or to
 * the display adapter for its windows. The single-byte read and write define the behaviour; the
 * word and block forms build on them. Block forms take a faster path only where the result is the
 * same, and fall back to single bytes when offsets wrap or regions mix.
 */
#include "pc/board/address_space.h"

#include <cstring>

namespace pc {

// Everything starts as FFh and then RAM is cleared, so addresses that nothing fills keep reading
// as FFh.
AddressSpace::AddressSpace(DisplayAdapter& adapter)
    : adapter_(adapter), bytes_(kAddressSpaceSize, 0xFF) {
  std::memset(bytes_.data(), 0, kConventionalEnd);
}

std::uint8_t AddressSpace::read(std::uint32_t linear) const {
  linear &= kAddressSpaceSize - 1;
  if (linear >= kVideoWindowFirst && linear < kVideoWindowEnd) return adapter_.readMemory(linear);
  return bytes_[linear];
}

void AddressSpace::write(std::uint32_t linear, std::uint8_t value) {
  linear &= kAddressSpaceSize - 1;
  // The order of the tests matters: the second branch relies on RAM having been taken by the
  // first.
  if (linear < kConventionalEnd) {
    bytes_[linear] = value;
  } else if (linear < kVideoWindowEnd) {
    adapter_.writeMemory(linear, value);
  }
  // ROM and unpopulated addresses ignore writes.
}

std::uint16_t AddressSpace::readWord(std::uint16_t segment, std::uint16_t offset) const {
  const std::uint8_t low = read(segment, offset);
  // The cast wraps the offset, so a word at FFFFh takes its high byte from offset 0 of the same
  // segment.
  const std::uint8_t high = read(segment, static_cast<std::uint16_t>(offset + 1));
  return static_cast<std::uint16_t>(low | (high << 8));
}

void AddressSpace::writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  write(segment, offset, static_cast<std::uint8_t>(value & 0xFF));
  write(segment, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

void AddressSpace::read(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into,
                        std::uint32_t count) const {
  const std::uint32_t first = linearAddress(segment, offset);
  // Only a range wholly in RAM may be copied straight from the array; reads of the video windows
  // must reach the adapter.
  if (offset + count <= 0x10000 && first + count <= kConventionalEnd) {
    std::memcpy(into, bytes_.data() + first, count);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) into[i] = read(segment, static_cast<std::uint16_t>(offset + i));
}

void AddressSpace::write(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* from,
                         std::uint32_t count) {
  const std::uint32_t first = linearAddress(segment, offset);
  if (offset + count <= 0x10000 && first + count <= kAddressSpaceSize) {
    if (first + count <= kConventionalEnd) {
      std::memcpy(bytes_.data() + first, from, count);
      return;
    }
    // The adapter receives the block in one call only if all of it lies in its windows; a range
    // that straddles an edge goes byte by byte.
    if (inVideoWindow(first, count)) {
      adapter_.writeMemoryBlock(first, from, count);
      return;
    }
  }
  for (std::uint32_t i = 0; i < count; ++i) write(segment, static_cast<std::uint16_t>(offset + i), from[i]);
}

void AddressSpace::copyOtherwise(std::uint16_t dstSegment, std::uint16_t dstOffset,
                                 std::uint16_t srcSegment, std::uint16_t srcOffset,
                                 std::uint32_t count) {
  const std::uint32_t src = linearAddress(srcSegment, srcOffset);
  const std::uint32_t dst = linearAddress(dstSegment, dstOffset);
  const bool noWrap = srcOffset + count <= 0x10000 && dstOffset + count <= 0x10000 &&
                      src + count <= kAddressSpaceSize && dst + count <= kAddressSpaceSize;
  const bool sourceInRam = src + count <= kConventionalEnd;
  // A forward byte-by-byte move, as the string instructions do, even when the ranges overlap.
  if (noWrap && sourceInRam && dst + count <= kConventionalEnd && (dst <= src || dst >= src + count)) {
    // Reached only where memmove matches the forward move. When the destination starts inside the
    // source, the byte loop must run instead, since it repeats data: moving A B C up by one
    // address leaves A A A A.
    std::memmove(bytes_.data() + dst, bytes_.data() + src, count);
    return;
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto so = static_cast<std::uint16_t>(srcOffset + i);
    const auto d = static_cast<std::uint16_t>(dstOffset + i);
    write(dstSegment, d, read(srcSegment, so));
  }
}

// Gives direct access past write(), which ignores ROM addresses. The range is not checked, so the
// caller must keep first + size within the address space.
std::span<std::uint8_t> AddressSpace::romBytes(std::uint32_t first, std::uint32_t size) {
  return {bytes_.data() + first, size};
}

}  // namespace pc
