// The CSV and JSON Lines output read back: the documented columns, and the same hits and
// summaries as the text output.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "tests/companion/companion_run.h"

namespace companion::testing {
namespace {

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
    while (i < line.size() && (std::isdigit(static_cast<unsigned char>(line[i])) || line[i] == '.'))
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
  ASSERT_EQ(jsonRows.size() + 1, csvRows.size());
  for (std::size_t r = 0; r < jsonRows.size(); ++r) {
    const std::map<std::string, std::string> object = jsonObject(jsonRows[r]);
    const std::vector<std::string> f = csvFields(csvRows[r + 1]);
    for (std::size_t c = 0; c < kColumns.size(); ++c) {
      const auto value = object.find(kColumns[c]);
      if (f[c].empty()) {
        EXPECT_EQ(value, object.end()) << kColumns[c] << " in " << jsonRows[r];
      } else {
        ASSERT_NE(value, object.end()) << kColumns[c] << " missing in " << jsonRows[r];
        EXPECT_EQ(value->second, f[c]) << kColumns[c];
      }
    }
    EXPECT_EQ(object.size(),
              static_cast<std::size_t>(std::count_if(
                  f.begin(), f.end(), [](const std::string& s) { return !s.empty(); })));
  }
}

TEST_F(Formats, ReadoutRecordsCarryTheLettersOfEverySeries) {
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

}  // namespace
}  // namespace companion::testing
