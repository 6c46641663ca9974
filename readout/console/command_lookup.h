#pragma once
// Finding a command the way the DOS command processor does: the name as typed, then with the
// extensions of programs and batch files, in any letter case, folder after folder of a search
// path.
#include <optional>
#include <string>
#include <string_view>

namespace readout {

// The path of the executable file that `name` calls up in the folders of `searchPath` (a PATH
// value, an empty entry meaning the current folder), or nothing. In each folder, in this order:
// the name itself, then name.EXE, name.COM and name.BAT; an entry of exactly that spelling before
// one in another letter case. A name with a dot or a '/' is looked for as it is.
std::optional<std::string> findDosCommand(std::string_view name, std::string_view searchPath);

}  // namespace readout
