/*
 * Reads a field through the shared reader, capped at kMaxTextLength, and converts its status to an
 * error number.
 */
#include "readout/console/file_field_reader.h"

#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/core/field_reader.h"

namespace readout {

int readFileField(std::FILE* file, bool& ended, std::string& field) {
  const FieldResult read = readTextField(file, ended, field, kMaxTextLength);
  switch (read.status) {
    case FieldStatus::Read:
      return kNoError;
    case FieldStatus::EndOfFile:
      return kInputPastEndOfFile;
    case FieldStatus::TooLong:
      return kOutOfStringSpace;
    case FieldStatus::Failed:
      break;
  }
  // Only a failed read carries an errno value, so just that case goes through fileErrorFor.
  return fileErrorFor(read.error, FileAction::OpenForInput);
}

}  // namespace readout
