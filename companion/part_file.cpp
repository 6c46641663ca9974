/*
 * Turns one part's counts into JSON text and back again. Writing goes from writePart down through
 * fileText and hitText, then closes the text with a digest of what came before. Reading runs the
 * other way in readPart: header first, then the files, whose checks need the header's word count
 * and part number, then the digest, and last whether the numbers agree with one another. Both
 * directions use shareOf for the range of copies and partBody's layout for the digest, so a change
 * to the written form has to be made on both sides.
 */
#include "companion/part_file.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "companion/json_text.h"
#include "companion/json_value.h"
#include "companion/sha256.h"

namespace companion {

namespace {

constexpr char kProgram[] = "readout part";
// The digest is taken over text closed with this ending, so the digested body is itself a complete
// JSON object.
constexpr std::string_view kBodyEnd = "}\n";
constexpr std::string_view kDigestStart = ",\n\"part_digest\":\"";
constexpr std::string_view kDigestEnd = "\"}\n";
constexpr std::size_t kDigestDigits = 64;
constexpr char kUnreadable[] = "not a readout part file, or one cut short";
constexpr char kFigureFormat[] = "%.17g";  // enough digits to read back the very double
// The longest finite value, such as -1.7976931348623157e+308, takes 24 characters and the closing
// null, so nothing is cut off.
constexpr int kFigureSize = 32;

std::string figure(double value) {
  char text[kFigureSize];
  std::snprintf(text, sizeof text, kFigureFormat, value);
  return text;
}

// Joins what `show` returns for each item with commas; an empty vector gives "[]".
template <typename T, typename Show>
std::string list(const std::vector<T>& items, Show&& show) {
  std::string out = "[";
  for (std::size_t k = 0; k < items.size(); ++k) out += (k ? "," : "") + show(items[k]);
  return out + "]";
}

std::string wholes(const std::vector<std::uint64_t>& items) {
  return list(items, [](std::uint64_t v) { return std::to_string(v); });
}

// A hit is a bare array, so its five items are known by place alone: skip, series, word index,
// direction (0 forward, 1 backward), positions. readHit relies on this order.
std::string hitText(const StoredHit& h) {
  return "[" + std::to_string(h.skip) + "," + std::to_string(h.series) + "," +
         std::to_string(h.word) + "," + (h.direction == Direction::Forward ? "0" : "1") + "," +
         list(h.positions, [](std::size_t p) { return std::to_string(p); }) + "]";
}

std::string fileText(const FilePart& f, bool withHits) {
  std::string out = R"({"file":)" + jsonString(f.name) + R"(,"digest":)" + jsonString(f.digest) +
                    R"(,"letters":)" + std::to_string(f.letters) + R"(,"found":)" +
                    wholes(f.found) + R"(,"expected":)" + list(f.expected, figure) +
                    R"(,"shuffled_hits":)" + wholes(f.shuffled.hits) +
                    R"(,"shuffled_at_least":)" + wholes(f.shuffled.atLeast);
  // With `withHits` set the member is written even for no hits, as an empty array, because
  // readFile treats a missing "hits" differently from an empty one.
  if (withHits) {
    out += ",\"hits\":[";
    for (std::size_t k = 0; k < f.hits.size(); ++k) out += (k ? ",\n" : "\n") + hitText(f.hits[k]);
    out += "]";
  }
  return out + "}";
}

// Reading back: each getter gives false when the member is missing or of the wrong kind.
// Counts, positions and skips are read back as the whole numbers they were written as, into a
// 64-bit number or a std::size_t (of 32 bits on some hosts, where a larger one is refused).
constexpr auto readWhole = [](const JsonValue& v, auto& into) {
  // The limit is checked before the cast, which would otherwise silently drop the high bits. Being
  // an object rather than a function template, readWhole can be handed to getList as it is.
  const auto value = v.whole();
  if (!value || *value > std::numeric_limits<std::remove_reference_t<decltype(into)>>::max())
    return false;
  into = static_cast<std::remove_reference_t<decltype(into)>>(*value);
  return true;
};

// The type traits count bool as unsigned, so it is excluded here and left to the overload below.
template <typename Whole>
  requires(std::is_unsigned_v<Whole> && !std::is_same_v<Whole, bool>)
bool get(const JsonValue& object, const char* key, Whole& into) {
  const JsonValue* v = object.member(key);
  return v && readWhole(*v, into);
}

bool get(const JsonValue& object, const char* key, bool& into) {
  const JsonValue* v = object.member(key);
  const auto value = v ? v->boolean() : std::nullopt;
  if (value) into = *value;
  return value.has_value();
}

bool get(const JsonValue& object, const char* key, std::string& into) {
  const JsonValue* v = object.member(key);
  const std::string* value = v ? v->string() : nullptr;
  if (value) into = *value;
  return value != nullptr;
}

// Takes a null `v`, so a missing member can be passed straight from member() and fails like a
// wrong kind. After a failure `into` may hold the items read so far.
template <typename T, typename Read>
bool getList(const JsonValue* v, std::vector<T>& into, Read&& read) {
  const std::vector<JsonValue>* items = v ? v->array() : nullptr;
  if (!items) return false;
  into.clear();
  for (const JsonValue& item : *items) {
    T value{};
    if (!read(item, value)) return false;
    into.push_back(std::move(value));
  }
  return true;
}

bool readWords(const JsonValue& v, std::string& into) {
  if (!v.string()) return false;
  into = *v.string();
  return true;
}

// `words` is the length of the run's word list. A word index at or above it is refused, since
// inconsistency() later uses the index without checking it.
bool readHit(const JsonValue& v, StoredHit& h, std::size_t words) {
  const std::vector<JsonValue>* items = v.array();
  constexpr std::size_t kHitItems = 5;
  if (!items || items->size() != kHitItems) return false;
  std::uint64_t word = 0;
  std::uint64_t direction = 0;
  if (!readWhole((*items)[0], h.skip) || !readWhole((*items)[1], h.series) ||
      !readWhole((*items)[2], word) || !readWhole((*items)[3], direction) || word >= words ||
      direction > 1 || !getList(&(*items)[4], h.positions, readWhole))
    return false;
  h.word = static_cast<std::uint32_t>(word);
  h.direction = direction == 0 ? Direction::Forward : Direction::Backward;
  return true;
}

bool readFile(const JsonValue& v, FilePart& f, std::size_t words, bool withHits) {
  if (!get(v, "file", f.name) || !get(v, "digest", f.digest) || !get(v, "letters", f.letters) ||
      !getList(v.member("found"), f.found, readWhole) ||
      !getList(v.member("expected"), f.expected,
               [](const JsonValue& e, double& into) {
                 const auto value = e.figure();
                 if (value) into = *value;
                 return value.has_value();
               }) ||
      !getList(v.member("shuffled_hits"), f.shuffled.hits, readWhole) ||
      !getList(v.member("shuffled_at_least"), f.shuffled.atLeast, readWhole))
    return false;
  // Each of these lists has one entry per word of the run; later code indexes them by word number
  // and depends on equal lengths.
  for (const std::size_t size : {f.found.size(), f.expected.size(), f.shuffled.hits.size(),
                                 f.shuffled.atLeast.size()})
    if (size != words) return false;
  const JsonValue* hits = v.member("hits");
  // Part 1 must have the list and any other part must not, so either mismatch is refused.
  if (withHits != (hits != nullptr)) return false;
  return !withHits || getList(hits, f.hits, [&](const JsonValue& h, StoredHit& into) {
    return readHit(h, into, words);
  });
}

}  // namespace

// Gives a range that includes `first` and stops before its end. Ten copies in 3 parts: each = 3
// and more = 1, so the parts get 0 to 4, 4 to 7 and 7 to 10. With fewer copies than parts the last
// ranges are empty. Both `part` and `parts` must be at least 1, or the subtraction wraps or the
// division is by zero.
CopyRange shareOf(std::size_t part, std::size_t parts, std::size_t copies) {
  const std::size_t each = copies / parts;
  const std::size_t more = copies % parts;  // the first `more` parts count one copy more
  const std::size_t before = part - 1;
  const std::size_t first = before * each + std::min(before, more);
  return {first, first + each + (before < more ? 1 : 0)};
}

std::string writePart(const PartFile& p) {
  const PartRun& r = p.run;
  // The range follows from part, parts and shuffles, yet it is written too: readPart works it out
  // again and refuses a file where the two differ.
  const CopyRange copies = shareOf(p.part, r.parts, r.shuffles);
  std::string out = R"({"program":")" + std::string(kProgram) + R"(","version":)" +
                    std::to_string(r.version) + R"(,"part":)" + std::to_string(p.part) +
                    R"(,"parts":)" + std::to_string(r.parts) + R"(,"shuffles":)" +
                    std::to_string(r.shuffles) + R"(,"copies":[)" + std::to_string(copies.first) +
                    "," + std::to_string(copies.end) + R"(],"seed":)" + std::to_string(r.seed) +
                    R"(,"skips":[)" + std::to_string(r.skips.first) + "," +
                    std::to_string(r.skips.last) + R"(],"reverse":)" +
                    (r.reverse ? "true" : "false") + R"(,"raw":)" + (r.raw ? "true" : "false") +
                    R"(,"words":)" + list(r.words, jsonString) + R"(,"format":)" +
                    jsonString(formatName(p.format)) + ",\n\"files\":[";
  for (std::size_t k = 0; k < p.files.size(); ++k)
    out += (k ? ",\n" : "\n") + fileText(p.files[k], p.part == 1);
  out += "]";
  const std::string digest = sha256Hex(out + std::string(kBodyEnd));
  return out + std::string(kDigestStart) + digest + std::string(kDigestEnd);
}

std::optional<std::string> partBody(const std::string& text) {
  // Searching from the end finds the last digest member, and the exact length then requires it to
  // close the text: 17 characters, 64 digits and 3 more. Anything added after it, even a newline,
  // gives nothing. The digits themselves are not looked at here.
  const std::size_t start = text.rfind(kDigestStart);
  if (start == std::string::npos ||
      text.size() != start + kDigestStart.size() + kDigestDigits + kDigestEnd.size() ||
      !text.ends_with(kDigestEnd))
    return std::nullopt;
  return text.substr(0, start) + std::string(kBodyEnd);
}

namespace {

// What must hold within a part beyond its form; empty, or what does not.
std::string inconsistency(const PartFile& p) {
  const CopyRange share = shareOf(p.part, p.run.parts, p.run.shuffles);
  const std::size_t copies = share.end - share.first;
  for (const FilePart& f : p.files) {
    for (std::size_t w = 0; w < f.shuffled.atLeast.size(); ++w) {
      // A copy adds at most one to this count, so it cannot exceed the share. Part 1 of 3 over ten
      // copies holds 4, and a count of 5 is refused.
      if (f.shuffled.atLeast[w] > copies)
        return std::to_string(f.shuffled.atLeast[w]) + " copies with at least as many hits of " +
               p.run.words[w] + " among its " + std::to_string(copies) + " copies";
    }
    if (p.part != 1) continue;
    std::vector<std::uint64_t> listed(p.run.words.size(), 0);
    for (const StoredHit& hit : f.hits) {
      ++listed[hit.word];
      // Positions count from 1, so the last letter's position equals `letters`.
      for (const std::size_t position : hit.positions)
        if (position == 0 || position > f.letters)
          return "a hit at letter " + std::to_string(position) + " of " + std::to_string(f.letters);
    }
    for (std::size_t w = 0; w < listed.size(); ++w) {
      // The hits are tallied per word and must come to the count stored in `found`.
      if (listed[w] != f.found[w])
        return std::to_string(listed[w]) + " hits of " + p.run.words[w] + " listed where it counts " +
               std::to_string(f.found[w]);
    }
  }
  return {};
}

}  // namespace

std::optional<PartFile> readPart(const std::string& text, std::string& why) {
  // Set first so that every early return carries this reason; later checks replace it with a
  // closer one. It stays set on success too, so callers must test the result and not `why`.
  why = kUnreadable;
  const std::optional<JsonValue> json = JsonValue::parse(text);
  if (!json || json->kind() != JsonValue::Kind::Object) return std::nullopt;
  PartFile p;
  PartRun& r = p.run;
  std::string program;
  std::string format;
  std::vector<std::size_t> copies;
  std::vector<std::size_t> skips;
  // The version is read but not compared here. Picture formats are refused along with unknown
  // names.
  if (!get(*json, "program", program) || program != kProgram || !get(*json, "version", r.version) ||
      !get(*json, "part", p.part) || !get(*json, "parts", r.parts) ||
      !get(*json, "shuffles", r.shuffles) || !get(*json, "seed", r.seed) ||
      !getList(json->member("copies"), copies, readWhole) ||
      !getList(json->member("skips"), skips, readWhole) || !get(*json, "reverse", r.reverse) ||
      !get(*json, "raw", r.raw) || !getList(json->member("words"), r.words, readWords) ||
      !get(*json, "format", format) || !formatNamed(format) || isPicture(*formatNamed(format)))
    return std::nullopt;
  p.format = *formatNamed(format);
  // These checks come before shareOf, which needs a nonzero `parts` and a 1-based `part`. Within
  // the condition, the size of `skips` is tested before its items are used.
  if (r.parts == 0 || p.part == 0 || p.part > r.parts || r.shuffles == 0 ||
      skips.size() != 2 || skips[0] == 0 || skips[0] > skips[1] || copies.size() != 2)
    return std::nullopt;
  r.skips = {skips[0], skips[1]};
  const CopyRange share = shareOf(p.part, r.parts, r.shuffles);
  if (copies[0] != share.first || copies[1] != share.end) return std::nullopt;
  if (!getList(json->member("files"), p.files, [&](const JsonValue& f, FilePart& into) {
        return readFile(f, into, r.words.size(), p.part == 1);
      }))
    return std::nullopt;
  if (p.files.empty()) return std::nullopt;
  std::string digest;
  const std::optional<std::string> body = partBody(text);
  if (!get(*json, "part_digest", digest) || !body) {
    why = "damaged: it has no part digest (or was made by an earlier readout: make it again)";
    return std::nullopt;
  }
  if (sha256Hex(*body) != digest) {
    why = "damaged: its contents do not match its part digest";
    return std::nullopt;
  }
  // A matching digest shows only that the text is as it was when digested, not that its counts
  // agree, so this check is still needed. It comes last because it indexes by word and relies on
  // the sizes and indexes readFile has checked.
  if (const std::string wrong = inconsistency(p); !wrong.empty()) {
    why = "damaged: " + wrong;
    return std::nullopt;
  }
  return p;
}

}  // namespace companion
