#pragma once
// The free space a listing reports under its files. One definition per platform, chosen at build
// time: the native build's asks the file system (free_space.cpp); the web page's asks the
// browser how much more its storage takes.
#include <string>

namespace readout {

// The bytes that may still be written into `folder`; 0 when that cannot be told.
double freeBytes(const std::string& folder);

}  // namespace readout
