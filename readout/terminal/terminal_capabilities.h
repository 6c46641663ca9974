#pragma once
// What the terminal named by TERM can do beyond the plain forms every terminal has, from its
// terminfo entry: a scroll of the margins by a count, erases in the current background and an
// erase of an exact count of cells, and its number of colours.
namespace terminal {

struct TerminalCapabilities {
  bool scrollControl = false;    // CSI n S scrolls the margins up (terminfo's indn)
  bool backColourErase = false;  // erased and scrolled-in cells take the current background (bce)
  bool eraseCharacters = false;  // CSI n X erases n cells from the cursor (ech)
  int colours = 8;
};

// A TERM without a terminfo entry here (or none) has only the plain forms.
TerminalCapabilities capabilitiesOf(const char* term);

}  // namespace terminal
