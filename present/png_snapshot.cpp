#include "present/png_snapshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace present {

std::string writePngSnapshot(const pc::Frame& frame, const std::string& path) {
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return "the emulated screen has no picture to write";
  }
  std::vector<png_byte> rgb(frame.pixels.size() * 3);
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
    const std::uint32_t pixel = frame.pixels[i];
    rgb[i * 3] = static_cast<png_byte>((pixel >> 16) & 0xFF);
    rgb[i * 3 + 1] = static_cast<png_byte>((pixel >> 8) & 0xFF);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixel & 0xFF);
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(frame.width);
  image.height = static_cast<png_uint_32>(frame.height);
  image.format = PNG_FORMAT_RGB;

  // A new file of our own beside the target (the umask gives its permissions).
  const std::string temporary = path + ".part" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return "cannot create " + temporary + ": " + std::strerror(errno);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return "cannot write " + path;
  }
  const int written = png_image_write_to_stdio(&image, file, 0, rgb.data(),
                                               static_cast<png_int_32>(frame.width * 3), nullptr);
  std::string error;
  if (written == 0) error = std::string("cannot write ") + path + ": " + image.message;
  if (std::fclose(file) != 0 && error.empty()) error = "cannot write " + path;
  png_image_free(&image);
  if (error.empty() && std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = "cannot replace " + path;
  }
  if (!error.empty()) ::unlink(temporary.c_str());
  return error;
}

}  // namespace present
