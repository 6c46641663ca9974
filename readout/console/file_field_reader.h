#pragma once
// The file services' reading of one text field, by the shared reading rule, with its failures as
// the error numbers of the services.
#include <cstdio>
#include <string>

namespace readout {

// Reads the next field of `file` into `field`. `ended` is set once a 1Ah byte has been met and
// makes every later read see the end of the file. Returns 0, 62 at the end of the file, 14 for a
// field longer than the longest text value (the field is then not stored), or the error number
// of a failed read.
int readFileField(std::FILE* file, bool& ended, std::string& field);

}  // namespace readout
