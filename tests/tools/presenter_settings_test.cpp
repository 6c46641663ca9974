// The platform settings from the environment, and the PC keys that typed bytes and window key
// presses become.
#include <gtest/gtest.h>

#include <map>

#include "present/pc_keys.h"
#include "present/sdl_keys.h"
#include "present/settings.h"

namespace {

using present::DisplayChoice;

// Runs readSettings on a lookup into the map instead of the process environment, so variables set
// outside the test can't change a result. A name missing from the map gives nullopt and one mapped
// to "" gives an empty string, which lets a case tell unset from empty.
present::SettingsResult settingsFrom(const std::map<std::string, std::string>& env) {
  return present::readSettings([&env](const char* name) -> std::optional<std::string> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  });
}

// All four results are checked for each case, so a row also pins the defaults of the variables it
// leaves out: with PLATE_MACHINE=vga alone, the display must still be Automatic, the clock
// RealTime and the snapshot path empty.
TEST(Settings, ReadsEachVariable) {
  struct Case {
    std::map<std::string, std::string> env;
    pc::MachineKind machine;
    DisplayChoice display;
    pc::ClockMode clock;
    std::string snapshot;
  };
  using K = pc::MachineKind;
  using C = pc::ClockMode;
  // The first two rows expect the same result: an empty PLATE_MACHINE or PLATE_DISPLAY counts as
  // an absent one.
  const Case cases[] = {
      {{}, K::Vesa, DisplayChoice::Automatic, C::RealTime, ""},
      {{{"PLATE_MACHINE", ""}, {"PLATE_DISPLAY", ""}}, K::Vesa, DisplayChoice::Automatic, C::RealTime, ""},
      {{{"PLATE_MACHINE", "vga"}}, K::Vga, DisplayChoice::Automatic, C::RealTime, ""},
      {{{"PLATE_MACHINE", "vesa-gran4k"}}, K::VesaGran4k, DisplayChoice::Automatic, C::RealTime, ""},
      {{{"PLATE_MACHINE", "vesa-nowinfn"}, {"PLATE_CLOCK", "fast"}}, K::VesaNoWindowFn,
       DisplayChoice::Automatic, C::Fast, ""},
      {{{"PLATE_DISPLAY", "none"}, {"PLATE_SNAPSHOT", "a.png"}}, K::Vesa, DisplayChoice::None,
       C::RealTime, "a.png"},
      {{{"PLATE_DISPLAY", "window"}, {"PLATE_CLOCK", "realtime"}}, K::Vesa, DisplayChoice::Window,
       C::RealTime, ""},
  };
  for (const Case& c : cases) {
    const auto read = settingsFrom(c.env);
    // A refusal ends the whole test here, so the settings of a failed read are not compared.
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.settings.machine.kind, c.machine);
    EXPECT_EQ(read.settings.display, c.display);
    EXPECT_EQ(read.settings.machine.clock, c.clock);
    EXPECT_EQ(read.settings.snapshotPath, c.snapshot);
  }
}

// VESA in capitals must be refused just like a made-up name.
TEST(Settings, RefusesUnknownValuesNamingTheVariable) {
  const std::pair<const char*, const char*> cases[] = {
      {"PLATE_MACHINE", "pcjr"}, {"PLATE_MACHINE", "VESA"}, {"PLATE_DISPLAY", "x11"},
      {"PLATE_CLOCK", "slow"},
  };
  for (const auto& [name, value] : cases) {
    const auto read = settingsFrom({{name, value}});
    EXPECT_FALSE(read.ok) << name << "=" << value;
    // Only the variable's name is looked for, so the rest of the message can be reworded freely.
    EXPECT_NE(read.error.find(name), std::string::npos) << read.error;
  }
}

// The scan code belongs to the physical key, so '1' and '!' share 0x02, and control byte 1 shares
// 0x1E with 'a'. A line feed becomes Enter's 13, and byte 200 keeps its value with scan code 0.
TEST(PcKeys, TypedBytesCarryTheirScanCodes) {
  struct Case {
    std::uint8_t byte;
    present::PcKey key;
  };
  const Case cases[] = {
      {'a', {'a', 0x1E}}, {'A', {'A', 0x1E}}, {'z', {'z', 0x2C}}, {'1', {'1', 0x02}},
      {'!', {'!', 0x02}}, {'0', {'0', 0x0B}}, {' ', {' ', 0x39}}, {'\r', {13, 0x1C}},
      {'\n', {13, 0x1C}}, {27, {27, 0x01}}, {8, {8, 0x0E}}, {9, {9, 0x0F}},
      {1, {1, 0x1E}},     {'?', {'?', 0x35}}, {'~', {'~', 0x29}}, {200, {200, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(present::keyForCharacter(c.byte), c.key) << int{c.byte};
  }
}

// Shift and Caps Lock cancel out on a letter, while Caps Lock leaves digits alone. Ctrl turns c
// into 3, and Alt leaves character 0 with the scan code. Keypad 8 is a digit only under Num Lock.
TEST(PcKeys, WindowKeysWithTheirModifiers) {
  struct Case {
    SDL_Keycode sym;
    Uint16 mod;
    std::optional<present::PcKey> key;
  };
  const Case cases[] = {
      {SDLK_a, KMOD_NONE, present::PcKey{'a', 0x1E}},
      {SDLK_a, KMOD_LSHIFT, present::PcKey{'A', 0x1E}},
      {SDLK_a, KMOD_CAPS, present::PcKey{'A', 0x1E}},
      {SDLK_a, KMOD_CAPS | KMOD_RSHIFT, present::PcKey{'a', 0x1E}},
      {SDLK_1, KMOD_LSHIFT, present::PcKey{'!', 0x02}},
      {SDLK_1, KMOD_CAPS, present::PcKey{'1', 0x02}},
      {SDLK_c, KMOD_LCTRL, present::PcKey{3, 0x2E}},
      {SDLK_x, KMOD_LALT, present::PcKey{0, 0x2D}},
      {SDLK_RETURN, KMOD_NONE, present::PcKey{13, 0x1C}},
      {SDLK_ESCAPE, KMOD_NONE, present::PcKey{27, 0x01}},
      {SDLK_BACKSPACE, KMOD_NONE, present::PcKey{8, 0x0E}},
      {SDLK_TAB, KMOD_NONE, present::PcKey{9, 0x0F}},
      {SDLK_SPACE, KMOD_NONE, present::PcKey{' ', 0x39}},
      {SDLK_F1, KMOD_NONE, present::PcKey{0, 0x3B}},
      {SDLK_F10, KMOD_NONE, present::PcKey{0, 0x44}},
      {SDLK_F12, KMOD_NONE, present::PcKey{0, 0x86}},
      {SDLK_UP, KMOD_NONE, present::PcKey{0, 0x48}},
      {SDLK_PAGEDOWN, KMOD_NONE, present::PcKey{0, 0x51}},
      {SDLK_KP_8, KMOD_NUM, present::PcKey{'8', 0x48}},
      {SDLK_KP_8, KMOD_NONE, present::PcKey{0, 0x48}},
      {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
      {SDLK_CAPSLOCK, KMOD_NONE, std::nullopt},
  };
  for (const Case& c : cases) {
    SDL_Keysym key{};
    key.sym = c.sym;
    key.mod = c.mod;
    EXPECT_EQ(present::pcKeyForSdl(key), c.key) << "key " << c.sym << " mod " << c.mod;
  }
}

}  // namespace
