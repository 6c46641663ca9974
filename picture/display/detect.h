#pragma once
// Finding out which display adapter is present.
#include <cstdint>
#include <string_view>

#include "machine_services/machine_services.h"
#include "picture/records/adapter_kind.h"

namespace picture {

struct Viewer;

// The Paradise and ATI ROM signatures, kept side by side without a terminator.
inline constexpr std::string_view kBiosSignatures = "VGA=761295520";
inline constexpr std::string_view kParadiseSignature = kBiosSignatures.substr(0, 4);
inline constexpr std::string_view kAtiSignature = kBiosSignatures.substr(4, 9);
inline constexpr std::uint16_t kParadiseSignatureOffset = 0x007D;
inline constexpr std::uint16_t kAtiSignatureOffset = 0x0031;
inline constexpr std::uint16_t kAtiExtendedPortOffset = 0x0010;  // the ROM word naming the port

// VESA function 4F00h into the controller information buffer: true when AX comes back 004Fh.
// The super-VGA stage and the VESA mode set both make this call.
bool readVbeControllerInfo(machine_services::MachineServices& machine, Viewer& viewer);

// First stage: Vga, Ega, Hercules, Cga or None, stored in the viewer's adapter.
void detectAdapter(machine_services::MachineServices& machine, Viewer& viewer);
// 16-word write and read-back test at offset 0 of `segment`.
bool probeVideoRam(machine_services::MachineServices& machine, std::uint16_t segment);
// Whether the Hercules status bit shows up within one timer tick.
bool probeHercules(machine_services::MachineServices& machine, Viewer& viewer);
// Super-VGA stage: one of the six super-VGA kinds, or Vga.
AdapterKind detectSuperVga(machine_services::MachineServices& machine, Viewer& viewer);
bool matchBiosSignature(machine_services::MachineServices& machine, std::uint16_t romOffset,
                        const char* literal, std::uint16_t length);
std::uint8_t readIndexedRegister(machine_services::MachineServices& machine,
                                 std::uint16_t indexPort, std::uint8_t index);

// The probes of the super-VGA stage one by one (each part of detectSuperVga).
bool probeVesa(machine_services::MachineServices& machine, Viewer& viewer);
bool probeOak(machine_services::MachineServices& machine);
bool probeTseng(machine_services::MachineServices& machine, Viewer& viewer);

}  // namespace picture
