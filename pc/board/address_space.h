#pragma once
// The 1 MB real-mode address space: conventional memory below A0000h, the display adapter's
// windows from A0000h to BFFFFh, the video BIOS ROM at C0000h (32 KB), nothing from C8000h to
// EFFFFh (reads FFh), and the system BIOS ROM from F0000h. Linear addresses wrap at 1 MB and
// offsets wrap within their segment.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/board/display_adapter.h"

namespace pc {

inline constexpr std::uint32_t kAddressSpaceSize = 0x100000;
inline constexpr std::uint32_t kConventionalEnd = 0xA0000;
inline constexpr std::uint32_t kVideoRomFirst = 0xC0000;
inline constexpr std::uint32_t kVideoRomSize = 0x8000;
inline constexpr std::uint32_t kSystemRomFirst = 0xF0000;

constexpr std::uint32_t linearAddress(std::uint16_t segment, std::uint16_t offset) {
  return ((static_cast<std::uint32_t>(segment) << 4) + offset) & (kAddressSpaceSize - 1);
}

class AddressSpace {
 public:
  explicit AddressSpace(DisplayAdapter& adapter);

  std::uint8_t read(std::uint32_t linear) const;
  void write(std::uint32_t linear, std::uint8_t value);
  std::uint8_t read(std::uint16_t segment, std::uint16_t offset) const {
    return read(linearAddress(segment, offset));
  }
  void write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
    write(linearAddress(segment, offset), value);
  }
  std::uint16_t readWord(std::uint16_t segment, std::uint16_t offset) const;
  void writeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

  // `count` bytes between memory and a buffer of the caller's, the offset wrapping within its
  // segment.
  void read(std::uint16_t segment, std::uint16_t offset, std::uint8_t* into, std::uint32_t count) const;
  void write(std::uint16_t segment, std::uint16_t offset, const std::uint8_t* from, std::uint32_t count);

  // A block move of `count` bytes, each address wrapping within its segment. Moves inside RAM and
  // from RAM into the adapter go in one piece.
  void copy(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
            std::uint16_t srcOffset, std::uint32_t count) {
    const std::uint32_t src = linearAddress(srcSegment, srcOffset);
    const std::uint32_t dst = linearAddress(dstSegment, dstOffset);
    const bool noWrap = srcOffset + count <= 0x10000 && dstOffset + count <= 0x10000;
    if (noWrap && src + count <= kConventionalEnd && inVideoWindow(dst, count)) {
      adapter_.writeMemoryBlock(dst, bytes_.data() + src, count);
      return;
    }
    copyOtherwise(dstSegment, dstOffset, srcSegment, srcOffset, count);
  }
  // Whether the bytes at [linear, linear + count) lie in the display adapter's windows.
  static constexpr bool inVideoWindow(std::uint32_t linear, std::uint32_t count) {
    return linear >= kVideoWindowFirst && linear + count <= kVideoWindowEnd;
  }

  // The machine's own writes into its ROMs (building them at power-on).
  std::span<std::uint8_t> romBytes(std::uint32_t first, std::uint32_t size);
  // The bytes behind RAM and the ROMs (the display windows' addresses hold nothing here), for a
  // processor's direct page pointers.
  std::uint8_t* storage() { return bytes_.data(); }
  // Conventional memory, for the loader.
  std::span<std::uint8_t> conventional() { return {bytes_.data(), kConventionalEnd}; }

 private:
  // The moves that are not from RAM into the adapter's windows.
  void copyOtherwise(std::uint16_t dstSegment, std::uint16_t dstOffset, std::uint16_t srcSegment,
                     std::uint16_t srcOffset, std::uint32_t count);

  DisplayAdapter& adapter_;
  std::vector<std::uint8_t> bytes_;  // RAM and ROM contents; the video windows are the adapter's
};

}  // namespace pc
