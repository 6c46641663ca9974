#pragma once
// One DOSBox session without a display: a folder mounted as drive C, a batch file run in it, and
// the files the session left there.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dosbox_test {

struct DosFile {
  std::string name;  // upper case, 8.3
  std::vector<std::uint8_t> bytes;
};

struct DosboxSession {
  bool ended = false;   // DOSBox started, ran the batch and ended by itself in time
  std::string log;      // its standard output and error, for a failure's message
  std::map<std::string, std::vector<std::uint8_t>> files;  // drive C's files afterwards, by name
};

// Runs `batch` (lines, without line ends) as RUN.BAT on DOSBox's `machine` (its own name for a
// machine type: vgaonly, svga_et4000, ...) with `files` on drive C.
DosboxSession runInDosbox(std::string_view machine, const std::vector<DosFile>& files,
                          const std::vector<std::string>& batch);

// DUMP.COM and PATTERN.COM, as the build assembled them.
DosFile dosProgram(const std::string& name);

// The batch of one picture run: `command` with its output into OUT.TXT, its exit code into
// EXIT.TXT, then DUMP.COM's display state into DUMP.DAT.
std::vector<std::string> runAndDump(const std::string& command);

// What a session left: the text of OUT.TXT, and the exit code in EXIT.TXT (-1 when missing).
std::string outputText(const DosboxSession& session);
int exitCode(const DosboxSession& session);

}  // namespace dosbox_test
