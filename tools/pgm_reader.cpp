/*
 * Turns the bytes of a binary PGM into 8-bit grey levels, or into a message saying why it cannot.
 * The magic is judged first, then a scanner walks the header fields in file order and leaves its
 * position at the first pixel byte. Sizes and maxval are checked before memory is taken for the
 * picture, and `ok` is set only after the last pixel has passed.
 */
#include "tools/pgm_reader.h"

#include <cctype>

namespace tools {

namespace {

class HeaderScanner {
 public:
  explicit HeaderScanner(std::span<const std::uint8_t> file) : file_(file) {}

  // Skips blanks and comments before a field.
  void skipSpace() {
    while (at_ < file_.size()) {
      const std::uint8_t c = file_[at_];
      if (c == '#') {
        while (at_ < file_.size() && file_[at_] != '\n' && file_[at_] != '\r') ++at_;
      } else if (std::isspace(c)) {
        ++at_;
      } else {
        return;
      }
    }
  }

  // A decimal field; false when there is none. Values past `limit` come back as limit + 1.
  bool number(long limit, long& value) {
    skipSpace();
    if (at_ >= file_.size() || !std::isdigit(file_[at_])) return false;
    value = 0;
    while (at_ < file_.size() && std::isdigit(file_[at_])) {
      // Digits stop being added once the value passes `limit`, so a long run of them cannot
      // overflow, yet they are still consumed. With limit 65535, "999999" stops at 99999 and comes
      // back as 65536.
      if (value <= limit) value = value * 10 + (file_[at_] - '0');
      ++at_;
    }
    if (value > limit) value = limit + 1;
    return true;
  }

  // The single blank that ends the header.
  bool endOfHeader() {
    // Takes exactly one byte and does not call skipSpace(): the first pixel may itself have the
    // value of a blank or of '#'.
    if (at_ >= file_.size() || !std::isspace(file_[at_])) return false;
    ++at_;
    return true;
  }

  std::size_t position() const { return at_; }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t at_ = 2;
};

PgmResult fail(std::string message) {
  PgmResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

PgmResult parsePgm(std::span<const std::uint8_t> file) {
  if (file.size() < 2 || file[0] != 'P' || !std::isdigit(file[1])) {
    return fail("not a PGM image (it does not begin with P5)");
  }
  if (file[1] == '2') return fail("a plain-text PGM (P2); only binary PGM (P5) is read");
  if (file[1] != '5') {
    return fail(std::string("a P") + static_cast<char>(file[1]) +
                " image, not a grey-scale PGM (P5)");
  }
  HeaderScanner scan(file);
  constexpr long kSideLimit = kMaxPictureSide;
  long width = 0, height = 0, maxval = 0;
  if (!scan.number(kSideLimit, width) || !scan.number(kSideLimit, height) ||
      !scan.number(65535, maxval) || !scan.endOfHeader()) {
    return fail("the PGM header is damaged or cut short (width, height and maxval expected)");
  }
  if (width < 1 || height < 1) return fail("the image has no pixels");
  if (width > kSideLimit || height > kSideLimit) {
    return fail("the image is too large: each side must be at most " +
                std::to_string(kMaxPictureSide) + " pixels");
  }
  if (maxval < 1) return fail("the PGM maxval is 0");
  if (maxval > 255) return fail("a 16-bit PGM (maxval above 255); only 8-bit images are read");

  const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t start = scan.position();
  // The scanner never moves past the end, so the subtraction cannot wrap. Bytes beyond `count` are
  // ignored.
  if (file.size() - start < count) {
    return fail("the PGM is truncated: " + std::to_string(count) + " pixels expected, " +
                std::to_string(file.size() - start) + " bytes present");
  }
  PgmResult result;
  result.picture.width = static_cast<int>(width);
  result.picture.height = static_cast<int>(height);
  result.picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const long level = file[start + i];
    if (level > maxval) {
      return fail("a pixel value " + std::to_string(level) + " lies above the maxval " +
                  std::to_string(maxval));
    }
    // Adding half of maxval rounds to the nearest level: 50 of 100 gives (12750 + 50) / 100 = 128.
    // With maxval 255 levels stay as they are.
    result.picture.pixels[i] = static_cast<std::uint8_t>((level * 255 + maxval / 2) / maxval);
  }
  result.ok = true;
  return result;
}

}  // namespace tools
