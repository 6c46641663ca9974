// The help switch `?` as the README's commands and the manual pages show it: quoted, since the
// shell expands a bare ? to any one-letter file name in the folder (`touch x; PLATE1 ?` would run
// the picture).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// A ? standing alone as a word, as the shell would take it.
const std::regex kBareQuestionMark(R"((^|\s)\?([\s;,.]|$))");

std::vector<std::string> linesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HelpSwitch, IsQuotedInTheReadmesCommandsAndEveryManualPage) {
  const std::filesystem::path source(SOURCE_DIR);
  for (const std::string& line : linesOf(source / "README.md")) {
    if (line.starts_with("    ")) {
      EXPECT_FALSE(std::regex_search(line, kBareQuestionMark)) << line;
    }
  }
  for (const auto& page : std::filesystem::directory_iterator(source / "man")) {
    if (page.path().extension() != ".1") continue;
    for (const std::string& line : linesOf(page.path())) {
      EXPECT_FALSE(std::regex_search(line, kBareQuestionMark)) << page.path().filename() << ": " << line;
    }
  }
}

}  // namespace
