// Binary PGM (P5) and PPM (P6), 1 or 2 bytes a sample (maxval up to 65535, most significant
// byte first).
#include <cctype>
#include <string>

#include "tools/images/image_reader.h"

namespace tools {

namespace {

// Reads the header text byte by byte from the source itself, so that after endOfHeader the source
// stands at the first sample and readNetpbm can go on with whole rows.
class HeaderScanner {
 public:
  explicit HeaderScanner(ByteSource& source) : source_(source) {}

  // A decimal field after blanks and comments; false when there is none. Values past `limit`
  // come back as limit + 1.
  bool number(long limit, long& value) {
    skipSpace();
    if (!std::isdigit(peek())) return false;
    value = 0;
    while (std::isdigit(peek())) {
      // Digits past the limit are taken but no longer added, so a long run of them cannot
      // overflow. With limit 32767, "400000" stops growing at 40000 and comes back as 32768, which
      // sizeRefusal then turns down.
      if (value <= limit) value = value * 10 + (take() - '0');
      else take();
    }
    if (value > limit) value = limit + 1;
    return true;
  }

  // The single blank that ends the header.
  bool endOfHeader() {
    // Exactly one is taken, because the next byte is already a sample and may happen to have a
    // blank's value.
    if (!std::isspace(peek())) return false;
    take();
    return true;
  }

 private:
  int peek() {
    const auto head = source_.peek(1);
    // The -1 at the end of input is neither digit nor blank, so the scanning loops stop there.
    return head.empty() ? -1 : head[0];
  }
  int take() {
    std::uint8_t c = 0;
    return source_.read(&c, 1) == 1 ? c : -1;
  }
  void skipSpace() {
    for (;;) {
      const int c = peek();
      // The line end is left in place for the next turn to take as a blank.
      if (c == '#') {
        while (peek() >= 0 && peek() != '\n' && peek() != '\r') take();
      } else if (c >= 0 && std::isspace(c)) {
        take();
      } else {
        return;
      }
    }
  }

  ByteSource& source_;
};

}  // namespace

ImageResult readNetpbm(ByteSource& source, const ReadLimits& limits) {
  std::uint8_t magic[2] = {};
  source.read(magic, 2);
  const char kind = static_cast<char>(magic[1]);
  if (kind == '2' || kind == '3' || kind == '1') {
    return imageError(std::string("a plain-text P") + kind +
                      " image; only binary PGM (P5) and PPM (P6) are read");
  }
  if (kind != '5' && kind != '6') {
    return imageError(std::string("a P") + kind + " image; only PGM (P5) and PPM (P6) are read");
  }
  const int channels = kind == '6' ? 3 : 1;
  HeaderScanner scan(source);
  constexpr long kSideLimit = kMaxImageSide;
  long width = 0, height = 0, maxval = 0;
  if (!scan.number(kSideLimit, width) || !scan.number(kSideLimit, height) ||
      !scan.number(65535, maxval) || !scan.endOfHeader()) {
    return imageError("the header is damaged or cut short (width, height and maxval expected)");
  }
  if (maxval < 1) return imageError("the maxval is 0");
  if (maxval > 65535) return imageError("the maxval is above 65535");
  const ImageSize size{static_cast<int>(width), static_cast<int>(height)};
  if (std::string refusal = sizeRefusal(size, limits); !refusal.empty()) return imageError(refusal);

  const int sampleBytes = maxval > 255 ? 2 : 1;
  const auto rowSamples = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> row(rowSamples * static_cast<std::size_t>(sampleBytes));
  ImageResult result;
  result.image.width = size.width;
  result.image.height = size.height;
  for (long y = 0; y < height; ++y) {
    // A partly read row does not count as complete, so y is the number of whole rows.
    if (source.read(row.data(), row.size()) != row.size()) {
      return imageError("the image is truncated: " + std::to_string(height) + " rows expected, " +
                        std::to_string(y) + " complete" +
                        (source.error().empty() ? "" : " (" + source.error() + ")"));
    }
    makeRoomForRow(result.image.rgb, std::size_t{3} * static_cast<std::size_t>(width),
                   static_cast<std::size_t>(height));
    for (std::size_t s = 0; s < rowSamples; ++s) {
      // In two-byte samples the high byte comes first: 1 then 44 gives 300.
      const long level = sampleBytes == 2 ? (row[2 * s] << 8) | row[2 * s + 1] : row[s];
      if (level > maxval) {
        return imageError("a sample value " + std::to_string(level) + " lies above the maxval " +
                          std::to_string(maxval));
      }
      // Adding half the maxval rounds to the nearest: level 50 of 100 gives (12750 + 50) / 100 =
      // 128. The check above keeps the result within 255.
      const auto value = static_cast<std::uint8_t>((level * 255 + maxval / 2) / maxval);
      // A grey sample is written three times, as the image holds RGB whatever the file's kind.
      for (int copies = channels == 1 ? 3 : 1; copies > 0; --copies) result.image.rgb.push_back(value);
    }
  }
  result.ok = true;
  return result;
}

}  // namespace tools
