#pragma once
// The machines the emulated PC can be: each is a display adapter and the video BIOS that drives
// it. A new card is a file in pc/adapters/ and one row in the table (machine_table.cpp).
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "pc/adapters/video_bios.h"
#include "pc/board/address_space.h"
#include "pc/board/display_adapter.h"
#include "pc/board/emulated_clock.h"
#include "pc/pc.h"

namespace pc {

struct MachineRow {
  MachineKind kind;
  std::string_view name;  // as PLATE_MACHINE spells it
  std::string_view description;  // what it is, for a person choosing one
  // The rate the processor's cycles (the 8086's timings) pass at on this machine.
  std::uint64_t cycleHz;
  std::unique_ptr<DisplayAdapter> (*adapter)(const EmulatedClock& clock);
  // `adapter` is the one the row's own adapter factory made.
  std::unique_ptr<VideoBios> (*bios)(DisplayAdapter& adapter, AddressSpace& memory);
};

std::span<const MachineRow> machineTable();
const MachineRow& machineRow(MachineKind kind);

// Factories for the rows: an adapter built from the clock and the given constructor arguments,
// and a video BIOS over an adapter of type A built from it, the memory and the given arguments.
template <class A, auto... kArguments>
std::unique_ptr<DisplayAdapter> adapterOf(const EmulatedClock& clock) {
  return std::make_unique<A>(clock, kArguments...);
}

template <class B, class A, auto... kArguments>
std::unique_ptr<VideoBios> biosOf(DisplayAdapter& adapter, AddressSpace& memory) {
  return std::make_unique<B>(static_cast<A&>(adapter), memory, kArguments...);
}

}  // namespace pc
