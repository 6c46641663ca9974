/*
 * Supplies the default block move, which passes each byte to the adapter's own writeMemory in
 * ascending order.
 */
#include "pc/board/display_adapter.h"

namespace pc {

void DisplayAdapter::writeMemoryBlock(std::uint32_t linear, const std::uint8_t* source,
                                      std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) writeMemory(linear + static_cast<std::uint32_t>(i), source[i]);
}

}  // namespace pc
