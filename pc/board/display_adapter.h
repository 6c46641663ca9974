#pragma once
// A display adapter as the rest of the machine sees it: its ports on the bus, its part of the
// address space between A0000h and BFFFFh, and a scan-out of what it shows. The video BIOS that
// drives it is a separate unit (video_bios.h).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "pc/board/frame.h"
#include "pc/board/port_bus.h"
#include "pc/board/text_renderer.h"

namespace pc {

inline constexpr std::uint32_t kVideoWindowFirst = 0xA0000;
inline constexpr std::uint32_t kVideoWindowEnd = 0xC0000;  // one past the last address

class DisplayAdapter : public PortDevice {
 public:
  // Claims the adapter's ports.
  virtual void attach(PortBus& bus) = 0;

  // Memory cycles on the adapter's addresses (linear A0000h..BFFFFh). Addresses the current mode
  // does not decode read FFh and ignore writes.
  virtual std::uint8_t readMemory(std::uint32_t linear) = 0;
  virtual void writeMemory(std::uint32_t linear, std::uint8_t value) = 0;
  // A block move into the adapter; the range lies inside A0000h..BFFFFh.
  virtual void writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source, std::size_t count);

  // Scan-out in two steps: `capture` copies what the monitor would read (quick, under the
  // machine's lock); `render` turns the copy into RGB at the mode's own resolution (outside it).
  class Snapshot {
   public:
    virtual ~Snapshot() = default;
    virtual Frame render() const = 0;
    // The character cells behind the picture when the adapter is in a text mode.
    virtual std::optional<TextScreen> textScreen() const { return std::nullopt; }
  };
  virtual std::unique_ptr<Snapshot> capture() const = 0;
  // Whether a text mode is shown (an adapter can say so more cheaply than by a capture).
  virtual bool showsText() const { return capture()->textScreen().has_value(); }

  // Whether this port write would take the screen from graphics to text. Cards whose BIOS knows
  // all their modes leave graphics only through a BIOS mode set, and answer false.
  virtual bool leavesGraphics(std::uint16_t port, std::uint8_t value) const {
    (void)port;
    (void)value;
    return false;
  }
  // Whether leavesGraphics ever answers true: when not, the machine need not ask it at each write.
  virtual bool leavesGraphicsThroughPorts() const { return false; }

  // How long the monitor takes for one frame in the current mode, in nanoseconds.
  virtual std::uint64_t framePeriod() const = 0;
  // Whether writing `value` to the DAC's data port now would darken the colour component it goes
  // to (a fade-out beginning). Adapters without a DAC answer false.
  virtual bool dacWriteDims(std::uint8_t value) const {
    (void)value;
    return false;
  }

  virtual const std::uint8_t* memory() const = 0;
  virtual std::size_t memorySize() const = 0;

  // Changes whenever something that scan-out reads may have changed.
  std::uint64_t version() const { return version_.load(std::memory_order_relaxed); }

 protected:
  // Called with the machine's lock held, so no two calls race; readers take the count as it is.
  void touched() { version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> version_{0};
};

}  // namespace pc
