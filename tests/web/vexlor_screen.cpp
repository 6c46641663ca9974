// The native VEXLOR's screen for the web page's tests: the program run in the current directory
// with the keys given, until they run out, and its screen model printed as the page's
// screen-text element holds it.
//   vexlor_screen KEYS     each byte one key ("\r" Enter, "\x1b" Escape, "\b" Backspace)
#include <chrono>
#include <cstdio>
#include <string>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/files.h"
#include "readout/program.h"
#include "tests/support/scripted_keys.h"
#include "web/vexlor/screen_text.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vexlor_screen KEYS\n", stderr);
    return 2;
  }
  readout::ScriptedKeys keys;
  keys.type(argv[1]);
  readout::NullDisplay display;
  readout::Console console(keys, display);
  console.setStepLength(std::chrono::nanoseconds{0});
  readout::FileServices files;
  readout::Program program(console, files);
  try {
    readout::runProgram(program);
  } catch (const readout::KeysExhausted&) {
    // Where the page's run stands waiting for its next key.
  }
  files.closeAll();
  const std::string text = web::screenText(console.screen());
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
