#pragma once
// The readout program's file and program services over the file system of the current directory.
// Every failing operation returns its error number (errors.h); 0 means success.
#include <cstdio>
#include <string>
#include <string_view>

#include "readout/console/file_output_target.h"

namespace readout {

class Console;

class FileServices {
 public:
  FileServices() = default;
  ~FileServices();
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;

  // File 1. openForOutput creates or replaces the file; what is written reaches the name only when
  // the file is closed, so a failed write leaves the earlier contents in place.
  int openForOutput(std::string_view name);
  int openForInput(std::string_view name);
  int writeText(std::string_view text, bool lineEnd);
  int readField(std::string& field);  // the reading rule for files
  int closeFile();
  // Also finishes a file being written; returns the error of that, if any.
  int closeAll();

  // The directory line, 18-column cells, free space and "Bytes free", printed on `console`.
  int listFiles(std::string_view pattern, Console& console);
  int deleteFiles(std::string_view name);
  int renameFile(std::string_view oldName, std::string_view newName);
  // Runs a command line through the command processor (COMSPEC with "/C ", or /bin/sh -c), the
  // terminal handed over for its run; waits, ignores its result. A command that /bin/sh would not
  // find is not started: kBadCommand is shown on `console` and a key awaited.
  int runChild(std::string_view commandLine, Console& console);

 private:
  enum class Mode { Closed, Input, Output };
  Mode mode_ = Mode::Closed;
  std::FILE* file_ = nullptr;
  OutputTarget output_;  // where the file being written goes
  bool atEnd_ = false;
  int pendingWriteError_ = 0;
};

}  // namespace readout
