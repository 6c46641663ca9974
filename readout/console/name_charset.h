#pragma once
// File names between the console's character set (the PC's, one byte a character, as typed and
// shown) and the file system's UTF-8, so that a name typed as "café" is the file `ls` shows as
// café.
#include <string>
#include <string_view>

namespace readout {

// The name as the file system spells it: ASCII as itself, every other byte as the UTF-8 of the
// character it shows.
std::string nameForFileSystem(std::string_view consoleName);

// The name as the console shows it. A character the console's set lacks shows as '?'; a byte that
// is not part of valid UTF-8 is taken as a console byte, so that such a name still shows and
// can be typed.
std::string nameForConsole(std::string_view fileSystemName);

}  // namespace readout
