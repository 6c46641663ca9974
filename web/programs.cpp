/*
 * Keeps the built-in programs in one constant table and hands out a view of it, valid throughout
 * the run.
 */
#include "web/programs.h"

#include <array>

namespace web {

namespace {

constexpr std::array kPrograms{
    BuiltInProgram{.name = "PLATE1", .file = "PLATE1.EXE", .kind = ProgramKind::Picture},
    BuiltInProgram{.name = "PLATE2", .file = "PLATE2.EXE", .kind = ProgramKind::Picture},
};

}  // namespace

std::span<const BuiltInProgram> builtInPrograms() { return kPrograms; }

}  // namespace web
