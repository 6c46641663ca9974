#include "companion/run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "companion/automaton.h"
#include "companion/merge.h"
#include "companion/options.h"
#include "companion/part_file.h"
#include "companion/progress.h"
#include "companion/report.h"
#include "companion/search.h"
#include "companion/sha256.h"
#include "companion/significance.h"
#include "companion/source_text.h"
#include "cli/standard_options.h"
#include "companion/word_list.h"
#include "companion/word_summary.h"
#include "readout/core/alphabet.h"
#include "readout/core/series.h"

namespace companion {

namespace {

constexpr SkipRange kReadoutSkips{readout::kFirstReadoutSkip, readout::kLastReadoutSkip};
// More threads than this many a core only wait their turn; a larger --threads is cut down to it.
constexpr std::size_t kMostThreadsPerCore = 4;

std::size_t threadsFor(std::size_t asked) {
  // hardware_concurrency may give 0 when it cannot tell, hence the least of 1. With 8 cores,
  // asking for 0 gives 8 threads, 20 gives 20 and 100 gives 32.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return asked == 0 ? cores : std::min(asked, kMostThreadsPerCore * cores);
}

// What a FILE's search needs of its letters besides the letters themselves.
struct Letters {
  std::size_t size = 0;
  bool reversed = false;
  std::string digest;  // of the ciphertext as read, with --part only
  // The 1-based position in the text as read of index `i` of the text searched.
  std::size_t positionOf(std::size_t i) const { return reversed ? size - i : i + 1; }
};

bool wantsColour(ColourChoice choice, const Streams& io) {
  switch (choice) {
    case ColourChoice::Always:
      return true;
    case ColourChoice::Never:
      return false;
    case ColourChoice::Automatic:
      break;
  }
  return io.outIsTerminal && !io.colourRefused;
}

class Run {
 public:
  Run(const Options& options, Streams io, const WordList& words, const PassRunner& passes)
      : o_(options), io_(io), words_(words), passes_(passes) {
    ReportSettings settings;
    settings.colour = wantsColour(o_.colour, io);
    settings.severalFiles = o_.files.size() > 1;
    settings.shuffles = o_.shuffles;
    settings.reversed = o_.reverse;
    settings.gridRows = o_.gridRows;
    if (!o_.part) report_ = makeReport(o_.format, io.out, settings);  // a part writes its file
    if (o_.searching()) automaton_ = std::make_unique<Automaton>(words.words);
    threads_ = threadsFor(o_.threads);
    if (o_.part) {
      part_.part = o_.part->part;
      part_.format = o_.format;
      part_.run = {.words = words.words,
                   .skips = o_.skips.value_or(kReadoutSkips),
                   .reverse = o_.reverse,
                   .raw = o_.raw,
                   .shuffles = o_.shuffles,
                   .seed = o_.seed,
                   .parts = o_.part->parts};
    }
  }

  // With --part: what the files' searches counted.
  const PartFile& part() const { return part_; }

  // Running out of memory on one file becomes an exit code, so that the files after it still get
  // their turn.
  int file(const std::string& name) {
    try {
      return readAndReport(name);
    } catch (const std::bad_alloc&) {
      return fail(kExitBadInput, name + ": out of memory");
    }
  }

 private:
  // The text is held once: reversed, stepped and made the search's symbols where it stands
  // (a grid keeps its letters too).
  int readAndReport(const std::string& name) {
    SourceResult source = readSource(name, o_.input);
    if (!source.error.empty()) return fail(kExitBadInput, source.error);
    std::string text = std::move(source.text.cipher);
    Letters letters;
    letters.size = text.size();
    if (o_.part) letters.digest = sha256Hex(text);
    letters.reversed = o_.reverse;
    if (letters.reversed) std::reverse(text.begin(), text.end());

    // The readout's own range may pass the end of a short text, as the readout program's does;
    // a range asked for may not.
    const SkipRange skips = o_.skips.value_or(kReadoutSkips);
    if (o_.skips && skips.last > letters.size) {
      return fail(kExitBadCommand, name + ": skip " + std::to_string(skips.last) +
                                       " is longer than the text's " +
                                       std::to_string(letters.size) + " letters");
    }

    if (report_) report_->fileStart(name, letters.size);
    // Searched and drawn: the +4 plaintext, or with --raw the ciphertext; read out: the plaintext.
    if (!o_.raw || (!o_.searching() && o_.gridWidth == 0)) readout::shiftPlusFour(text);
    std::vector<bool> marked(o_.gridWidth > 0 ? letters.size : 0);
    if (o_.searching()) {
      if (o_.gridWidth > 0) {
        const std::vector<std::uint8_t> symbols = toSymbols(text);
        search(name, letters, symbols, skips, marked);
      } else {
        search(name, letters, toSymbolsInPlace(text), skips, marked);
      }
    } else if (o_.gridWidth == 0) {
      readOut(name, text, skips);
    }
    if (o_.gridWidth > 0) report_->grid(name, text, marked, o_.gridWidth);
    return kExitDone;
  }

  int fail(int code, const std::string& message) {
    io_.err << "readout: " << message << '\n';
    return code;
  }

  void readOut(const std::string& name, const std::string& plaintext, const SkipRange& skips) {
    report_->plaintext(name, plaintext);
    // Skip 3 gives series 1 to 3. A failed output ends the loop at the next skip.
    for (std::size_t skip = skips.first; skip <= skips.last && io_.out; ++skip)
      for (std::size_t k = 1; k <= skip; ++k)
        report_->series(name, skip, k, readout::seriesLetters(plaintext, skip, k));
  }

  // `marked`: the letters of the hits, when a grid is drawn (else empty).
  void search(const std::string& name, const Letters& letters,
              std::span<const std::uint8_t> symbols, const SkipRange& skips,
              std::vector<bool>& marked) {
    const CopyRange copies =
        o_.part ? shareOf(o_.part->part, o_.part->parts, o_.shuffles) : CopyRange{0, o_.shuffles};
    const std::size_t skipCount = skips.last - skips.first + 1;
    Progress progress(io_.err, io_.errIsTerminal, name,
                      skipCount * (1 + copies.end - copies.first));
    SearchSettings settings{skips, threads_, &progress.done(), &passes_};

    FilePart counted;
    counted.name = name;
    counted.letters = symbols.size();
    // A part other than the first carries no hits: it only counts them.
    const bool keepHits = o_.part && o_.part->part == 1;
    if (o_.part && !keepHits) {
      counted.found = countHits(*automaton_, symbols, words_.words.size(), settings);
    } else {
      counted.found.assign(words_.words.size(), 0);
      findHits(*automaton_, symbols, settings, [&](std::size_t skip, const std::vector<Hit>& hits) {
        for (const Hit& h : hits) {
          ++counted.found[h.word];
          StoredHit hit{skip, readout::seriesOf(h.first + 1, skip), h.word, h.direction, {}};
          for (const std::size_t i : hitIndexes(h, automaton_->wordLength(h.word), skip)) {
            hit.positions.push_back(letters.positionOf(i));
            if (!marked.empty()) marked[i] = true;
          }
          if (keepHits)
            counted.hits.push_back(std::move(hit));
          else
            report_->hit(name, recordOf(hit, words_.words));
        }
      });
    }

    counted.shuffled =
        shuffledCounts(*automaton_, symbols, counted.found, copies, o_.seed, settings);
    const LetterFrequencies frequencies = frequenciesOf(symbols);
    for (const std::string& word : words_.words)
      counted.expected.push_back(expectedHits(word, frequencies, skips));
    if (o_.part) {
      counted.digest = letters.digest;
      part_.files.push_back(std::move(counted));
    } else {
      reportWords(*report_, counted, words_.words, o_.shuffles);
    }
  }

  const Options& o_;
  Streams io_;
  const WordList& words_;
  const PassRunner& passes_;
  std::unique_ptr<Report> report_;
  std::unique_ptr<Automaton> automaton_;
  std::size_t threads_ = 1;
  PartFile part_;
};

// The part file of a complete run of every FILE, to --part-output or standard output.
int writePartFile(const Options& o, Streams io, const PartFile& part) {
  const std::string text = writePart(part);
  if (o.partOutput.empty()) {
    // Not flushed here: runCompanion does that and reports a failure.
    io.out << text;
    return kExitDone;
  }
  errno = 0;
  std::FILE* file = std::fopen(o.partOutput.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Saved before fclose, which may change errno.
  int error = errno;
  // The file is closed even after a failed write, but a failed close counts only when the write
  // went well, so the first error is the one told. Buffered bytes may first fail here.
  if (file != nullptr && std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return kExitDone;
  io.err << "readout: cannot write the part file " << o.partOutput << ": "
         << std::strerror(error != 0 ? error : EIO) << '\n';
  return kExitWriteFailed;
}

int flushOutput(Streams io) {
  if (io.out.flush()) return kExitDone;
  // `outError` may be empty; then, or when it gives 0, a general message is printed.
  const int error = io.outError ? io.outError() : 0;
  io.err << "readout: cannot write the output: "
         << (error != 0 ? std::strerror(error) : "write error") << '\n';
  return kExitWriteFailed;
}

}  // namespace

int runCompanion(const std::vector<std::string>& args, Streams io, const PassRunner& passes) {
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    io.err << "readout: " << parsed.error << "\nTry 'readout --help'.\n";
    return kExitBadCommand;
  }
  const Options& o = parsed.options;
  if (o.help) {
    io.out << helpText();
    return flushOutput(io);
  }
  if (o.version) {
    io.out << cli::versionNotice("readout");
    return flushOutput(io);
  }
  if (o.merge) {
    const int merged = mergeParts(o, io);
    return std::max(merged, flushOutput(io));
  }
  const WordList words = collectWords(o);
  if (!words.error.empty()) {
    io.err << "readout: " << words.error << '\n';
    return words.fileError ? kExitBadInput : kExitBadCommand;
  }
  Run run(o, io, words, passes);
  int exit = kExitDone;
  for (const std::string& name : o.files) {
    const int code = run.file(name);
    exit = std::max(exit, code);
    if (!io.out) break;  // what is left to write has nowhere to go
  }
  if (o.part) {
    // A part with a file missing would be merged into a run that never was.
    if (exit != kExitDone) {
      io.err << "readout: no part file written\n";
      return exit;
    }
    exit = writePartFile(o, io, run.part());
  }
  return std::max(exit, flushOutput(io));
}

}  // namespace companion
