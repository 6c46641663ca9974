// The names of the machine kinds, as the presenters' command lines spell them.
#include <array>
#include <utility>

#include "pc/pc.h"

namespace pc {
namespace {

constexpr std::array<std::pair<MachineKind, std::string_view>, 4> kNames{{
    {MachineKind::Vga, "vga"},
    {MachineKind::Vesa, "vesa"},
    {MachineKind::VesaGran4k, "vesa-gran4k"},
    {MachineKind::VesaNoWindowFn, "vesa-nowinfn"},
}};

}  // namespace

std::optional<MachineKind> parseMachineKind(std::string_view name) {
  for (const auto& [kind, text] : kNames) {
    if (text == name) return kind;
  }
  return std::nullopt;
}

std::string_view machineKindName(MachineKind kind) {
  for (const auto& [k, text] : kNames) {
    if (k == kind) return text;
  }
  return "unknown";
}

}  // namespace pc
