// The CSV and JSON Lines output read back: the documented columns, and the same hits and
// summaries as the text output.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "companion/json_text.h"
#include "companion/report.h"
#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

// Runs readout on small scratch files and checks that its text, CSV and JSON Lines outputs carry
// the same records, and how file names and small figures are written in them. csvFields and
// jsonObject turn a line back into plain strings, so figures are compared as printed, not as
// numbers. The first Formats test rebuilds the text lines from CSV fields, and the second holds
// the JSON objects against the CSV rows. The order of kColumns gives the field numbers f[0] to
// f[12] used below.
const std::vector<std::string> kColumns = {
    "record",           "file",    "skip", "series",   "direction", "word",
    "positions",        "letters", "hits", "expected", "shuffles",  "shuffled_mean",
    "shuffled_at_least"};

// One CSV record (quoted fields with doubled quotes; no line ends inside fields here).
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // A doubled quote inside quotes is one quote of the value. It is tested before the closing
      // quote, or it would end the field early: "a,""b" reads as a,"b in one field.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A flat JSON object of strings, numbers and arrays of numbers, each value kept as its text
// (strings unescaped, arrays as their numbers joined by blanks). Fails the test on anything else.
std::map<std::string, std::string> jsonObject(const std::string& line) {
  std::map<std::string, std::string> object;
  // The lambdas below share this index by reference, and each leaves it just past what it read.
  // They use EXPECT because gtest's ASSERT returns without a value and cannot stand in a function
  // that returns one.
  std::size_t i = 0;
  auto expect = [&](char c) {
    EXPECT_LT(i, line.size());
    EXPECT_EQ(line[i], c) << line << " at " << i;
    ++i;
  };
  auto string = [&] {
    std::string s;
    expect('"');
    while (i < line.size() && line[i] != '"') {
      if (line[i] == '\\') {
        ++i;
        if (line[i] == 'u') {
          s += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
          i += 4;
        } else {
          s += line[i];
        }
      } else {
        s += line[i];
      }
      ++i;
    }
    expect('"');
    return s;
  };
  auto number = [&] {
    const std::size_t start = i;
    while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) ||
                               std::string_view(".e-+").find(line[i]) != std::string_view::npos))
      ++i;
    EXPECT_GT(i, start) << line;
    return line.substr(start, i - start);
  };
  expect('{');
  while (i < line.size() && line[i] != '}') {
    if (line[i] == ',') ++i;
    const std::string key = string();
    expect(':');
    if (line[i] == '"') {
      object[key] = string();
    } else if (line[i] == '[') {
      ++i;
      std::string items;
      while (line[i] != ']') {
        if (line[i] == ',') ++i;
        if (!items.empty()) items += ' ';
        items += number();
      }
      ++i;
      object[key] = items;
    } else {
      object[key] = number();
    }
  }
  expect('}');
  EXPECT_EQ(i, line.size()) << line;
  return object;
}

class Formats : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    // A name with a comma and a quote, to be quoted in CSV and escaped in JSON.
    file = write("a,\"b", "\"The god sat; a dog, a doG, at DOG\nstood by god.\"");
    args = {"--skips", "1-3", "--raw", "--find", "god,Dog", "--shuffle", "3", file};
  }
  std::string file;
  std::vector<std::string> args;
};

// Takes the arguments by value, so the fixture's own list stays without a format and still gives
// the text output when run as it is.
std::vector<std::string> with(std::vector<std::string> args, const std::string& format) {
  args.insert(args.begin(), {"--format", format});
  return args;
}

TEST_F(Formats, CsvHasTheDocumentedColumnsAndTheTextsHits) {
  const Outcome text = runInProcess(args);
  const Outcome csv = runInProcess(with(args, "csv"));
  ASSERT_EQ(csv.code, 0) << csv.err;
  const std::vector<std::string> rows = lines(csv.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(csvFields(rows[0]), kColumns);

  std::vector<std::string> hitsAsText;
  std::vector<std::string> summaries;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> f = csvFields(rows[r]);
    // Fatal, because fields up to f[12] are read next. A comma in the file name that was not
    // quoted would show here as an extra field.
    ASSERT_EQ(f.size(), kColumns.size()) << rows[r];
    EXPECT_EQ(f[1], file);
    if (f[0] == "hit") {
      hitsAsText.push_back(f[5] + " skip " + f[2] + " series " + f[3] + " " + f[4] + ": " + f[6]);
    } else {
      ASSERT_EQ(f[0], "word");
      EXPECT_EQ(f[10], "3");
      summaries.push_back(f[5] + ": " + f[8] + " hits, " + f[9] + " expected, " + f[11] +
                          " per shuffled copy, " + f[12] + " of 3 copies with at least as many");
    }
  }
  std::vector<std::string> fromText = lines(text.out);
  // The text must hold these lines and no others, first the hits and then the summaries. The sizes
  // are compared first because the slices below could otherwise run past the end.
  ASSERT_EQ(fromText.size(), hitsAsText.size() + summaries.size());
  EXPECT_EQ(std::vector<std::string>(fromText.begin(),
                                     fromText.begin() + static_cast<long>(hitsAsText.size())),
            hitsAsText);
  EXPECT_EQ(std::vector<std::string>(fromText.begin() + static_cast<long>(hitsAsText.size()),
                                     fromText.end()),
            summaries);
  // god forwards twice and backwards once at skip 1, among others.
  EXPECT_NE(std::find(hitsAsText.begin(), hitsAsText.end(), "GOD skip 1 series 1 forward: 4 5 6"),
            hitsAsText.end());
}

TEST_F(Formats, JsonLinesHoldTheSameRecords) {
  const Outcome csv = runInProcess(with(args, "csv"));
  const Outcome json = runInProcess(with(args, "json"));
  ASSERT_EQ(json.code, 0) << json.err;
  const std::vector<std::string> csvRows = lines(csv.out);
  const std::vector<std::string> jsonRows = lines(json.out);
  // CSV has a header row that JSON Lines lacks, so JSON row r belongs to CSV row r + 1.
  ASSERT_EQ(jsonRows.size() + 1, csvRows.size());
  for (std::size_t r = 0; r < jsonRows.size(); ++r) {
    const std::map<std::string, std::string> object = jsonObject(jsonRows[r]);
    const std::vector<std::string> f = csvFields(csvRows[r + 1]);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      const auto value = object.find(kColumns[c]);
      // Where a record has no value for a column, CSV has an empty field and JSON leaves the key
      // out.
      if (f[c].empty()) {
        EXPECT_EQ(value, object.end()) << kColumns[c] << " in " << jsonRows[r];
      } else {
        ASSERT_NE(value, object.end()) << kColumns[c] << " missing in " << jsonRows[r];
        EXPECT_EQ(value->second, f[c]) << kColumns[c];
      }
    }
    // The loop has found the filled columns in the object; equal counts then rule out keys that
    // are not columns.
    EXPECT_EQ(object.size(),
              static_cast<std::size_t>(std::count_if(
                  f.begin(), f.end(), [](const std::string& s) { return !s.empty(); })));
  }
}

TEST_F(Formats, ReadoutRecordsCarryTheLettersOfEverySeries) {
  // The letters move four places on in an alphabet of 21, without J, U, W, X and Z: S, the 18th,
  // wraps round to A and Y to D, so STVYABC reads ABCDEFG. Skip 3 then takes letters 1, 4, 7
  // (ADG), 2, 5 (BE) and 3, 6 (CF).
  const std::string disk = write("DISK", "STVYABC");
  const Outcome json = runInProcess({"--format", "json", "--skips", "3", disk});
  ASSERT_EQ(json.code, 0) << json.err;
  std::vector<std::string> seen;
  for (const std::string& row : lines(json.out)) {
    const auto object = jsonObject(row);
    seen.push_back(
        object.at("record") + " " +
        (object.count("skip") ? object.at("skip") + "/" + object.at("series") + " " : "") +
        object.at("letters"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"plaintext ABCDEFG", "series 3/1 ADG", "series 3/2 BE",
                                            "series 3/3 CF"}));
}

// Expected counts too small for three decimals keep their order of magnitude.
TEST(CountFigure, KeepsTheOrderOfMagnitudeOfSmallCounts) {
  struct Case {
    double value;
    const char* shown;
  };
  // Zero keeps its three decimals. 0.0004994 would round to 0.000 and so takes the exponent form,
  // while 0.0005 still rounds up to 0.001 and stays a plain decimal.
  for (const Case& c : {Case{0, "0.000"}, Case{0.0004994, "4.99e-04"}, Case{0.00000123, "1.23e-06"},
                        Case{0.0005, "0.001"}, Case{2.5, "2.500"}, Case{12345.6789, "12345.679"}})
    EXPECT_EQ(countFigure(c.value), c.shown) << c.value;
}

// The 55 is the number of starting places: the text has 63 letters, and five letters at skip 2
// reach 8 places past the first, which leaves 63 - 8. Two directions make 110, and each letter has
// a share of 3/63 = 1/21, so 110 / 4084101 = 2.69e-05.
TEST_F(ScratchFolder, ARareWordsExpectationShowsInEveryFormat) {
  // Every letter of the alphabet three times: a five-letter word is expected 2 x 55 / 21^5 times.
  const std::string file = write("T", "abcdefghiklmnopqrstvy abcdefghiklmnopqrstvy"
                                      " abcdefghiklmnopqrstvy");
  struct Case {
    const char* format;
    const char* figure;
  };
  for (const Case& c : {Case{"text", ", 2.69e-05 expected"}, Case{"csv", ",2.69e-05,"},
                        Case{"json", R"("expected":2.69e-05})"}}) {
    const Outcome outcome =
        runInProcess({"--format", c.format, "--skips", "2", "--find", "bdfhk", file});
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(c.figure), std::string::npos) << c.format << ": " << outcome.out;
  }
}

// JSON must be UTF-8: bytes of a name that are not are written as escapes a reader can turn back
// into the very bytes; what is UTF-8 stays as it is.
TEST(JsonText, EscapesEveryByteThatIsNotUtf8) {
  struct Case {
    std::string bytes;
    std::string json;
  };
  for (const Case& c : {
           Case{"plain \"q\" \\ \t", R"("plain \"q\" \\ \u0009")"},
           Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x9c", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\x9c\""},
           Case{"latin1 caf\xe9", R"("latin1 caf\udce9")"},
           Case{"cut \xc3", R"("cut \udcc3")"},
           Case{"\xc0\xaf overlong", R"("\udcc0\udcaf overlong")"},
           Case{"\xed\xa0\x80 surrogate", R"("\udced\udca0\udc80 surrogate")"},
           Case{"\xf4\x90\x80\x80 too high", R"("\udcf4\udc90\udc80\udc80 too high")"},
           Case{"\x80\xbf stray", R"("\udc80\udcbf stray")"},
       })
    EXPECT_EQ(jsonString(c.bytes), c.json) << c.bytes;
}

TEST_F(ScratchFolder, JsonLinesNameAFileThatIsNotUtf8InUtf8) {
  const std::string file = write("caf\xe9", "STVYABC");
  const Outcome json = runInProcess({"--format", "json", "--skips", "2", "--find", "abc", file});
  ASSERT_EQ(json.code, 0) << json.err;
  // The folder's path goes in unescaped, so it must hold no character that JSON escapes; the E9 of
  // the name is the one byte expected as an escape.
  const std::string escaped = (dir() / "caf").string() + "\\udce9";
  for (const std::string& row : lines(json.out))
    EXPECT_NE(row.find(R"("file":")" + escaped + '"'), std::string::npos) << row;
}

}  // namespace
}  // namespace companion::testing
