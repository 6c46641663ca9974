// Names beyond ASCII: typed and shown in the console's character set, stored in UTF-8, so that
// listings, opening, erasing and renaming agree with what other programs show.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "readout/console/console.h"
#include "readout/console/display.h"
#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "readout/console/name_charset.h"
#include "tests/console/files_test_dir.h"
#include "tests/support/scripted_keys.h"

namespace readout {
namespace {

struct NameCase {
  const char* console;
  const char* fileSystem;
};

// Both ways: ASCII as itself, the upper half as the characters the console shows for it.
const NameCase kBothWays[] = {
    {"MYFILE", "MYFILE"},           {"caf\x82", "caf\u00e9"},      {"N\x90" "E", "N\u00c9E"},
    {"\xE1" "ber", "\u00df" "ber"}, {"\xE0\xEB", "\u03b1\u03b4"},   {"\xB0\xDB", "\u2591\u2588"},
    {"\xFF", "\u00a0"},             {"sub/n\x82", "sub/n\u00e9"},
};

TEST(NameCharset, ConvertsBothWays) {
  for (const NameCase& c : kBothWays) {
    EXPECT_EQ(nameForFileSystem(c.console), c.fileSystem) << c.fileSystem;
    EXPECT_EQ(nameForConsole(c.fileSystem), c.console) << c.fileSystem;
  }
  for (int code = 0x80; code <= 0xFF; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(nameForConsole(nameForFileSystem(one)), one) << code;
  }
}

TEST(NameCharset, NamesTheConsoleCannotShowExactly) {
  // Characters outside the console's set show as '?'; bytes that are not UTF-8 as themselves.
  EXPECT_EQ(nameForConsole("\u65e5\u672c.TXT"), "??.TXT");
  EXPECT_EQ(nameForConsole("\xF0\x9F\x98\x80"), "?");
  EXPECT_EQ(nameForConsole("caf\x82"), "caf\x82");
  EXPECT_EQ(nameForConsole("\xC3"), "\xC3");
  EXPECT_EQ(nameForConsole("\xE2\x94"), "\xE2\x94");
}

class FileNamesBeyondAscii : public testing::TempDirTest {
 protected:
  ScriptedKeys keys;
  NullDisplay display;
  Console console{keys, display};
  FileServices files;
};

TEST_F(FileNamesBeyondAscii, ATypedNameIsTheFileOthersSee) {
  ASSERT_EQ(files.openForOutput("caf\x82"), 0);
  ASSERT_EQ(files.writeText("ABC", false), 0);
  ASSERT_EQ(files.closeFile(), 0);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"caf\u00e9"});
  EXPECT_EQ(readFile("caf\u00e9"), "ABC");
  EXPECT_EQ(files.renameFile("CAF\x82", "n\x82"), 0);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"n\u00e9"});
  EXPECT_EQ(files.deleteFiles("N\x82"), 0);
  EXPECT_TRUE(entriesOf(".").empty());
}

TEST_F(FileNamesBeyondAscii, AFileNamedInUtf8IsListedAndOpenedAsShown) {
  writeFile("n\u00e9", "ABC");
  writeFile("\u00e9t\u00e9.TXT", "DEF");
  ASSERT_EQ(files.listFiles("????????", console), 0);
  EXPECT_EQ(console.screen().rowText(2).substr(0, 18), "n\x82                ");
  EXPECT_EQ(files.openForInput("n\x82"), 0);
  std::string field;
  EXPECT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "ABC");
  // Wildcards count characters, not bytes.
  EXPECT_EQ(files.deleteFiles("???.TXT"), 0);
  EXPECT_EQ(entriesOf("."), std::set<std::string>{"n\u00e9"});
}

TEST_F(FileNamesBeyondAscii, ANameWrittenInTheConsolesBytesStillOpens) {
  writeFile("caf\x82", "ABC");  // as an earlier version stored it
  EXPECT_EQ(files.openForInput("caf\x82"), 0);
  EXPECT_EQ(files.deleteFiles("caf\x82"), 0);
  EXPECT_TRUE(entriesOf(".").empty());
}

}  // namespace
}  // namespace readout
