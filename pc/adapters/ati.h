#pragma once
// A VGA with the ATI 28800's extensions: its ROM signature and the ROM word that names its
// extended register pair, that pair at 1CEh/1CFh (the index is written before every data access),
// and the single 64 KB bank in bits 1-4 of extended index B2h.
#include <array>
#include <optional>

#include "pc/adapters/vga.h"
#include "pc/adapters/video_bios_numbers.h"

namespace pc {

class Ati28800 : public Vga {
 public:
  explicit Ati28800(const EmulatedClock& clock);

  void attach(PortBus& bus) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  void signRom(std::span<std::uint8_t> rom) const override;
  std::uint8_t extendedMode() const override { return video_modes::kAti640x480x256; }
  void modeSet(bool extended) override;

 private:
  static constexpr std::uint8_t kFirstIndex = 0xA0;
  static constexpr std::uint8_t kLastIndex = 0xBF;

  void applyBank();

  std::optional<std::uint8_t> index_;  // consumed by the data access that follows it
  std::uint8_t lastIndex_ = 0;
  std::array<std::uint8_t, kLastIndex - kFirstIndex + 1> extended_{};
};

}  // namespace pc
