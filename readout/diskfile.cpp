// Writing a Diskfile (the run of letters, with or without one line end, replacing any file of the
// same name) and listing the diskfiles of the current folder.
#include "readout/program.h"

#include "readout/console/errors.h"

namespace readout {

int writeDiskfile(Program& p, const std::string& name, const std::string& text, bool lineEnd) {
  FileServices& files = p.files;
  if (const int error = files.closeAll(); error != 0) return error;
  if (const int error = files.openForOutput(name); error != 0) return error;
  if (const int error = files.writeText(text, lineEnd); error != 0) {
    files.closeAll();  // the earlier contents stay in place
    return error;
  }
  return files.closeFile();
}

int listDiskfiles(Program& p) {
  const int error = p.files.listFiles("????????", p.con);
  // A folder without a single diskfile is where every user starts: the dialog goes on with the
  // empty listing instead of ending the program (and losing what was typed) on "File not found".
  return error == kFileNotFound ? 0 : error;
}

std::string askNewDiskfileName(Console& con) {
  con.printSpaces(13);
  con.printLine("Enter a name for the new disk file");
  con.printSpaces(12);
  con.printLine("(maximum of 8 letters, no extension)");
  con.printLine("");
  return con.inputField(
      "CAUTION: If the name you enter exists, it will be ERASED and written over          ", kText);
}

}  // namespace readout
