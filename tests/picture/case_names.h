/*
 * Gives test cases a printable adapter name and brings the hexadecimal formatter of the machine
 * tests into this namespace.
 */
#pragma once
// Readable names of test cases: the display adapter kinds, and numbers in hexadecimal.
#include <string>

#include "picture/records/adapter_kind.h"
#include "tests/pc/machine_helpers.h"

namespace picture_test {

using pc_test::hex;

inline const char* adapterName(picture::AdapterKind kind) {
  // There is no default branch, so a compiler can warn when a new kind is left out.
  switch (kind) {
    case picture::AdapterKind::None: return "None";
    case picture::AdapterKind::Cga: return "Cga";
    case picture::AdapterKind::Ega: return "Ega";
    case picture::AdapterKind::Hercules: return "Hercules";
    case picture::AdapterKind::Vga: return "Vga";
    case picture::AdapterKind::Tseng4000: return "Tseng4000";
    case picture::AdapterKind::Oak: return "Oak";
    case picture::AdapterKind::Trident8900: return "Trident8900";
    case picture::AdapterKind::Paradise: return "Paradise";
    case picture::AdapterKind::Ati: return "Ati";
    case picture::AdapterKind::Vesa: return "Vesa";
  }
  // Reached only by a value outside the listed kinds, such as a cast number.
  return "Unknown";
}

}  // namespace picture_test
