/*
 * Keeps at most one file open, for reading or for writing, and answers each request according to
 * the current mode. Opening first closes whatever was open, and closing is the step that gives a
 * written file its name. A write failure is remembered until that close, which then discards the
 * new text instead of committing it.
 */
#include "readout/console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "readout/console/errors.h"
#include "readout/console/file_errors.h"
#include "readout/console/file_field_reader.h"
#include "readout/console/file_lookup.h"

namespace readout {
namespace {

int writeError(int errnoValue) {
  // A stream call can fail without setting errno; EIO stands in, so that the failure is still
  // looked up as an error.
  return fileErrorFor(errnoValue != 0 ? errnoValue : EIO, FileAction::OpenForOutput);
}

}  // namespace

FileServices::~FileServices() { closeAll(); }

int FileServices::openForInput(std::string_view name) {
  // Finishing the previous file comes before the lookup, so a file just written can be found by
  // its name. If finishing it fails, the new file is not opened.
  if (const int error = closeAll(); error != 0) return error;
  const LocatedName located = locateName(name);
  if (const int error = notFoundError(located, name); error != 0) return error;
  struct stat st {};
  if (::stat(located.path.c_str(), &st) != 0) return fileErrorFor(errno, FileAction::OpenForInput);
  if (S_ISDIR(st.st_mode)) return kPathFileAccessError;
  const int fd = ::open(located.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fileErrorFor(errno, FileAction::OpenForInput);
  file_ = ::fdopen(fd, "r");
  if (file_ == nullptr) {
    // The error is worked out before the close, which may change errno.
    const int error = fileErrorFor(errno, FileAction::OpenForInput);
    ::close(fd);
    return error;
  }
  // The mode changes only once the stream exists, so after a failed open it stays Closed and
  // closeFile never touches a null stream.
  mode_ = Mode::Input;
  atEnd_ = false;
  return kNoError;
}

int FileServices::openForOutput(std::string_view name) {
  if (const int error = closeAll(); error != 0) return error;
  OutputTarget out = prepareOutput(name);
  if (out.error != 0) return out.error;
  file_ = ::fdopen(out.file.fd, "w");
  if (file_ == nullptr) {
    const int error = writeError(errno);
    discardOutput(out);
    ::close(out.file.fd);
    return error;
  }
  mode_ = Mode::Output;
  output_ = std::move(out);
  pendingWriteError_ = 0;
  return kNoError;
}

int FileServices::writeText(std::string_view text, bool lineEnd) {
  if (mode_ == Mode::Closed) return kBadFileNameOrNumber;
  if (mode_ == Mode::Input) return kBadFileMode;
  // After one failed write, later ones return the same error without writing, so no text can
  // follow a gap.
  if (pendingWriteError_ != 0) return pendingWriteError_;
  errno = 0;
  bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
  if (written && lineEnd) written = std::fwrite("\r\n", 1, 2, file_) == 2;
  if (!written) pendingWriteError_ = writeError(errno);
  return pendingWriteError_;
}

int FileServices::readField(std::string& field) {
  if (mode_ == Mode::Closed) return kBadFileNameOrNumber;
  if (mode_ == Mode::Output) return kInputPastEndOfFile;
  return readFileField(file_, atEnd_, field);
}

int FileServices::closeFile() {
  if (mode_ == Mode::Closed) return kNoError;
  int error = 0;
  if (mode_ == Mode::Input) {
    std::fclose(file_);
  } else {
    error = pendingWriteError_;
    errno = 0;
    if (error == 0 && std::fflush(file_) != 0) error = writeError(errno);
    // These three errno values are let through, since they can mean that the target does not
    // support syncing; others stop the commit.
    if (error == 0 && ::fsync(::fileno(file_)) != 0 && errno != EINVAL && errno != EROFS &&
        errno != ENOTSUP) {
      error = writeError(errno);
    }
    // The finished file takes its name while it is still open (an unnamed file would vanish at
    // the close).
    if (error == 0) {
      error = commitOutput(output_);
    } else {
      discardOutput(output_);
    }
    errno = 0;
    if (std::fclose(file_) != 0 && error == 0) error = writeError(errno);
    output_ = OutputTarget{};
  }
  file_ = nullptr;
  mode_ = Mode::Closed;
  atEnd_ = false;
  pendingWriteError_ = 0;
  return error;
}

int FileServices::closeAll() { return closeFile(); }

}  // namespace readout
