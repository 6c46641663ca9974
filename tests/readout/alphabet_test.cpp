/*
 * Pins down the 21-letter alphabet, which lacks J, U, W, X and Z. Keys are first folded into it by
 * normaliseKey or refused with nullopt; shiftPlusFour then moves a letter four places on, wrapping
 * from Y to A, and leaves characters outside the alphabet alone. CipherAlphabet and
 * PlusFourAlphabet are checked against the same results.
 */
#include "readout/core/alphabet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace readout {
namespace {

struct KeyCase {
  int code;
  std::optional<int> stored;
};

TEST(NormaliseKey, FoldsAndRefusesKeysInItsOrderOfTests) {
  const KeyCase cases[] = {
      {'A', 'A'},          {'a', 'A'},           {'y', 'Y'},          {'Y', 'Y'},
      {'j', 'I'},          {'J', 'I'},           {'u', 'V'},          {'U', 'V'},
      {'w', 'V'},          {'W', 'V'},           {'x', std::nullopt}, {'X', std::nullopt},
      {'z', std::nullopt}, {'Z', std::nullopt},  {'5', std::nullopt}, {' ', std::nullopt},
      {8, std::nullopt},   {13, std::nullopt},   {0, std::nullopt},   {'[', std::nullopt},
      {'`', std::nullopt}, {'{', std::nullopt},  {127, std::nullopt}, {200, std::nullopt},
      {64, std::nullopt},  {-1, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(normaliseKey(c.code), c.stored) << "key code " << c.code;
  }
}

TEST(NormaliseKey, StoresExactlyTheLettersOfTheAlphabet) {
  std::string stored;
  // Codes rise, so the order of first appearance matters: J gives a second I, and U gives V before
  // V itself comes, which still puts V right after T. Lower case adds nothing new.
  for (int code = 0; code < 256; ++code) {
    if (const std::optional<int> n = normaliseKey(code)) {
      ASSERT_NE(CipherAlphabet.find(static_cast<char>(*n)), std::string_view::npos) << code;
      if (stored.find(static_cast<char>(*n)) == std::string::npos) stored += static_cast<char>(*n);
    }
  }
  EXPECT_EQ(stored, CipherAlphabet);
}

TEST(ShiftPlusFour, ReplacesEachLetterByTheOneFourPlacesOn) {
  const std::string_view from = "ABCDEFGHIKLMNOPQRSTVY";
  const std::string_view to = "EFGHIKLMNOPQRSTVYABCD";
  for (std::size_t i = 0; i < from.size(); ++i) {
    EXPECT_EQ(shiftPlusFour(from[i]), to[i]) << from[i];
  }
  EXPECT_EQ(PlusFourAlphabet, to);
}

TEST(ShiftPlusFour, PassesEverythingElseUnchanged) {
  for (const char c : std::string_view("JUWXZabjuwz09 .\x01\xC1")) {
    EXPECT_EQ(shiftPlusFour(c), c) << static_cast<int>(c);
  }
}

TEST(ShiftPlusFour, WorksOnATextInPlace) {
  std::string text = "SATVYJu7";
  shiftPlusFour(text);
  EXPECT_EQ(text, "AEBCDJu7");
}

TEST(LowerForm, AddsThirtyTwo) {
  EXPECT_EQ(lowerForm('E'), 'e');
  EXPECT_EQ(lowerForm('Y'), 'y');
  // No range check: 0 gives 32, and 223 gives 255, the largest byte.
  EXPECT_EQ(lowerForm(0), 32);
  EXPECT_EQ(lowerForm(223), 255);
}

}  // namespace
}  // namespace readout
