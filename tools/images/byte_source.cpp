/*
 * Serves bytes from a memory span or a descriptor; fd_ below zero selects memory. For a
 * descriptor, fill appends to buffer_ and start_ divides consumed bytes from waiting ones: peek
 * leaves it alone, read and next advance it. Spans handed out from buffer_ hold only until a later
 * call refills it.
 */
#include "tools/images/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tools {

namespace {
constexpr std::size_t kChunkBytes = 65536;
}

ByteSource::ByteSource(std::span<const std::uint8_t> bytes) : memory_(bytes), ended_(true) {}

ByteSource::ByteSource(int fd) : fd_(fd) {}

bool ByteSource::fill(std::size_t wanted) {
  if (fd_ < 0) return memory_.size() >= wanted;
  if (start_ > 0 && start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  while (buffer_.size() - start_ < wanted && !ended_) {
    // Waiting bytes move to the front, so consumed ones do not pile up.
    if (start_ > 0) {
      buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
      start_ = 0;
    }
    const std::size_t had = buffer_.size();
    // Here start_ is 0 and had is below wanted, so the subtraction cannot wrap. With 10000 held
    // and 100000 wanted, it grows by 90000.
    buffer_.resize(had + std::max(kChunkBytes, wanted - had));
    const ssize_t got = ::read(fd_, buffer_.data() + had, buffer_.size() - had);
    if (got < 0 && errno == EINTR) {
      buffer_.resize(had);
      continue;
    }
    if (got <= 0) {
      if (got < 0) error_ = std::strerror(errno);
      // Set on errors too, so no further read is tried; bytes already buffered stay available.
      ended_ = true;
      buffer_.resize(had);
    } else {
      buffer_.resize(had + static_cast<std::size_t>(got));
    }
  }
  return buffer_.size() - start_ >= wanted;
}

std::span<const std::uint8_t> ByteSource::peek(std::size_t count) {
  fill(count);
  if (fd_ < 0) return memory_.first(std::min(count, memory_.size()));
  return std::span<const std::uint8_t>(buffer_).subspan(start_, std::min(count, buffer_.size() - start_));
}

std::size_t ByteSource::read(std::uint8_t* into, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    // The cap keeps a large request from growing the buffer to its full size.
    const std::span<const std::uint8_t> waiting = peek(std::min(count - done, kChunkBytes));
    if (waiting.empty()) break;
    std::memcpy(into + done, waiting.data(), waiting.size());
    done += waiting.size();
    if (fd_ < 0) {
      memory_ = memory_.subspan(waiting.size());
    } else {
      start_ += waiting.size();
    }
  }
  return done;
}

std::span<const std::uint8_t> ByteSource::next() {
  if (fd_ < 0) {
    const std::span<const std::uint8_t> all = memory_;
    memory_ = {};
    return all;
  }
  // Bytes left by an earlier peek are handed out before anything new is read.
  if (start_ == buffer_.size()) fill(1);
  const std::span<const std::uint8_t> all = std::span<const std::uint8_t>(buffer_).subspan(start_);
  start_ = buffer_.size();
  return all;
}

}  // namespace tools
