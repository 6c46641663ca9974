#pragma once
// Keys of the page's keyboard events as the PC keyboard BIOS reports them. Only the keys a DOS
// program is typed with are taken (characters, Enter, Escape, Backspace, the arrows and F1 to
// F10); anything with Ctrl, Alt or the system key, and every other key, is left to the browser.
#include <optional>
#include <string_view>

#include "present/pc_keys.h"

namespace web {

struct DomModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// `key` is the event's KeyboardEvent.key ("a", "A", "Enter", "ArrowUp", "F3", ...).
std::optional<present::PcKey> pcKeyForDom(std::string_view key, DomModifiers modifiers);

}  // namespace web
