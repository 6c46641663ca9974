/*
 * Picks a reader by the leading bytes, runs it, and marks a successful result as grey or not. The
 * file form wraps a descriptor in a ByteSource, the span form wraps memory, and both end in the
 * same dispatch. The readers it hands over to call sizeRefusal with the header's size before any
 * pixel is decoded.
 */
#include "tools/images/image_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tools {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegStart[] = {0xFF, 0xD8, 0xFF};

bool startsWith(std::span<const std::uint8_t> head, std::span<const std::uint8_t> mark) {
  return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
}

}  // namespace

bool allGrey(const std::vector<std::uint8_t>& rgb) {
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    if (rgb[i] != rgb[i + 1] || rgb[i] != rgb[i + 2]) return false;
  }
  return true;
}

std::string sizeRefusal(ImageSize size, const ReadLimits& limits) {
  if (size.width < 1 || size.height < 1) return "the image has no pixels";
  // Asked after the zero check, so the caller may divide by a side, and before the fixed limits,
  // so its message wins where both apply.
  if (limits.refuse) {
    if (std::string refusal = limits.refuse(size); !refusal.empty()) return refusal;
  }
  // Both sides can pass and the count still fail: 32767 by 2048 is within 2^26 pixels, 32767 by
  // 2049 is not.
  if (size.width > kMaxImageSide || size.height > kMaxImageSide ||
      static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) > kMaxImagePixels) {
    return "the image is " + std::to_string(size.width) + " by " + std::to_string(size.height) +
           " pixels; mkplate reads images of at most " + std::to_string(kMaxImageSide) +
           " pixels a side and " + std::to_string(kMaxImagePixels / 1000000) + " million pixels";
  }
  return {};
}

ImageResult readImage(ByteSource& source, const ReadLimits& limits) {
  const std::span<const std::uint8_t> head = source.peek(sizeof kPngSignature);
  ImageResult result;
  if (startsWith(head, kPngSignature)) {
    result = readPng(source, limits);
  } else if (startsWith(head, kJpegStart)) {
    result = readJpeg(source, limits);
  } else if (head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7') {
    // The digits 1 to 4 and 7 come here too, for readNetpbm to name the kind it refuses.
    result = readNetpbm(source, limits);
  } else if (!source.error().empty()) {
    return imageError("cannot read it: " + source.error());
  } else {
    return imageError("not an image that mkplate reads (PNG, JPEG, or binary PGM or PPM)");
  }
  if (result.ok) result.image.grey = allGrey(result.image.rgb);
  return result;
}

ImageResult readImage(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
  ByteSource source(bytes);
  return readImage(source, limits);
}

ImageResult readImageFile(const std::string& path, const ReadLimits& limits) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return imageError(std::string("cannot open it: ") + std::strerror(errno));
  struct stat info {};
  // Opening a directory for reading succeeds, so it is caught here; a failing fstat is let through
  // to the read.
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return imageError("cannot read it: it is a directory");
  }
  ByteSource source(fd);
  ImageResult result = readImage(source, limits);
  ::close(fd);
  return result;
}

}  // namespace tools
