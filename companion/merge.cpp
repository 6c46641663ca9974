/*
 * Puts the parts of one shuffled run together again and prints its report. mergeParts first reads
 * every file, then checkParts compares each part with the first one given and sorts them by
 * number, and only when all agree and none is missing does the report begin. Hits and settings
 * come from part 1, while the shuffled counts are summed over all parts, FILE by FILE. Any refusal
 * is one line on the error stream and kExitBadInput.
 */
#include "companion/merge.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/part_file.h"
#include "companion/report.h"
#include "companion/source_text.h"
#include "companion/word_summary.h"

namespace companion {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

// Lets unique_ptr close the file on every way out of readWhole. It is not called for a null
// pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct GivenPart {
  std::string name;  // as given on the command line
  PartFile part;
};

// The whole of `name`, or the reason it cannot be read.
std::optional<std::string> readWhole(const std::string& name, std::string& reason) {
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
  if (!file) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char chunk[kReadChunk];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;) {
    text.append(chunk, got);
    // Tested after each chunk, so the text grows at most one chunk past the limit before it is
    // refused, however long the file is.
    if (std::uint64_t{text.size()} > kLargestInput) {
      reason = "larger than any part file";
      return std::nullopt;
    }
  }
  // fread returns 0 both at the end and on an error, and only ferror tells them apart. EIO stands
  // in when errno was left at 0.
  if (std::ferror(file.get())) {
    reason = std::strerror(errno != 0 ? errno : EIO);
    return std::nullopt;
  }
  return text;
}

// What sets `part` apart from the run of `first`, or nothing when it belongs to it.
std::optional<std::string> differenceFrom(const PartFile& first, const PartFile& part) {
  const PartRun& a = first.run;
  const PartRun& b = part.run;
  if (a.version != b.version) return "another version of the counting rules";
  // Must come before the loops below, which index both lists with the same f.
  if (first.files.size() != part.files.size()) return "another number of FILEs";
  for (std::size_t f = 0; f < first.files.size(); ++f) {
    if (first.files[f].digest != part.files[f].digest) return "another text";
  }
  if (a.words != b.words) return "other words";
  if (a.skips.first != b.skips.first || a.skips.last != b.skips.last) return "other skips";
  if (a.reverse != b.reverse) return "another --reverse";
  if (a.raw != b.raw) return "another --raw";
  if (a.shuffles != b.shuffles) return "another number of shuffled copies";
  if (a.seed != b.seed) return "another seed";
  if (a.parts != b.parts) return "another number of parts";
  // Reached only when text, words and settings agree, so this message is given only when nothing
  // above explains the difference.
  for (std::size_t f = 0; f < first.files.size(); ++f) {
    if (first.files[f].found != part.files[f].found ||
        first.files[f].expected != part.files[f].expected)
      return "other counts in the text itself";
  }
  return std::nullopt;
}

// Slot 0 is unused, so the number of parts is size() - 1. With slots 2 and 4 empty out of four,
// the result is "parts 2, 4 of 4 are missing"; with none empty it is an empty string, which
// checkParts takes as success.
std::string missingParts(const std::vector<const GivenPart*>& byPart) {
  std::string list;
  std::size_t missing = 0;
  for (std::size_t k = 1; k < byPart.size(); ++k) {
    if (byPart[k] != nullptr) continue;
    list += (missing++ ? ", " : "") + std::to_string(k);
  }
  if (missing == 0) return {};
  const std::string of = " of " + std::to_string(byPart.size() - 1);
  return missing == 1 ? "part " + list + of + " is missing" : "parts " + list + of + " are missing";
}

// The given parts in order of their numbers, or the message that refuses them.
std::optional<std::vector<const GivenPart*>> checkParts(const std::vector<GivenPart>& given,
                                                        std::string& message) {
  // There must be at least one given part. Only its version is held against kCountingVersion, as
  // differenceFrom then holds the others to the first.
  const GivenPart& first = given.front();
  if (first.part.run.version != kCountingVersion) {
    message = first.name + ": made by another version of readout's counting rules";
    return std::nullopt;
  }
  // One slot more than there are parts, so that a part's number is its index.
  std::vector<const GivenPart*> byPart(first.part.run.parts + 1, nullptr);
  for (const GivenPart& g : given) {
    // Comes before the slot is looked up: byPart has the size the first part asks for, so a part
    // of a run with another number of parts must be turned away first.
    if (const auto difference = differenceFrom(first.part, g.part)) {
      message = g.name + ": not a part of the run of " + first.name + " (" + *difference + ")";
      return std::nullopt;
    }
    const GivenPart*& slot = byPart[g.part.part];
    if (slot != nullptr) {
      message = g.name + ": part " + std::to_string(g.part.part) + " of " +
                std::to_string(g.part.run.parts) + " given twice (also " + slot->name + ")";
      return std::nullopt;
    }
    // The slots point into given, which must therefore neither grow nor go away while byPart is in
    // use.
    slot = &g;
  }
  message = missingParts(byPart);
  if (!message.empty()) return std::nullopt;
  return byPart;
}

// A part made with another --format than part 1: the merge writes part 1's, and says so.
void noteOtherFormats(const std::vector<const GivenPart*>& byPart, std::ostream& err) {
  // Relies on checkParts having filled every slot from 1 on; no pointer is tested here.
  const Format written = byPart[1]->part.format;
  for (std::size_t k = 2; k < byPart.size(); ++k) {
    if (byPart[k]->part.format == written) continue;
    err << "readout: " << byPart[k]->name << " was made with --format "
        << formatName(byPart[k]->part.format) << "; the merge writes " << formatName(written)
        << ", part 1's (give --format to choose)\n";
  }
}

}  // namespace

int mergeParts(const Options& options, Streams io) {
  std::vector<GivenPart> given;
  for (const std::string& name : options.files) {
    std::string reason;
    const std::optional<std::string> text = readWhole(name, reason);
    std::string damage;
    std::optional<PartFile> part = text ? readPart(*text, damage) : std::nullopt;
    // The reason from readWhole stands when the file could not be read; damage counts only for a
    // text that readPart refused.
    if (text && !part) reason = damage;
    if (!part) {
      io.err << "readout: " << name << ": " << reason << '\n';
      return kExitBadInput;
    }
    given.push_back({name, std::move(*part)});
  }
  std::string message;
  const auto byPart = checkParts(given, message);
  if (!byPart) {
    io.err << "readout: " << message << '\n';
    return kExitBadInput;
  }

  const PartFile& first = (*byPart)[1]->part;  // the part that carries the hits
  const PartRun& run = first.run;
  if (!options.formatGiven) noteOtherFormats(*byPart, io.err);
  ReportSettings settings;
  settings.colour = io.outIsTerminal;
  settings.severalFiles = first.files.size() > 1;
  settings.shuffles = run.shuffles;
  settings.reversed = run.reverse;
  const std::unique_ptr<Report> report =
      makeReport(options.formatGiven ? options.format : first.format, io.out, settings);
  for (std::size_t f = 0; f < first.files.size(); ++f) {
    // A copy, because the other parts' counts are added to it and the parts themselves are const.
    FilePart file = first.files[f];
    report->fileStart(file.name, file.letters);
    for (const StoredHit& hit : file.hits) report->hit(file.name, recordOf(hit, run.words));
    // Starts at 2, as the copy already holds part 1's counts; of three parts, 2 and 3 are added.
    // The same f is the same text in each part, since differenceFrom compared the digests in
    // order.
    for (std::size_t k = 2; k < byPart->size(); ++k)
      file.shuffled.add((*byPart)[k]->part.files[f].shuffled);
    reportWords(*report, file, run.words, run.shuffles);
  }
  return kExitDone;
}

}  // namespace companion
