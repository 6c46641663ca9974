#pragma once
// Standard output as a stream buffer over its file descriptor that keeps the reason of the
// first failed write (a full disk, a closed descriptor, a pipe whose reader left), so the run
// can report it; once a write has failed, later output is dropped.
#include <array>
#include <cstddef>
#include <streambuf>

namespace companion {

class DescriptorOutput final : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd);
  ~DescriptorOutput() override;
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // The errno value of the first failed write; 0 while every write has succeeded.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool drain();
  bool writeAll(const char* bytes, std::size_t size);

  static constexpr std::size_t kBufferSize = 1 << 16;
  int fd_;
  int error_ = 0;
  std::array<char, kBufferSize> buffer_;
};

// Opens /dev/null in place of any of the standard descriptors 0, 1 and 2 that is closed, the
// wrong way round (reading for 1 and 2, writing for 0), so no file the program opens later takes
// its number and every use of it fails as on a closed descriptor.
void fillClosedStandardDescriptors();

}  // namespace companion
