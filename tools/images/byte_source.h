#pragma once
// The bytes of an image file, from memory or read from a file as the decoder asks for them, so
// that no more of a file is read than its picture uses.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tools {

class ByteSource {
 public:
  explicit ByteSource(std::span<const std::uint8_t> bytes);
  explicit ByteSource(int fd);  // not owned; read from its current position

  // Up to `count` bytes without consuming them; fewer only at the end of the input.
  std::span<const std::uint8_t> peek(std::size_t count);
  // Reads up to `count` bytes into `into`; fewer only at the end of the input or on an error.
  std::size_t read(std::uint8_t* into, std::size_t count);
  // Reads into the buffer that `next` then returns: at least one byte unless the input ended.
  std::span<const std::uint8_t> next();

  // Why reading stopped early, or empty when it only reached the end.
  const std::string& error() const { return error_; }

 private:
  bool fill(std::size_t wanted);  // makes `wanted` bytes waiting, or all that is left

  std::span<const std::uint8_t> memory_;
  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;
  std::size_t start_ = 0;  // first byte of buffer_ not yet consumed
  bool ended_ = false;
  std::string error_;
};

}  // namespace tools
