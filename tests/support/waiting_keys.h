#pragma once
// The keys left in the emulated PC's BIOS buffer, found as a program finds them: each taken by
// the keyboard's read call for as long as its check call finds one waiting. The buffer is empty
// afterwards.
#include <cstddef>

#include "machine_services/bios_keyboard.h"
#include "pc/pc.h"

namespace pc_test {

inline std::size_t takeWaitingKeys(pc::Pc& machine) {
  namespace keyboard = machine_services::keyboard;
  std::size_t keys = 0;
  while (machine.biosKeyboard(keyboard::kCheck).available) {
    machine.biosKeyboard(keyboard::kRead);
    ++keys;
  }
  return keys;
}

}  // namespace pc_test
