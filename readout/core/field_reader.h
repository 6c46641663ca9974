#pragma once
// The reading rule for one text field of an input file: blanks skipped, a quoted field running
// to the next quote, an unquoted one to a comma or carriage return, NUL bytes dropped, 1Ah the end
// of the file.
#include <cstddef>
#include <cstdio>
#include <string>

namespace readout {

enum class FieldStatus {
  Read,       // the field is stored
  EndOfFile,  // the file ended before the field began
  TooLong,    // the field is longer than the limit and was not stored
  Failed,     // a read failed; `error` holds its errno value
};

struct FieldResult {
  FieldStatus status = FieldStatus::Read;
  int error = 0;
};

// Reads the next field of `file` into `field`, storing at most `maxLength` characters. `ended`
// is set once a 1Ah byte has been met and makes every later read see the end of the file.
// `expectedLength` makes room for that many characters at first (a long field then grows
// without copies of itself); the field read may be shorter or longer.
FieldResult readTextField(std::FILE* file, bool& ended, std::string& field, std::size_t maxLength,
                          std::size_t expectedLength = 0);

}  // namespace readout
