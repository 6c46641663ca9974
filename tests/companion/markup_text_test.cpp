// File names reach the grid pictures as markup text: markup characters escaped, well-formed
// UTF-8 kept, and every byte that would make the document ill-formed replaced.
#include <gtest/gtest.h>

#include <string>

#include "companion/grid_picture.h"

namespace companion {
namespace {

constexpr char kReplaced[] = "\xEF\xBF\xBD";

TEST(MarkupText, EscapesMarkupKeepsUtf8AndReplacesWhatXmlRefuses) {
  struct Case {
    std::string given;
    std::string shown;
  };
  const std::string r = kReplaced;
  for (const Case& c : {
           Case{"a&b<c>\"d'", "a&amp;b&lt;c&gt;&quot;d&#39;"},
           Case{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
           Case{"tab\there\x7F", "tab" + r + "here" + r},
           Case{"\xFF\xC0\x80", r + r + r},           // never in UTF-8; an overlong form
           Case{"\xE0\x80\x80", r + r + r},           // overlong three-byte form
           Case{"\xED\xA0\x80", r + r + r},           // a surrogate
           Case{"\xF4\x90\x80\x80", r + r + r + r},   // past U+10FFFF
           Case{"end\xE2\x82", "end" + r + r},        // cut short
       }) {
    EXPECT_EQ(markupText(c.given), c.shown) << c.given;
  }
}

}  // namespace
}  // namespace companion
