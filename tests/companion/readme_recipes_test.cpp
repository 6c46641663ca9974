// The README's recipes for GNU parallel: each starts a job a core, so each job must keep to one
// thread (else every job takes every core), and the ssh recipe, which copies through rsync, says
// that rsync must be installed (Debian's parallel does not bring it).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The README's indented command lines, each with its continuation lines joined.
std::vector<std::string> readmeCommands() {
  std::ifstream in(std::filesystem::path(SOURCE_DIR) / "README.md");
  std::vector<std::string> commands;
  bool continued = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("    ")) {
      continued = false;
      continue;
    }
    if (continued) {
      commands.back() += line;
    } else {
      commands.push_back(line);
    }
    continued = line.ends_with("\\");
  }
  return commands;
}

TEST(ReadmeRecipes, ParallelJobsKeepToOneThreadAndTheSshRecipeNamesRsync) {
  std::size_t recipes = 0;
  std::string previous;
  for (const std::string& command : readmeCommands()) {
    if (command.find("    parallel ") == 0 && command.find("readout") != std::string::npos) {
      ++recipes;
      EXPECT_NE(command.find("--threads 1"), std::string::npos) << command;
      if (command.find(" -S ") != std::string::npos) {
        EXPECT_NE(previous.find("rsync"), std::string::npos) << previous;
      }
    }
    previous += command;  // the comments above a command are lines of the block too
    if (command.find("    #") != 0) previous.clear();
  }
  EXPECT_EQ(recipes, 2u);
}

}  // namespace
