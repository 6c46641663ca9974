// Reading one field of a file, byte fixtures on real files.
#include <gtest/gtest.h>

#include <string>

#include "readout/console/errors.h"
#include "readout/console/files.h"
#include "tests/console/files_test_dir.h"
#include "tests/support/file_open.h"

namespace readout {
namespace {

using namespace std::string_literals;

// The expected field counts only when error is 0; in the other cases the test checks that the
// caller's string was left alone.
struct FieldCase {
  const char* label;
  std::string bytes;
  int error;
  std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.label; }

class FieldReading : public testing::TempDirTest,
                     public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldReading, ReadsFirstField) {
  const FieldCase& c = GetParam();
  writeFile("INPUT", c.bytes);
  FileServices files;
  ASSERT_EQ(files.openForInput("INPUT"), 0);
  // A marker that no fixture contains, to show whether a failed read touched the string.
  std::string field = "unchanged";
  EXPECT_EQ(files.readField(field), c.error);
  if (c.error == 0) {
    EXPECT_EQ(field, c.field);
  } else {
    EXPECT_EQ(field, "unchanged");
  }
}

// Unquoted, a comma or a carriage return ends the field, a line feed is dropped, and one right
// before a return takes that return with it: AB, LF, CR, CD reads as ABCD. A quoted field runs to
// the next quote and keeps its line ends. Byte 0x1A ends the file in both. With nothing but blanks
// or zero bytes the read fails, yet a lone line end is an empty field. The limit is 32767
// characters, not counting trailing blanks of an unquoted field.
const FieldCase kFieldCases[] = {
    {"keyboard_file_without_line_end", "ABCDE", 0, "ABCDE"},
    {"converter_file_with_cr_lf", "ABCDE\r\n", 0, "ABCDE"},
    {"comma_ends_field", "ABC,DEF\r\n", 0, "ABC"},
    {"only_first_line", "ABC\r\nDEF\r\n", 0, "ABC"},
    {"carriage_return_alone_ends_field", "AB\rCD", 0, "AB"},
    {"line_feed_alone_dropped", "AB\nCD\r\n", 0, "ABCD"},
    {"line_feed_then_return_dropped", "AB\n\rCD\r\n", 0, "ABCD"},
    {"quote_to_end_of_file", "\"AB,C\r\nDE\r\n", 0, "AB,C\r\nDE\r\n"},
    {"quote_to_next_quote", "\"AB, C\"DE", 0, "AB, C"},
    {"quoted_keeps_trailing_blanks", "\"  AB  \"", 0, "AB  "},
    {"quoted_drops_leading_line_feed_and_tab", "\"\n\tAB", 0, "AB"},
    {"quoted_keeps_leading_return", "\"\r\nAB\"", 0, "\r\nAB"},
    {"blanks_around_unquoted", "   AB CD   \r\n", 0, "AB CD"},
    {"blanks_before_comma", "AB   ,CD", 0, "AB"},
    {"leading_tabs_removed", "\t \tAB", 0, "AB"},
    {"tab_before_quote_is_unquoted", "\t\"AB\"", 0, "\"AB\""},
    {"nul_bytes_dropped", "\0A\0B\0\r\0\n"s, 0, "AB"},
    {"nul_between_return_and_line_feed", "AB\r\0\nCD"s, 0, "AB"},
    {"end_of_file_byte_stops_reading",
     "AB\x1A"
     "CD\r\n",
     0, "AB"},
    {"end_of_file_byte_inside_quotes",
     "\"AB\x1A"
     "CD\"",
     0, "AB"},
    {"only_cr_lf_is_empty_field", "\r\n", 0, ""},
    {"only_line_feed_is_empty_field", "\n", 0, ""},
    {"two_letters", "AB", 0, "AB"},
    {"longest_field", std::string(32767, 'A'), 0, std::string(32767, 'A')},
    {"longest_field_with_trailing_blanks", std::string(32767, 'A') + "      \r\n", 0,
     std::string(32767, 'A')},
    {"empty_file", "", kInputPastEndOfFile, ""},
    {"only_blanks", "     ", kInputPastEndOfFile, ""},
    {"only_nul_bytes", "\0\0\0"s, kInputPastEndOfFile, ""},
    {"end_of_file_byte_first",
     "\x1A"
     "ABC",
     kInputPastEndOfFile, ""},
    {"blanks_then_end_of_file_byte",
     "   \x1A"
     "ABC",
     kInputPastEndOfFile, ""},
    {"one_past_longest_field", std::string(32768, 'A'), kOutOfStringSpace, ""},
    {"one_past_longest_quoted_field", "\"" + std::string(32768, 'A'), kOutOfStringSpace, ""},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, FieldReading, ::testing::ValuesIn(kFieldCases),
                         [](const ::testing::TestParamInfo<FieldCase>& each) {
                           return std::string(each.param.label);
                         });

class FieldSequence : public testing::TempDirTest {};

TEST_F(FieldSequence, LaterFieldsFollowTheirSeparators) {
  // The blank before CD is dropped, and CR LF counts as one separator. After the closing quote the
  // two blanks and the comma are passed over together, or an empty field would appear before GH.
  writeFile("INPUT", "AB, CD\r\n\"E,F\"  ,GH\r\n");
  FileServices files;
  ASSERT_EQ(files.openForInput("INPUT"), 0);
  std::string field;
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "AB");
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "CD");
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "E,F");
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "GH");
  // The line end after GH closes that field and doesn't start another, empty one.
  EXPECT_EQ(files.readField(field), kInputPastEndOfFile);
}

TEST_F(FieldSequence, NothingIsReadAfterEndOfFileByte) {
  writeFile("INPUT",
            "AB,\x1A"
            "CD,EF");
  FileServices files;
  ASSERT_EQ(files.openForInput("INPUT"), 0);
  std::string field;
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "AB");
  // The comma before 0x1A does not promise an empty field: the read fails. The second try shows
  // that the end lasts and that CD is not reached.
  EXPECT_EQ(files.readField(field), kInputPastEndOfFile);
  EXPECT_EQ(files.readField(field), kInputPastEndOfFile);
}

TEST_F(FieldSequence, ReopeningStartsAfresh) {
  writeFile("INPUT", "\x1A");
  writeFile("OTHER", "XYZ");
  FileServices files;
  std::string field;
  ASSERT_EQ(files.openForInput("INPUT"), 0);
  EXPECT_EQ(files.readField(field), kInputPastEndOfFile);
  // INPUT has not been closed here. Opening another file must succeed all the same and forget that
  // the end was reached.
  ASSERT_EQ(files.openForInput("OTHER"), 0);
  ASSERT_EQ(files.readField(field), 0);
  EXPECT_EQ(field, "XYZ");
}

TEST_F(FieldSequence, FileOneInTheWrongState) {
  FileServices files;
  std::string field;
  EXPECT_EQ(files.readField(field), kBadFileNameOrNumber);
  EXPECT_EQ(files.writeText("AB", false), kBadFileNameOrNumber);

  ASSERT_EQ(files.openForOutput("OUT"), 0);
  // Reading from a file open for output counts as being past its end, while writing to one open
  // for input, below, gives kBadFileMode.
  EXPECT_EQ(files.readField(field), kInputPastEndOfFile);
  ASSERT_EQ(files.closeFile(), 0);

  ASSERT_EQ(files.openForInput("OUT"), 0);
  EXPECT_EQ(files.writeText("AB", false), kBadFileMode);
  EXPECT_EQ(files.closeAll(), 0);
  EXPECT_FALSE(fileOpen(files));
  // Closing with nothing open is no error, so closeAll may be called again.
  EXPECT_EQ(files.closeAll(), 0);
  EXPECT_EQ(files.readField(field), kBadFileNameOrNumber);
}

}  // namespace
}  // namespace readout
