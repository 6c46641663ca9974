#pragma once
// The programs the page offers in its chooser, each with the platform it runs on. Today these are
// the picture programs on the emulated PC; a program of another kind is one more row and kind.
#include <span>
#include <string_view>

namespace web {

enum class ProgramKind {
  Picture,  // a picture program file run on the emulated PC
  Vexlor,   // the readout program, on the page's console and storage (vexlor/)
};

struct BuiltInProgram {
  std::string_view name;  // as the chooser and the page's address (program=NAME) spell it
  // Its file beside the page, gzipped (FILE.gz): fetched when the program is chosen and run, so
  // the page's first load does not carry it. Empty for a program built into the page.
  std::string_view file;
  ProgramKind kind;
};

std::span<const BuiltInProgram> builtInPrograms();

}  // namespace web
