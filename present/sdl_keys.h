#pragma once
// SDL key presses as PC keys.
#include <optional>

#include <SDL2/SDL_keyboard.h>

#include "present/pc_keys.h"

namespace present {

// The PC key for a key press, or nothing for keys the PC keyboard buffer never sees (shift,
// control, alt and lock keys on their own, and keys without a PC counterpart).
std::optional<PcKey> pcKeyForSdl(const SDL_Keysym& key);

}  // namespace present
