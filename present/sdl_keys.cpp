/*
 * Translates an SDL key press into the character and scan code of a PC key. The function and
 * cursor keys are tried first, then the numeric pad, then the keys with control codes, and what is
 * left is treated as a character key with its modifiers applied.
 */
#include "present/sdl_keys.h"

namespace present {

namespace {

std::optional<std::uint8_t> scanForSpecialKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_F1: case SDLK_F2: case SDLK_F3: case SDLK_F4: case SDLK_F5:
    case SDLK_F6: case SDLK_F7: case SDLK_F8: case SDLK_F9: case SDLK_F10:
      // F1 to F10 are consecutive both in SDL and in PC scan codes, so F3 is kF1 + 2. F11 and F12
      // do not continue the PC run and have their own cases.
      return static_cast<std::uint8_t>(scan::kF1 + (sym - SDLK_F1));
    case SDLK_F11: return scan::kF11;
    case SDLK_F12: return scan::kF12;
    case SDLK_HOME: return scan::kHome;
    case SDLK_UP: return scan::kUp;
    case SDLK_PAGEUP: return scan::kPageUp;
    case SDLK_LEFT: return scan::kLeft;
    case SDLK_RIGHT: return scan::kRight;
    case SDLK_END: return scan::kEnd;
    case SDLK_DOWN: return scan::kDown;
    case SDLK_PAGEDOWN: return scan::kPageDown;
    case SDLK_INSERT: return scan::kInsert;
    case SDLK_DELETE: return scan::kDelete;
    default: return std::nullopt;
  }
}

// The numeric pad: digits with Num Lock, the cursor keys without it.
std::optional<PcKey> keypadKey(SDL_Keycode sym, bool numLock) {
  struct Pad {
    SDL_Keycode sym;
    char digit;
    std::uint8_t scan;
  };
  static constexpr Pad kPad[] = {
      {SDLK_KP_7, '7', scan::kHome},     {SDLK_KP_8, '8', scan::kUp},
      {SDLK_KP_9, '9', scan::kPageUp},   {SDLK_KP_4, '4', scan::kLeft},
      {SDLK_KP_5, '5', scan::kKeypadCentre},            {SDLK_KP_6, '6', scan::kRight},
      {SDLK_KP_1, '1', scan::kEnd},      {SDLK_KP_2, '2', scan::kDown},
      {SDLK_KP_3, '3', scan::kPageDown}, {SDLK_KP_0, '0', scan::kInsert},
      {SDLK_KP_PERIOD, '.', scan::kDelete},
  };
  for (const Pad& pad : kPad) {
    if (pad.sym != sym) continue;
    // Pad 7 gives '7' with Num Lock and code 0 without it, with the scan code of Home both times.
    if (numLock) return PcKey{static_cast<std::uint8_t>(pad.digit), pad.scan};
    // The centre key has no cursor meaning, so without Num Lock it gives nothing.
    if (pad.scan == scan::kKeypadCentre) return std::nullopt;
    return PcKey{0, pad.scan};
  }
  // These keys type the same with or without Num Lock.
  switch (sym) {
    case SDLK_KP_ENTER: return PcKey{13, scan::kEnter};
    case SDLK_KP_PLUS: return PcKey{'+', scan::kKeypadPlus};
    case SDLK_KP_MINUS: return PcKey{'-', scan::kKeypadMinus};
    case SDLK_KP_MULTIPLY: return PcKey{'*', scan::kKeypadMultiply};
    case SDLK_KP_DIVIDE: return PcKey{'/', scan::kKeypadDivide};
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<PcKey> pcKeyForSdl(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool alt = (key.mod & KMOD_ALT) != 0;
  const bool caps = (key.mod & KMOD_CAPS) != 0;
  const bool numLock = (key.mod & KMOD_NUM) != 0;

  // Modifiers are not looked at here: Shift+F1 gives the same key as F1.
  if (const auto special = scanForSpecialKey(sym)) return PcKey{0, *special};
  if (auto pad = keypadKey(sym, numLock)) return pad;
  switch (sym) {
    case SDLK_RETURN: return keyForCharacter(13);
    case SDLK_ESCAPE: return keyForCharacter(27);
    case SDLK_BACKSPACE: return ctrl ? keyForCharacter(127) : keyForCharacter(8);
    case SDLK_TAB: return shift ? PcKey{0, scan::kTab} : keyForCharacter(9);
    default: break;
  }
  // SDL gives keys without a character codes far above 0x7F; characters outside ASCII are dropped
  // here too.
  if (sym < 0 || sym > 0x7F) return std::nullopt;
  const auto plain = static_cast<char>(sym);
  const auto scanCode = terminal::scanForKeyCap(plain);
  if (!scanCode) return std::nullopt;
  const bool letter = plain >= 'a' && plain <= 'z';
  // Alt is tested before Ctrl, so with both held the key counts as an Alt key.
  if (alt) return PcKey{0, *scanCode};
  if (ctrl) {
    // Ctrl+D gives 'd' - 'a' + 1 = 4.
    if (letter) return PcKey{static_cast<std::uint8_t>(plain - 'a' + 1), *scanCode};
    return std::nullopt;
  }
  // Shift and Caps Lock cancel each other on letters; Caps Lock leaves digits and punctuation
  // alone.
  const bool upper = letter ? (shift != caps) : shift;
  const char typed = upper ? terminal::shiftedCharacter(plain) : plain;
  return PcKey{static_cast<std::uint8_t>(typed), *scanCode};
}

}  // namespace present
