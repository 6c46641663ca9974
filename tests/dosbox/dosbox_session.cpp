#include "tests/dosbox/dosbox_session.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/run_program.h"

namespace dosbox_test {
namespace {

// DOSBox at full speed for the interpreter, with nothing to hear and no window to show.
constexpr int kSessionSeconds = 60;
constexpr int kLargestExitCode = 255;

std::string configuration(std::string_view machine, const std::string& drive) {
  std::string text;
  text += "[sdl]\nfullscreen=false\noutput=surface\n";
  text += "[dosbox]\nmachine=" + std::string(machine) + "\nmemsize=4\n";
  text += "[cpu]\ncore=normal\ncycles=max\n";
  text += "[mixer]\nnosound=true\n";
  text += "[speaker]\npcspeaker=false\n";
  text += "[autoexec]\nmount c \"" + drive + "\"\nc:\ncall RUN.BAT\nexit\n";
  return text;
}

std::map<std::string, std::vector<std::uint8_t>> filesIn(const std::string& folder) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::vector<unsigned char> bytes = tools_test::readAll(folder + "/" + name);
    files[name] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  closedir(dir);
  return files;
}

}  // namespace

DosboxSession runInDosbox(std::string_view machine, const std::vector<DosFile>& files,
                          const std::vector<std::string>& batch) {
  tools_test::TempDir home;
  const std::string drive = home.file("c");
  mkdir(drive.c_str(), 0755);
  for (const DosFile& file : files) tools_test::writeAll(drive + "/" + file.name, file.bytes);
  std::string lines;
  for (const std::string& line : batch) lines += line + "\r\n";
  tools_test::writeAll(drive + "/RUN.BAT", lines);
  const std::string conf = home.file("dosbox.conf");
  tools_test::writeAll(conf, configuration(machine, drive));

  tools_test::ProgramCall call;
  call.args = {DOSBOX, "-conf", conf, "-noconsole"};
  // HOME: DOSBox keeps its own settings and captures there, one folder per session.
  call.setEnv = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"HOME", home.path()}};
  call.unsetEnv = {"DISPLAY", "WAYLAND_DISPLAY"};
  call.closeInput = true;
  call.timeoutSeconds = kSessionSeconds;
  const tools_test::ProgramRun run = tools_test::runProgram(call);

  DosboxSession session;
  session.ended = run.exitCode == 0;
  session.log = run.output + run.errors;
  session.files = filesIn(drive);
  return session;
}

DosFile dosProgram(const std::string& name) {
  const std::vector<unsigned char> bytes = tools_test::readAll(std::string(DOS_PROGRAMS_DIR) + "/" + name);
  return {name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

std::vector<std::string> runAndDump(const std::string& command) {
  std::vector<std::string> batch{"@echo off", command + " > OUT.TXT"};
  // IF ERRORLEVEL n holds for every code from n up, so one line a code writes the exact one. The
  // shell opens a line's output file before it tests the condition: append, or every line that
  // does not hold would empty the file.
  for (int code = 0; code <= kLargestExitCode; ++code) {
    const std::string n = std::to_string(code);
    const std::string below = code < kLargestExitCode ? " IF NOT ERRORLEVEL " + std::to_string(code + 1) : "";
    batch.push_back("IF ERRORLEVEL " + n + below + " ECHO " + n + " >>EXIT.TXT");
  }
  batch.push_back("DUMP");
  batch.push_back("exit");
  return batch;
}

std::string outputText(const DosboxSession& session) {
  const auto found = session.files.find("OUT.TXT");
  if (found == session.files.end()) return {};
  return std::string(found->second.begin(), found->second.end());
}

int exitCode(const DosboxSession& session) {
  const auto found = session.files.find("EXIT.TXT");
  if (found == session.files.end()) return -1;
  const std::string text(found->second.begin(), found->second.end());
  if (text.empty() || text[0] < '0' || text[0] > '9') return -1;
  return std::stoi(text);
}

}  // namespace dosbox_test
