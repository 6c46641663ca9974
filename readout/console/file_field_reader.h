#pragma once
// The reading rule for one text field of an input file: blanks skipped, a quoted field running
// to the next quote, an unquoted one to a comma or carriage return, NUL bytes dropped, 1Ah the end
// of the file.
#include <cstdio>
#include <string>

namespace readout {

// Reads the next field of `file` into `field`. `ended` is set once a 1Ah byte has been met and
// makes every later read see the end of the file. Returns 0, 62 at the end of the file, 14 for a
// field longer than the longest text value (the field is then not stored), or the error number
// of a failed read.
int readFileField(std::FILE* file, bool& ended, std::string& field);

}  // namespace readout
