/*
 * Turns the command line into Options or the first error found. parseOptions goes through the
 * arguments once: flags are set on the spot, options with a value go through the table of rules in
 * valueOptions, and everything else is a file. Rules and checks share one convention, an empty
 * string for success and otherwise the message. Conflicts between options are left to
 * checkTogether, which runs after the last argument, so the order in which options are typed does
 * not matter to it.
 */
#include "companion/options.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace companion {

namespace {

// Skips, shuffles, widths and threads above this are refused as typing mistakes rather than
// left to exhaust the machine.
constexpr std::uint64_t kLargestCount = 1'000'000'000'000ULL;

// One row of a table of names. The name is a view of a string literal, which lets the tables be
// constexpr.
template <typename T>
struct Named {
  std::string_view name;
  T value;
};

// The accepted words are written out again in the error message of the option's rule and in
// helpText, so a new row in any of these tables needs a change in both.
constexpr Named<InputKind> kInputKinds[] = {
    {.name = "auto", .value = InputKind::Detect},
    {.name = "diskfile", .value = InputKind::Diskfile},
    {.name = "text", .value = InputKind::Text},
};
constexpr Named<ColourChoice> kColourChoices[] = {
    {.name = "auto", .value = ColourChoice::Automatic},
    {.name = "always", .value = ColourChoice::Always},
    {.name = "never", .value = ColourChoice::Never},
};
// Used in both directions, by named to read a format and by formatName to write one; a Format
// without a row here would get an empty name.
constexpr Named<Format> kFormats[] = {
    {.name = "text", .value = Format::Text},
    {.name = "csv", .value = Format::Csv},
    {.name = "json", .value = Format::Json},
    {.name = "svg", .value = Format::Svg},
    {.name = "html", .value = Format::Html},
};

// The match is exact, so "CSV" is not "csv". N is deduced from the table, and a row can be added
// without touching a count.
template <typename T, std::size_t N>
std::optional<T> named(const Named<T> (&table)[N], const std::string& name) {
  for (const Named<T>& row : table) {
    if (row.name == name) return row.value;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> parseWhole(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The digits must use up the whole text: 12x, -1, +1 and an empty text give nothing, and so does
  // a number too large for 64 bits.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The caller sets the lower end: --grid-rows passes 0, as no rows either side is a fair wish,
// while the other callers pass 1.
std::optional<std::size_t> parseCount(const std::string& text, std::uint64_t least) {
  const std::optional<std::uint64_t> value = parseWhole(text);
  if (!value || *value < least || *value > kLargestCount) return std::nullopt;
  return static_cast<std::size_t>(*value);
}

// Adds to the list without clearing it, so several --find options collect their words. Empty
// pieces are kept: "a,,b" adds "a", "" and "b", and an empty list adds one empty word.
void splitWords(const std::string& list, std::vector<std::string>& into) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    // Without a further comma, npos - start is still at least the length that is left, so substr
    // takes the rest of the list.
    into.push_back(list.substr(start, comma - start));
    if (comma == std::string::npos) return;
    // After a trailing comma start equals the size, which find and substr both allow; the last
    // piece is then empty.
    start = comma + 1;
  }
}

// "K/M" with 1 <= K <= M.
std::optional<PartChoice> parsePart(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  const auto part = parseCount(text.substr(0, slash), 1);
  const auto parts = parseCount(text.substr(slash + 1), 1);
  // 3/8 is part 3 of 8; 0/8 fails the lower limit of parseCount, 9/8 fails here, and 1/2/3 fails
  // because "2/3" is not a whole number.
  if (!part || !parts || *part > *parts) return std::nullopt;
  return PartChoice{*part, *parts};
}

// An option's value is wrong: the message names the option and what it takes.
std::string badValue(const std::string& name, const std::string& value, const char* wanted) {
  return "bad value '" + value + "' for " + name + " (" + wanted + ")";
}

using ValueRule = std::function<std::string(Options&, const std::string& name, const std::string&)>;

// Built on the first call and kept until the program ends, so iterators into it stay good between
// calls. The keys carry their dashes, as parseOptions looks them up just as typed, without any
// "=value".
const std::map<std::string, ValueRule>& valueOptions() {
  static const std::map<std::string, ValueRule> kRules = {
      {"--input",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         const auto kind = named(kInputKinds, v);
         if (!kind) return badValue(n, v, "auto, diskfile or text");
         o.input = *kind;
         return {};
       }},
      {"--skips",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         // Stored before it is tested, so a bad value leaves skips empty; parseOptions stops at
         // the message, and the empty range goes no further.
         o.skips = parseSkipRange(v);
         return o.skips ? std::string() : badValue(n, v, "N or FIRST-LAST, 1 <= FIRST <= LAST");
       }},
      {"--find",
       [](Options& o, const std::string&, const std::string& v) -> std::string {
         // This rule and the one for --words add to a list; the other rules overwrite their field,
         // so the last one given counts.
         splitWords(v, o.findWords);
         return {};
       }},
      {"--words",
       [](Options& o, const std::string&, const std::string& v) -> std::string {
         o.wordFiles.push_back(v);
         return {};
       }},
      {"--shuffle",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         const auto count = parseCount(v, 1);
         if (!count) return badValue(n, v, "a number of copies, at least 1");
         o.shuffles = *count;
         return {};
       }},
      {"--seed",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         // Uses parseWhole and not parseCount, because a seed is no amount of work: 0 and values
         // above kLargestCount are allowed, up to the full 64 bits.
         const auto seed = parseWhole(v);
         if (!seed) return badValue(n, v, "a whole number, 0 or more");
         o.seed = *seed;
         return {};
       }},
      {"--color",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         const auto choice = named(kColourChoices, v);
         if (!choice) return badValue(n, v, "auto, always or never");
         o.colour = *choice;
         return {};
       }},
      {"--format",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         const auto format = named(kFormats, v);
         if (!format) return badValue(n, v, "text, csv, json, svg or html");
         o.format = *format;
         // Lets mergeParts tell a typed --format from the default; without it, the format stored
         // in part 1 could not be used when none is typed.
         o.formatGiven = true;
         return {};
       }},
      {"--grid",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         const auto width = parseCount(v, 1);
         if (!width) return badValue(n, v, "a row width of at least 1 letter");
         o.gridWidth = *width;
         return {};
       }},
      {"--grid-rows",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         if (v == "all") {
           // An empty gridRows means every row. It has to be reset, as it may hold a number from
           // before, for instance from an earlier --grid-rows 3.
           o.gridRows.reset();
           return {};
         }
         const auto rows = parseCount(v, 0);
         if (!rows) return badValue(n, v, "a number of rows, or all");
         o.gridRows = *rows;
         return {};
       }},
      {"--part",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         o.part = parsePart(v);
         return o.part ? std::string() : badValue(n, v, "K/M, 1 <= K <= M");
       }},
      {"--part-output",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         // An empty name is refused because checkTogether reads an empty partOutput as an option
         // that was not given.
         if (v.empty()) return badValue(n, v, "a file name");
         o.partOutput = v;
         return {};
       }},
      {"--threads",
       [](Options& o, const std::string& n, const std::string& v) -> std::string {
         const auto threads = parseCount(v, 1);
         if (!threads) return badValue(n, v, "a number of threads, at least 1");
         o.threads = *threads;
         return {};
       }},
  };
  return kRules;
}

// The options a merge takes: the parts hold everything else.
const std::set<std::string, std::less<>> kMergeOptions = {"--merge", "--format"};

std::string checkMerge(const Options& o, const std::set<std::string>& given) {
  // The set is sorted, so with both --words and --find typed the message names --find, whichever
  // came first.
  for (const std::string& name : given) {
    if (!kMergeOptions.contains(name))
      return name + " cannot be given with --merge: the part files hold the run's settings";
  }
  if (o.files.empty()) return "--merge needs the part files to merge";
  // The format is tested by value, after the loop has let --format through by name.
  if (isPicture(o.format)) return "--merge prints text, csv or json: the grid is not in parts";
  return {};
}

std::string checkPart(const Options& o) {
  // The rule for --shuffle refuses 0, so 0 here means the option was not given; the same holds for
  // --grid and gridWidth below.
  if (o.shuffles == 0) return "--part splits the copies of --shuffle N; give --shuffle";
  if (o.gridWidth > 0) return "--grid cannot be split into parts; run it without --part";
  return {};
}

// Checks the options against each other once all are read.
std::string checkTogether(const Options& o, const std::set<std::string>& given) {
  // Help and version need no files and skip every check here. A bad value or unknown option
  // anywhere on the line is still an error, as parseOptions returns before it gets this far.
  if (o.help || o.version) return {};
  // Comes before the checks for an ordinary run, as a merge has its own message for missing files
  // and its own short list of options.
  if (o.merge) return checkMerge(o, given);
  if (o.files.empty()) return "no input file (use - for standard input)";
  if (!o.partOutput.empty() && !o.part) return "--part-output needs --part K/M";
  if (o.shuffles > 0 && !o.searching()) return "--shuffle needs words to find (--find or --words)";
  const bool picture = isPicture(o.format);
  if (o.gridWidth > 0 && !picture && o.format != Format::Text)
    return "--grid is a view; use --format text, svg or html";
  if (picture && o.gridWidth == 0) return "--format svg and html draw the grid; give --grid WIDTH";
  if (picture && o.files.size() > 1) return "--format svg and html draw one FILE's grid";
  // Asks for the typed name because the field cannot tell: a typed number equal to the default
  // looks the same in gridRows.
  if (given.contains("--grid-rows") && !picture)
    return "--grid-rows narrows the svg and html grid; use --format svg or html";
  if (o.part) return checkPart(o);
  return {};
}

}  // namespace

// "2-10" gives 2 to 10, and "7" gives 7 to 7, as substr up to npos is the whole text. "-5", "5-"
// and "10-2" give nothing, and neither does "2-3-4", whose second half is not a number.
std::optional<SkipRange> parseSkipRange(const std::string& text) {
  const std::size_t dash = text.find('-');
  const auto first = parseCount(text.substr(0, dash), 1);
  if (!first) return std::nullopt;
  if (dash == std::string::npos) return SkipRange{*first, *first};
  const auto last = parseCount(text.substr(dash + 1), 1);
  if (!last || *last < *first) return std::nullopt;
  return SkipRange{*first, *last};
}

// When error is not empty the options are filled only up to the argument that failed, so a caller
// must look at error first.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  std::set<std::string> given;  // the options of the command line, by name
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The lone dash begins like an option and so needs its own test to count as a file. rfind with
    // position 0 looks only at the start of the argument, and an empty argument is taken as a file
    // too.
    if (optionsEnded || arg == "-" || arg.rfind("-", 0) != 0) {
      o.files.push_back(arg);
      continue;
    }
    // From the next argument on everything is a file, even "--help" or a second "--".
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      continue;
    }
    if (arg == "--version") {
      o.version = true;
      continue;
    }
    // Cuts at the first '=', so a value may contain more of them: --words=a=b names the file a=b.
    // Without one, equals is npos and the name is the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    given.insert(name);
    // The flags are compared with the whole argument, not with name, so --reverse=yes matches none
    // of them and is reported below as an unknown option.
    if (arg == "--reverse") {
      o.reverse = true;
      continue;
    }
    if (arg == "--raw") {
      o.raw = true;
      continue;
    }
    if (arg == "--merge") {
      o.merge = true;
      continue;
    }
    const auto rule = valueOptions().find(name);
    if (rule == valueOptions().end()) {
      parsed.error = "unknown option '" + arg + "'";
      return parsed;
    }
    std::string value;
    // An '=' settles where the value is, even when nothing follows it: --find= has an empty value
    // and leaves the next argument alone.
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, a leading dash included, and steps i past
      // it so that it is not read again as a file or an option.
      value = args[++i];
    } else {
      parsed.error = name + " needs a value";
      return parsed;
    }
    // o refers to parsed.options, so the rule writes straight into the result.
    parsed.error = rule->second(o, name, value);
    if (!parsed.error.empty()) return parsed;
  }
  parsed.error = checkTogether(o, given);
  return parsed;
}

bool isPicture(Format format) { return format == Format::Svg || format == Format::Html; }

// The view is of a literal in kFormats, so it stays good for the whole run.
std::string_view formatName(Format format) {
  for (const Named<Format>& row : kFormats) {
    if (row.value == format) return row.name;
  }
  return {};
}

std::optional<Format> formatNamed(const std::string& name) { return named(kFormats, name); }

// One raw string literal, ended by the first closing bracket followed directly by a double quote,
// so the text must not contain that pair. Defaults, limits and option names are typed in by hand
// and have to be kept in step with the rules and checks above.
const char* helpText() {
  return R"(Usage: readout [options] FILE...

Reads each FILE (a Diskfile, or any text file; - for standard input), turns its letters into
the +4 plaintext over the 21-letter alphabet ABCDEFGHIKLMNOPQRSTVY and prints the plaintext
and its skip series, or searches them for words.

Input:
  --input auto|diskfile|text  how to read a FILE (default auto: a file holding nothing but
                              letters of the alphabet, in either case, and at most one line
                              end anywhere is a Diskfile; anything else is a text). A Diskfile
                              is read as the readout program reads it (one field, ended by a
                              carriage return; small letters made capitals); a text keeps its
                              letters only, J as I, U and W as V, X and Z dropped. At most
                              4294967296 bytes and 1073741824 letters are read.
  --reverse                   reverse the ciphertext before the +4 step

Readout and search:
  --skips N | FIRST-LAST      the skips to read or search (default 2-10; skip 1 is the
                              plaintext itself); at most the text's length
  --find WORD,...             words to find (may be given more than once)
  --words FILE                a word list, one word a line (may be given more than once)
  --raw                       search (and grid) the text's own letters, not the +4 plaintext
  --shuffle N                 also count each word in N shuffled copies of the text
  --seed S                    the shuffles' random seed (default 1)
  --threads N                 threads for the search (default: every core; at most four a
                              core are used)

Shuffles in parts, for many processes or machines:
  --part K/M                  count only the K-th of M equal shares of the --shuffle copies
                              and write a part file (JSON) instead of the output; the part
                              keeps --format for the merge (with more parts than copies,
                              the parts past the copies count none and merge all the same)
  --part-output FILE          where the part file goes (default: standard output)
  --merge PART...             check that the part files are the M parts of one run, each
                              once, and print that run's output (only --format may be given,
                              in place of the parts' own)

Output:
  --format text|csv|json|svg|html
                              text (default), CSV with a header row, JSON Lines, or the
                              grid of --grid as an SVG picture or an HTML page (one FILE)
  --grid WIDTH                print the plaintext as rows of WIDTH letters, the letters of
                              every hit marked (capitals, or in colour on a terminal); as
                              svg or html each word's letters on a colour of its own, with a
                              legend and a caption of the row length and every hit; the
                              page also lays the grid out at a hit's skip when it is chosen
  --grid-rows N|all           the rows of the svg and html grid drawn: N either side of each
                              row with a letter of a hit (default 5), a line in place of the
                              rows left out; all draws every row, as does a grid without hits
  --color auto|always|never   the marks of --grid and the text format in colour: on a
                              terminal (auto, the default; not when NO_COLOR is set or
                              TERM is dumb), always, or never
  --help                      this text
  --version                   the version and licence

Words are reduced by the same rule as a text. Each hit gives the word, the skip, the series,
the direction (forward or backward) and the 1-based positions of its letters in the ciphertext
as read, in reading order. Each word's summary gives its hits and the number expected by chance
in a text of the same length and letter frequencies.

Exit codes: 0 done, 1 a file could not be read, holds no usable text or did not fit in memory,
2 a bad command line, 3 the output could not be written.
)";
}

}  // namespace companion
