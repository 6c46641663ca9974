/*
 * Draws one search hit again from its JSON line. The record is checked first, then its file is
 * read and its letters shifted as for the search, and last the hit's positions become marked cells
 * in a grid as wide as the skip. A check that fails ends the work with an empty text, so no partly
 * marked grid is returned.
 */
#include "web/readout/hit_grid.h"

#include <optional>
#include <vector>

#include "companion/grid_picture.h"
#include "companion/json_value.h"
#include "companion/report.h"
#include "companion/source_text.h"
#include "readout/core/alphabet.h"

namespace web {

namespace {

std::optional<companion::Direction> directionNamed(const std::string& name) {
  for (const companion::Direction d : {companion::Direction::Forward, companion::Direction::Backward})
    if (companion::directionName(d) == name) return d;
  return std::nullopt;
}

}  // namespace

std::string hitGridSvg(std::string_view record) {
  const std::optional<companion::JsonValue> hit = companion::JsonValue::parse(record);
  if (!hit) return {};
  const auto text = [&](const char* key) {
    const companion::JsonValue* value = hit->member(key);
    return value ? value->string() : nullptr;
  };
  const auto whole = [&](const char* key) {
    const companion::JsonValue* value = hit->member(key);
    return value ? value->whole() : std::nullopt;
  };
  const std::string* kind = text("record");
  const std::string* file = text("file");
  const std::string* word = text("word");
  const std::string* direction = text("direction");
  const std::optional<std::uint64_t> skip = whole("skip");
  const std::optional<std::uint64_t> series = whole("series");
  const companion::JsonValue* positions = hit->member("positions");
  // The dereferences below rely on these tests. A skip of 0 is refused because the skip becomes
  // the width of the grid's rows.
  if (!kind || *kind != "hit" || !file || !word || !direction || !skip || *skip == 0 || !series ||
      !positions || !positions->array() || !directionNamed(*direction))
    return {};

  const companion::SourceResult source = companion::readSource(*file, companion::InputKind::Detect);
  if (!source.error.empty()) return {};
  // The page searches as `readout` does by default: the +4 step of the letters as read.
  std::string letters = source.text.cipher;
  readout::shiftPlusFour(letters);

  // With 100 letters a skip of 101 is refused, and with a skip of 7 so is series 8.
  if (*skip > letters.size() || *series > *skip) return {};

  companion::GridPicture picture;
  picture.name = *file;
  picture.letters = letters;
  picture.width = static_cast<std::size_t>(*skip);
  picture.words = {*word};
  companion::GridHit marked{0, picture.width, static_cast<std::size_t>(*series),
                            *directionNamed(*direction), {}};
  for (const companion::JsonValue& position : *positions->array()) {
    const std::optional<std::uint64_t> at = position.whole();
    // Positions count from 1, so in 100 letters 100 is the last one accepted; a single bad
    // position discards the whole picture.
    if (!at || *at == 0 || *at > letters.size()) return {};
    marked.cells.push_back(picture.cellOf(static_cast<std::size_t>(*at)));
  }
  // The rows are chosen while marked still holds its cells, before it is moved into the picture.
  companion::showRowsOf(picture, marked);
  picture.hits = {std::move(marked)};
  return companion::gridSvg(picture);
}

}  // namespace web
