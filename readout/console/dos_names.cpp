/*
 * Splits, checks, matches and orders file names by the DOS rules of eight characters and a
 * three-character extension. matchesShortPattern turns away entries outside that form, splits
 * pattern and entry at the first dot and compares each half cell by cell through matchesPart.
 * Letter case is folded by one helper for matching and ordering alike.
 */
#include "readout/console/dos_names.h"

#include <algorithm>
#include <cstddef>

namespace readout {
namespace {

// Folds a to z only, whatever the locale; other bytes stay as they are.
constexpr char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// A pattern part widened to `width` cells the way DOS does it: '*' becomes '?' up to the end,
// the rest padded with blanks. Returns false when the part does not fit.
bool widenPart(std::string_view part, std::size_t width, std::string& out) {
  out.clear();
  for (char c : part) {
    // Tested before the width, so a star after a full part still fits: "ABCDEFGH*" is accepted for
    // 8 cells. "AB*" becomes AB and six '?', and whatever follows the star is ignored.
    if (c == '*') {
      out.append(width - out.size(), '?');
      return true;
    }
    if (out.size() == width) return false;
    out.push_back(c);
  }
  out.append(width - out.size(), ' ');
  return true;
}

bool matchesPart(std::string_view pattern, std::string_view part, std::size_t width) {
  std::string cells;
  if (part.size() > width || !widenPart(pattern, width, cells)) return false;
  for (std::size_t i = 0; i < width; ++i) {
    const char have = i < part.size() ? part[i] : ' ';
    // A '?' also matches the blank past the end of a short name, so "A?" matches both AB and A.
    if (cells[i] == '?') continue;
    if (upper(cells[i]) != upper(have)) return false;
  }
  return true;
}

}  // namespace

NameParts splitName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(name)};
  // The folder keeps its slash, so the two parts joined give the name back: "a/b.txt" splits into
  // "a/" and "b.txt".
  return {std::string(name.substr(0, slash + 1)), std::string(name.substr(slash + 1))};
}

bool hasWildcards(std::string_view entry) {
  return entry.find_first_of("?*") != std::string_view::npos;
}

bool refusedForNewFile(std::string_view entry) {
  return std::any_of(entry.begin(), entry.end(), [](char c) {
    // Without the cast, bytes above 127 could be negative and pass for control characters.
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("?*\"+,:;<=>[\\]|").find(c) != std::string_view::npos;
  });
}

ShortName splitShortName(std::string_view entry) {
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos) return {entry, {}};
  return {entry.substr(0, dot), entry.substr(dot + 1)};
}

bool fitsShortForm(std::string_view entry) {
  if (entry.empty() || entry.front() == '.') return false;
  const std::size_t dot = entry.find('.');
  if (dot == std::string_view::npos) return entry.size() <= 8;
  if (entry.find('.', dot + 1) != std::string_view::npos) return false;
  const std::size_t extension = entry.size() - dot - 1;
  // A closing dot with nothing after it does not fit: "NAME." has an extension of length 0.
  return dot <= 8 && extension >= 1 && extension <= 3;
}

bool matchesShortPattern(std::string_view pattern, std::string_view entry) {
  if (!fitsShortForm(entry)) return false;
  const ShortName want = splitShortName(pattern);
  const ShortName have = splitShortName(entry);
  // "*.*" also matches README, whose blank extension meets three '?', while "*" alone matches only
  // names without an extension.
  return matchesPart(want.name, have.name, 8) && matchesPart(want.extension, have.extension, 3);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return upper(x) == upper(y); });
}

bool lessIgnoringCase(std::string_view a, std::string_view b) {
  const auto byUpper = [](char x, char y) {
    return static_cast<unsigned char>(upper(x)) < static_cast<unsigned char>(upper(y));
  };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byUpper)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byUpper)) return false;
  // Names that differ only in case fall back to byte order, so two different names never compare
  // as equal.
  return a < b;
}

}  // namespace readout
