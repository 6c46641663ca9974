#pragma once
// Runs of `readout` for the tests: in this process through its run function, or as the built
// program, with its output, error text and exit code; and a scratch folder for input files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace companion::testing {

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

Outcome runInProcess(const std::vector<std::string>& args);
// The built program, started through the shell with `arguments` (already quoted as needed).
Outcome runProgram(const std::string& arguments);
// A bash script, with the built program's path in $READOUT: its standard output and error and
// its exit code.
Outcome runScript(const std::string& script);

// A fresh folder for a test's files, removed afterwards.
class ScratchFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string write(const std::string& name, const std::string& bytes) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

std::vector<std::string> lines(const std::string& text);

}  // namespace companion::testing
