#pragma once
// The error numbers of failed file-system calls: one errno value means different things to the
// user depending on what was being done.
namespace readout {

enum class FileAction {
  OpenForInput,   // opening or reading an existing file
  OpenForOutput,  // creating, writing, flushing or committing a file
  Delete,
  Rename,
  List,
};

int fileErrorFor(int errnoValue, FileAction action);

}  // namespace readout
