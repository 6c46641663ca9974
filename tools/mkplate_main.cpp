// mkplate: makes a picture program from a PNG, JPEG, PGM or PPM image, or tells what a picture
// program holds.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/standard_options.h"
#include "file_replace/whole_file.h"
#include "tools/builder/plate_builder.h"
#include "tools/images/colour_reduction.h"
#include "tools/images/fit_modes.h"
#include "tools/images/image_reader.h"
#include "tools/images/resample.h"
#include "tools/out_of_memory.h"
#include "tools/plate_info.h"

namespace {

// The hidden temporary files of a file system without unnamed files begin so.
constexpr std::string_view kTemporaryPrefix = ".mkplate-";

// Printed to standard output by --help, and handed through kText to cli::usageError when a command
// line is refused.
constexpr char kUsage[] =
    "usage: mkplate [--bits 1|2|3|4|8] [--fit vga|vesa|ega|cga|hercules] [--rle | --auto]\n"
    "               [--dither] [--grey] [--threshold] INPUT OUTPUT.EXE\n"
    "       mkplate --info FILE.EXE\n"
    "       mkplate --help | --version\n"
    "INPUT is a PNG, JPEG, or binary PGM or PPM image.\n";

// Gives back 1 so that info and make can print and leave in one statement. parse drops this value:
// its refusals end with the exit code set at its top.
int refuse(const std::string& message) {
  std::fprintf(stderr, "mkplate: %s\n", message.c_str());
  return 1;
}

constexpr cli::ProgramText kText{.name = "mkplate", .usage = kUsage};

// A command line mkplate cannot take: the message and the usage, exit code 2.
int usage(const std::string& message) { return cli::usageError(kText, message); }

// Smaller is --auto: make builds the program both ways and keeps the shorter file.
enum class Encoding { Raw, RunLength, Smaller };

// Filled by parse and only read afterwards. A non-empty info means --info, and then the picture
// fields are left unchecked. Otherwise both names are given, and bits and reduce.bitsPerPixel hold
// the same settled depth.
struct Request {
  int bits = 0;  // 0: not given
  const tools::FitMode* fit = nullptr;
  Encoding encoding = Encoding::Raw;
  // Tells a second --rle or --auto from the first: the same one again is accepted, the other one
  // is refused.
  bool encodingGiven = false;
  tools::ReduceOptions reduce;
  std::string info;
  std::string input, output;
};

// Works from the right, so that an insertion never shifts a place still to come: 1234567 becomes
// 1234,567 and then 1,234,567. The index is signed because it drops to zero or below for the last
// group: two digits start at -1 and get no comma.
std::string withCommas(std::size_t n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

// Refuses, from its size alone, a picture whose rows can never fit in conventional memory,
// saying how large it may be.
std::string memoryRefusal(tools::ImageSize size, int bits, Encoding encoding) {
  const std::size_t raw = tools::rawRowsBytes(size.width, size.height, bits);
  // For --rle and --auto only a lower bound is known before the pixels are read, so a picture that
  // passes here can still be refused by buildPictureProgram.
  const std::size_t least = encoding == Encoding::Raw
                                ? raw
                                : tools::leastRunLengthRowsBytes(size.width, size.height, bits);
  if (least <= tools::kMaxRowsBytes) return {};
  // The advice on height rests on the average row: 1,000,000 bytes over 1,000 rows give 1,000 a
  // row, and the limit divided by that, rounded down, is the height offered.
  const std::size_t perRow = least / static_cast<std::size_t>(size.height);
  const std::string depth = std::to_string(bits) + (bits == 1 ? " bit" : " bits");
  return "the picture is too large for conventional memory: " + std::to_string(size.width) +
         " by " + std::to_string(size.height) + " pixels at " + depth + " per pixel take " +
         (encoding == Encoding::Raw ? "" : "at least ") + withCommas(least) +
         " bytes of rows, and a picture program has room for " + withCommas(tools::kMaxRowsBytes) +
         "; at this width it may be at most " + withCommas(tools::kMaxRowsBytes / perRow) +
         " rows high (or let --fit scale it to a screen)";
}

// True means that request is ready to be carried out. False means that everything has been said
// already and main only has to return exitCode, which is 0 after --help and --version.
bool parse(int argc, char** argv, Request& request, int& exitCode) {
  int names = 0;
  exitCode = cli::kExitUsage;  // every refusal of the command line
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option that takes a value takes the next argument whatever it looks like, even one that
    // begins with a dash.
    const bool hasValue = i + 1 < argc;
    if (arg == "--rle" || arg == "--auto") {
      const Encoding encoding = arg == "--rle" ? Encoding::RunLength : Encoding::Smaller;
      if (request.encodingGiven && request.encoding != encoding) {
        usage("--rle and --auto choose the encoding both; give one");
        return false;
      }
      request.encoding = encoding;
      request.encodingGiven = true;
    } else if (arg == "--bits") {
      const std::string depth = hasValue ? argv[++i] : "";
      if (depth.empty()) return usage("--bits needs a depth: 1, 2, 3, 4 or 8"), false;
      // The text is compared whole, so 08 or 4x is refused, and the subtraction below can count on
      // a single digit.
      if (depth != "1" && depth != "2" && depth != "3" && depth != "4" && depth != "8") {
        refuse("--bits " + depth + " is not offered: the depth is 1, 2, 3, 4 or 8");
        return false;
      }
      request.bits = depth[0] - '0';
    } else if (arg == "--fit") {
      const std::string mode = hasValue ? argv[++i] : "";
      request.fit = tools::findFitMode(mode);
      if (request.fit == nullptr) {
        refuse("--fit " + mode + " is not offered: the mode is vga, vesa, ega, cga or hercules");
        return false;
      }
    } else if (arg == "--dither") {
      request.reduce.dither = true;
    } else if (arg == "--grey") {
      request.reduce.grey = true;
    } else if (arg == "--threshold") {
      request.reduce.threshold = true;
    } else if (arg == "--info") {
      if (!hasValue) return usage("--info needs a picture program file"), false;
      request.info = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      // Help and version end the parse where they stand: later arguments are not looked at, but a
      // bad one before them has already been refused.
      std::fputs(kUsage, stdout);
      exitCode = 0;
      return false;
    } else if (arg == "--version") {
      std::fputs(cli::versionNotice("mkplate").c_str(), stdout);
      exitCode = 0;
      return false;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      // A lone dash does not come here; it counts as a file name.
      usage("unknown option " + arg);
      return false;
    } else {
      (names == 0 ? request.input : request.output) = arg;
      // The first name is the input and a later one the output. A third overwrites the output
      // before it is counted, which does no harm because the request is then dropped.
      if (++names > 2) return usage("too many file names"), false;
    }
  }
  // Returns before a depth is settled, so bits may still be 0 for --info.
  if (!request.info.empty()) {
    if (names != 0) return usage("--info takes one file and nothing else"), false;
    return true;
  }
  if (names != 2) return usage("an input image and an output file are needed"), false;
  // Giving both options is accepted when they agree; a mode of 4 bits takes --bits 4 and refuses
  // --bits 8.
  if (request.fit != nullptr && request.bits != 0 && request.bits != request.fit->bitsPerPixel) {
    refuse("--fit " + std::string(request.fit->name) + " shows " +
           std::to_string(request.fit->bitsPerPixel) + " bits per pixel; leave out --bits or give --bits " +
           std::to_string(request.fit->bitsPerPixel));
    return false;
  }
  // The mode decides first, then --bits, then the default of 8. The checks below need this settled
  // depth: --threshold alone means 8 bits and is refused, while --threshold --bits 1 passes.
  const int bits = request.fit ? request.fit->bitsPerPixel : request.bits ? request.bits : 8;
  if (request.reduce.threshold && bits != 1) return refuse("--threshold is for 1-bit pictures"), false;
  if (request.reduce.threshold && request.reduce.dither) {
    refuse("--threshold and --dither contradict each other");
    return false;
  }
  // Stored in both places, so that the memory check and the colour reduction go by the same depth.
  request.bits = bits;
  request.reduce.bitsPerPixel = bits;
  request.reduce.egaPalette = request.fit != nullptr && request.fit->egaPalette;
  return true;
}

// The description ends its own lines, so the format adds no newline.
int info(const std::string& path) {
  std::string error;
  const std::string text = tools::describePictureProgramFile(path, error);
  if (!error.empty()) return refuse(path + ": " + error);
  std::printf("%s: %s", path.c_str(), text.c_str());
  return 0;
}

// What --auto chose, said once the file is written.
std::string choiceMade(const Request& request, const tools::BuildResult& plate, bool pickRuns,
                       const tools::BuildResult& other) {
  std::string text = "mkplate: " + request.output + ": " +
                     (pickRuns ? "run-length rows" : "raw rows") + ", " +
                     withCommas(plate.file.size()) + " bytes";
  // Raw rows that could not be built have no size to compare, so the reason stands in its place.
  if (pickRuns && !other.ok) return text + " (raw rows would not fit in memory)\n";
  return text + " (" + (pickRuns ? "raw rows" : "run-length rows") + " would take " +
         withCommas(other.file.size()) + ")\n";
}

// Each step can refuse, and the output is touched only after the whole program has been built in
// memory, so a refused image leaves an existing output file as it was.
int make(const Request& request) {
  // Asked before anything else, since writing the output would replace the user's image.
  if (file_replace::sameFile(request.input, request.output)) {
    return refuse(request.output + " is the input image itself; give the program another name");
  }
  tools::ReadLimits limits;
  if (request.fit != nullptr) {
    const tools::FitMode& mode = *request.fit;
    // The capture refers to the FitMode that the request points to, so the callback stays usable
    // after this block has ended.
    limits.needed = [&mode](tools::ImageSize size) { return tools::fittedSize(size, mode); };
  } else {
    // Only without --fit does the image's own size decide the size of the rows; with it the
    // picture is scaled first.
    limits.refuse = [&request](tools::ImageSize size) {
      return memoryRefusal(size, request.bits, request.encoding);
    };
  }
  tools::ImageResult read = tools::readImageFile(request.input, limits);
  if (!read.ok) return refuse(request.input + ": " + read.error);
  if (request.fit != nullptr) read.image = tools::fitToMode(read.image, *request.fit);

  const tools::ReduceResult reduced = tools::reduceColours(read.image, request.reduce);
  if (!reduced.ok) return refuse(request.input + ": " + reduced.error);
  tools::BuildResult plate;
  std::string made;
  if (request.encoding == Encoding::Smaller) {
    const tools::BuildResult raw = tools::buildPictureProgram(reduced.picture, false);
    const tools::BuildResult runs = tools::buildPictureProgram(reduced.picture, true);
    // Run-length rows must be strictly smaller, so a tie goes to raw. If raw failed and runs did
    // not, runs are taken at any size. If both failed, raw is kept and its error is the one
    // reported.
    const bool pickRuns = runs.ok && (!raw.ok || runs.file.size() < raw.file.size());
    plate = pickRuns ? runs : raw;
    // Stays empty without --auto, and then the last fputs prints nothing.
    if (plate.ok) made = choiceMade(request, plate, pickRuns, pickRuns ? raw : runs);
  } else {
    plate = tools::buildPictureProgram(reduced.picture, request.encoding == Encoding::RunLength);
  }
  if (!plate.ok) return refuse(request.input + ": " + plate.error);
  const std::string error = file_replace::writeWholeFile(request.output, plate.file, kTemporaryPrefix);
  if (!error.empty()) return refuse(error);
  std::fputs(made.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Running out of memory anywhere in the parse or the work ends here with exit code 1, the same
  // as a refusal by make.
  return tools::endingOnOutOfMemory("mkplate", 1, [&] {
    Request request;
    int exitCode = 0;
    if (!parse(argc, argv, request, exitCode)) return exitCode;
    if (!request.info.empty()) return info(request.info);
    return make(request);
  });
}
