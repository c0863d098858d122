/*
 * Reads and replaces whole files through POSIX calls, reporting each outcome as a phrase or a
 * FileText status. Reading opens without blocking, checks the open descriptor, then gathers the
 * bytes under a size cap. Writing resolves symlinks, fills a temp file beside the target, renames
 * it into place and syncs the directory. Nothing is kept between calls.
 */
#include "platform/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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
      // A write() that returns 0 sets no errno, so one is supplied here; otherwise the caller's
      // message would describe some earlier error.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    off += static_cast<size_t>(n);
  }
  return true;
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

}  // namespace

std::string followLinks(const std::string& path) {
  std::string at = path;
  // As the system does, give up after 40 links (a loop).
  for (int hops = 0; hops < 40; ++hops) {
    // lstat looks at the link itself, where stat would look through it. For a dangling link the
    // next round fails here on the absent target, and that name is the answer.
    struct stat st{};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(at, ec);
    if (ec) return at;
    // A relative target counts from the link's own directory: "/data/prefs" pointing to
    // "../store/p" becomes "/data/../store/p".
    at = target.is_absolute() ? target.string() : (std::filesystem::path(at).parent_path() / target).string();
  }
  return at;
}

int openRegularFile(const std::string& path, FileText& out) {
  // Non-blocking: opening a FIFO would otherwise wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    out.status = errno == ENOENT ? FileText::Missing : FileText::Failed;
    out.why = std::strerror(errno);
    return -1;
  }
  struct stat st{};
  // Asked of the descriptor, not the path, so kind and size belong to the file that was opened
  // even if the path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    out.status = FileText::Failed;
    out.why = std::strerror(errno);
    ::close(fd);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    out.status = FileText::NotAFile;
    out.why = std::string("is ") + kindOf(st.st_mode) + ", not a file";
    ::close(fd);
    return -1;
  }
  out.size = static_cast<std::uintmax_t>(st.st_size);
  return fd;
}

FileText readFileText(const std::string& path, std::uintmax_t maxBytes) {
  FileText out;
  int fd = openRegularFile(path, out);
  if (fd < 0) return out;
  // Checked before the reserve, so an oversized file costs no memory.
  if (out.size > maxBytes) {
    out.status = FileText::TooLarge;
    out.why = "is " + std::to_string(out.size) + " bytes, over the " + std::to_string(maxBytes) + " it may hold";
    ::close(fd);
    return out;
  }
  out.text.reserve(static_cast<size_t>(out.size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.status = FileText::Failed;
      out.why = std::strerror(errno);
      out.text.clear();
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    out.text.append(buf, static_cast<size_t>(n));
    // A file that grows while it is read is held to the same size.
    if (out.text.size() > maxBytes) {
      out.status = FileText::TooLarge;
      out.why = "is over the " + std::to_string(maxBytes) + " bytes it may hold";
      out.text.clear();
      ::close(fd);
      return out;
    }
  }
  ::close(fd);
  out.status = FileText::Read;
  // The bytes counted may differ from the size at opening if the file changed in between.
  out.size = out.text.size();
  return out;
}

std::string writeFileDurably(const std::string& linkOrPath, const std::string& text) {
  // Through a symlink to the file it names, so the link stays a link.
  std::string path = followLinks(linkOrPath);
  // Beside the target, since rename cannot cross file systems.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return failure("create", tmp, errno);
  std::string error;
  if (!writeAll(fd, text))
    error = failure("write", tmp, errno);
  else if (::fsync(fd) != 0)
    error = failure("sync", tmp, errno);
  // Closed after a failed write too. Its errno is saved at once, and the message keeps the first
  // failure.
  int closeErr = ::close(fd) == 0 ? 0 : errno;
  if (error.empty() && closeErr != 0) error = failure("close", tmp, closeErr);
  if (error.empty() && std::rename(tmp.c_str(), path.c_str()) != 0) error = failure("replace", path, errno);
  if (!error.empty()) {
    ::unlink(tmp.c_str());
    return error;
  }
  // Only after the rename, when the new text has its final name.
  keepWrittenFiles();
  std::string dir = std::filesystem::path(path).parent_path().string();
  // A bare file name has an empty parent, which means the current directory.
  int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return failure("open the directory of", path, errno);
  int syncErr = ::fsync(dfd) == 0 ? 0 : errno;
  ::close(dfd);
  // The new text is in place; only its survival of a power cut is in doubt.
  if (syncErr != 0) return failure("sync the directory of", path, syncErr);
  return "";
}

}  // namespace tc
