#include "companion/run.h"

#include <algorithm>
#include <thread>

#include "companion/automaton.h"
#include "companion/options.h"
#include "companion/progress.h"
#include "companion/report.h"
#include "companion/search.h"
#include "companion/significance.h"
#include "companion/source_text.h"
#include "companion/word_list.h"
#include "readout/core/alphabet.h"
#include "readout/core/series.h"

namespace companion {

namespace {

constexpr SkipRange kReadoutSkips{readout::kFirstReadoutSkip, readout::kLastReadoutSkip};

// One FILE's letters in the forms the run needs.
struct Letters {
  std::string cipher;     // as read, reversed when asked
  std::string plaintext;  // the +4 step of `cipher`
  bool reversed = false;
  // The 1-based position in the text as read of index `i` of `cipher`.
  std::size_t positionOf(std::size_t i) const { return reversed ? cipher.size() - i : i + 1; }
};

class Run {
 public:
  Run(const Options& options, Streams io, const WordList& words)
      : o_(options), io_(io), words_(words) {
    ReportSettings settings;
    settings.colour = io.outIsTerminal;
    settings.severalFiles = o_.files.size() > 1;
    settings.shuffles = o_.shuffles;
    settings.reversed = o_.reverse;
    report_ = makeReport(o_.format, io.out, settings);
    if (o_.searching()) automaton_ = std::make_unique<Automaton>(words.words);
    threads_ = o_.threads != 0 ? o_.threads : std::max(1u, std::thread::hardware_concurrency());
  }

  int file(const std::string& name) {
    const SourceResult source = readSource(name, o_.input);
    if (!source.error.empty()) return fail(kExitBadInput, source.error);
    Letters letters;
    letters.cipher = source.text.cipher;
    letters.reversed = o_.reverse;
    if (letters.reversed) std::reverse(letters.cipher.begin(), letters.cipher.end());
    letters.plaintext = letters.cipher;
    readout::shiftPlusFour(letters.plaintext);

    // The readout's own range may pass the end of a short text, as the readout program's does;
    // a range asked for may not.
    const SkipRange skips = o_.skips.value_or(kReadoutSkips);
    if (o_.skips && skips.last > letters.cipher.size()) {
      return fail(kExitBadCommand, name + ": skip " + std::to_string(skips.last) +
                                       " is longer than the text's " +
                                       std::to_string(letters.cipher.size()) + " letters");
    }

    report_->fileStart(name, letters.cipher.size());
    const std::string& searched = o_.raw ? letters.cipher : letters.plaintext;
    std::vector<bool> marked(searched.size());
    if (o_.searching()) {
      search(name, letters, searched, skips, marked);
    } else if (o_.gridWidth == 0) {
      readOut(name, letters.plaintext, skips);
    }
    if (o_.gridWidth > 0) report_->grid(name, searched, marked, o_.gridWidth);
    return kExitDone;
  }

 private:
  int fail(int code, const std::string& message) {
    io_.err << "readout: " << message << '\n';
    return code;
  }

  void readOut(const std::string& name, const std::string& plaintext, const SkipRange& skips) {
    report_->plaintext(name, plaintext);
    for (std::size_t skip = skips.first; skip <= skips.last; ++skip)
      for (std::size_t k = 1; k <= skip; ++k)
        report_->series(name, skip, k, readout::seriesLetters(plaintext, skip, k));
  }

  void search(const std::string& name, const Letters& letters, const std::string& searched,
              const SkipRange& skips, std::vector<bool>& marked) {
    const std::vector<std::uint8_t> symbols = toSymbols(searched);
    const std::size_t skipCount = skips.last - skips.first + 1;
    Progress progress(io_.err, io_.errIsTerminal, name, skipCount * (1 + o_.shuffles));
    SearchSettings settings{skips, threads_, &progress.done()};

    std::vector<std::uint64_t> found(words_.words.size());
    findHits(*automaton_, symbols, settings, [&](std::size_t skip, const std::vector<Hit>& hits) {
      for (const Hit& h : hits) {
        ++found[h.word];
        HitRecord record{
            words_.words[h.word], skip, readout::seriesOf(h.first + 1, skip), h.direction, {}};
        for (const std::size_t i : hitIndexes(h, automaton_->wordLength(h.word), skip)) {
          record.positions.push_back(letters.positionOf(i));
          marked[i] = true;
        }
        report_->hit(name, record);
      }
    });

    std::optional<ShuffleCounts> shuffled;
    if (o_.shuffles > 0)
      shuffled = shuffledCounts(*automaton_, symbols, found, o_.shuffles, o_.seed, settings);
    const LetterFrequencies frequencies = frequenciesOf(symbols);
    for (std::size_t w = 0; w < words_.words.size(); ++w) {
      WordRecord record{words_.words[w], found[w],
                        expectedHits(words_.words[w], frequencies, skips), std::nullopt, 0};
      if (shuffled) {
        record.shuffledMean = shuffled->mean[w];
        record.shuffledAtLeast = shuffled->atLeast[w];
      }
      report_->word(name, record);
    }
  }

  const Options& o_;
  Streams io_;
  const WordList& words_;
  std::unique_ptr<Report> report_;
  std::unique_ptr<Automaton> automaton_;
  std::size_t threads_ = 1;
};

}  // namespace

int runCompanion(const std::vector<std::string>& args, Streams io) {
  const ParsedOptions parsed = parseOptions(args);
  if (!parsed.error.empty()) {
    io.err << "readout: " << parsed.error << "\nTry 'readout --help'.\n";
    return kExitBadCommand;
  }
  const Options& o = parsed.options;
  if (o.help) {
    io.out << helpText();
    return kExitDone;
  }
  const WordList words = collectWords(o);
  if (!words.error.empty()) {
    io.err << "readout: " << words.error << '\n';
    return words.fileError ? kExitBadInput : kExitBadCommand;
  }
  Run run(o, io, words);
  int exit = kExitDone;
  for (const std::string& name : o.files) {
    const int code = run.file(name);
    exit = std::max(exit, code);
  }
  io.out.flush();
  return exit;
}

}  // namespace companion
