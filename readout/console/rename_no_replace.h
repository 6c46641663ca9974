#pragma once
// Renaming a file without ever replacing an existing entry. One definition per platform, chosen
// at build time: the native build's over renameat2 (rename_no_replace.cpp).
#include <string>

namespace readout {

// Gives `from` the name `to`, which must not exist; returns the error number (0 on success).
int renameNoReplace(const std::string& from, const std::string& to);

}  // namespace readout
