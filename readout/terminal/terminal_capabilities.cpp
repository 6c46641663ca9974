#include "readout/terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstring>

namespace terminal {
namespace {

// GNU screen's entry lists indn, but screen ignores CSI n S.
constexpr const char* kIgnoresScrollControl[] = {"screen"};

bool named(const char* term, const char* prefix) {
  return std::strncmp(term, prefix, std::strlen(prefix)) == 0;
}

// tigetstr's answer for a capability the entry lacks, or that is no string.
bool hasString(const char* capability) {
  const char* value = tigetstr(capability);
  return value != nullptr && value != reinterpret_cast<const char*>(-1);
}

}  // namespace

TerminalCapabilities capabilitiesOf(const char* term) {
  TerminalCapabilities found;
  if (term == nullptr || *term == 0) return found;
  int error = 0;
  // The entry is read for its capabilities only: no descriptor of ours is looked at.
  TERMINAL* previous = cur_term;
  if (setupterm(term, -1, &error) != OK) {
    set_curterm(previous);
    return found;
  }
  found.backColourErase = tigetflag("bce") > 0;
  found.scrollControl = hasString("indn");
  found.eraseCharacters = hasString("ech");
  if (const int count = tigetnum("colors"); count > 0) found.colours = count;
  for (const char* prefix : kIgnoresScrollControl)
    if (named(term, prefix)) found.scrollControl = false;
  del_curterm(set_curterm(previous));
  return found;
}

}  // namespace terminal
