#include "tools/program_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/program_loader.h"

namespace tools {

namespace {

constexpr std::size_t kPagesField = 4;
constexpr std::size_t kLastPageField = 2;
constexpr std::size_t kHeaderParagraphsField = 8;

std::string systemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::uint16_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Reads on until `bytes` holds `size` bytes or the input ends. False on a read error.
bool readUpTo(int fd, std::size_t size, std::vector<std::uint8_t>& bytes) {
  std::size_t have = bytes.size();
  if (have >= size) return true;
  // Grows the buffer for read() to fill behind what is already there; the resize after the loop
  // cuts off whatever the input did not supply.
  bytes.resize(size);
  while (have < size) {
    const ssize_t got = ::read(fd, bytes.data() + have, size - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    have += static_cast<std::size_t>(got);
  }
  bytes.resize(have);
  return true;
}

// How much of the file DOS would read, from its first bytes; the bytes themselves when they are
// no MZ header the loader takes, so that it says what is wrong. A file named .COM without the MZ
// signature is read whole, up to one byte more than a .COM program may have.
std::size_t bytesToRead(const std::vector<std::uint8_t>& start, const std::string& path,
                        std::string& error) {
  const bool mz = start.size() >= 2 && start[0] == 'M' && start[1] == 'Z';
  if (!mz && pc::isComName(path)) return pc::kMaxComBytes + 1;
  if (start.size() < pc::kMzFixedHeaderBytes || !mz) return start.size();
  const std::uint16_t pages = wordAt(start, kPagesField);
  const std::uint16_t lastPageBytes = wordAt(start, kLastPageField);
  if (pages == 0 || lastPageBytes >= 512) return start.size();
  const std::size_t programBytes = pc::mzProgramBytes(pages, lastPageBytes);
  const std::size_t headerBytes = std::size_t{wordAt(start, kHeaderParagraphsField)} * 16;
  if (headerBytes < pc::kMzFixedHeaderBytes || headerBytes > programBytes) return start.size();
  if (programBytes - headerBytes > pc::kMaxImageBytes) {
    error = "cannot load " + path + ": program too big to fit in memory: its load image is " +
            std::to_string(programBytes - headerBytes) + " bytes, " +
            std::to_string(pc::kMaxImageBytes) + " are free";
  }
  return programBytes;
}

}  // namespace

std::vector<std::uint8_t> readProgramFile(const std::string& path, std::string& error) {
  error.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = systemError("cannot open", path);
    return {};
  }
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    error = "cannot read " + path + ": it is a directory";
    return {};
  }
  std::vector<std::uint8_t> bytes;
  bool read = readUpTo(fd, pc::kMzFixedHeaderBytes, bytes);
  if (read) {
    const std::size_t size = bytesToRead(bytes, path, error);
    if (error.empty()) read = readUpTo(fd, size, bytes);
  }
  // The message is built before close(), which could overwrite errno. A file that ends early is no
  // read error: its bytes are returned short.
  if (!read) error = systemError("cannot read", path);
  ::close(fd);
  if (!error.empty()) return {};
  return bytes;
}

}  // namespace tools
