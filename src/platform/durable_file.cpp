/*
 * Writes the text to a temporary file, syncs and closes it, renames it over the target, then syncs
 * the directory. Each step runs only if the earlier ones succeeded, except the close, which always
 * happens. The first error is the one returned.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/storage_sync.h"

namespace tc {

namespace {

std::string failure(const std::string& what, const std::string& file, int err) {
  return "cannot " + what + " " + file + ": " + std::strerror(err);
}

// Every byte or an error: write() may take only part of the text.
bool writeAll(int fd, const std::string& text) {
  size_t off = 0;
  while (off < text.size()) {
    ssize_t n = ::write(fd, text.data() + off, text.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for the caller's message.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    // If 60 of 100 bytes were taken, the next round writes the remaining 40 from offset 60.
    off += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string writeFileDurably(const std::string& path, const std::string& text) {
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failure("create", tmp, errno);
  std::string error;
  if (!writeAll(fd, text))
    error = failure("write", tmp, errno);
  else if (::fsync(fd) != 0)
    error = failure("sync", tmp, errno);
  int closeErr = ::close(fd) == 0 ? 0 : errno;
  if (error.empty() && closeErr != 0) error = failure("close", tmp, closeErr);
  if (error.empty() && std::rename(tmp.c_str(), path.c_str()) != 0) error = failure("replace", path, errno);
  if (!error.empty()) {
    ::unlink(tmp.c_str());
    return error;
  }
  keepWrittenFiles();
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent path, which stands for the current directory.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on an error no longer means the old contents remain: the rename has already
  // happened.
  if (dfd < 0) return failure("open the directory of", path, errno);
  int syncErr = ::fsync(dfd) == 0 ? 0 : errno;
  ::close(dfd);
  // The new text is in place; only its survival of a power cut is in doubt.
  if (syncErr != 0) return failure("sync the directory of", path, syncErr);
  return "";
}

}  // namespace tc
