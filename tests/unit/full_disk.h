#pragma once
// Full disks for tests, two ways:
// - onSmallDisk runs a function in a child process on a real tmpfs of a few
//   kilobytes, mounted in the child's own mount namespace (own_mounts.h), so
//   writes there really end in "No space left on device" and nothing outside
//   the child sees the mount;
// - FileSizeLimit caps the size of any file this process writes (RLIMIT_FSIZE,
//   with SIGXFSZ ignored so writes fail with EFBIG instead of killing it).
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "own_mounts.h"

namespace tctest {

using SmallDiskRun = ChildRun;

// Runs fn(dir) in a child with a tmpfs of `bytes` mounted on dir (an empty
// directory). fn must not touch gtest: it returns its findings as text.
inline SmallDiskRun onSmallDisk(const std::string& dir, long bytes,
                                const std::function<std::string(const std::string&)>& fn) {
  return inOwnMountNamespace([&]() -> std::string {
    std::string opts = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0)
      return std::string("SKIP mount tmpfs: ") + std::strerror(errno);
    std::string report = fn(dir);
    ::umount2(dir.c_str(), MNT_DETACH);
    return report;
  });
}

// Fills the file system under dir until a write fails; returns the bytes written.
inline long fillDisk(const std::string& dir) {
  int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return -1;
  long total = 0;
  char block[512] = {};
  for (;;) {
    ssize_t n = ::write(fd, block, sizeof block);
    if (n <= 0) break;
    total += n;
  }
  // The last partial block may still fit byte by byte.
  while (::write(fd, block, 1) == 1) ++total;
  ::close(fd);
  return total;
}

// While alive, no file of this process may grow past `bytes`.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lim) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
  bool ok_ = false;
};

}  // namespace tctest
