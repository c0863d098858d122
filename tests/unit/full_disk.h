#pragma once
// Full disks for tests, two ways:
// - onSmallDisk runs a function in a child process on a real tmpfs of a few
//   kilobytes, mounted in the child's own mount namespace (as root, or in a
//   user namespace where the kernel allows one), so writes there really end in
//   "No space left on device" and nothing outside the child sees the mount;
// - FileSizeLimit caps the size of any file this process writes (RLIMIT_FSIZE,
//   with SIGXFSZ ignored so writes fail with EFBIG instead of killing it).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace tctest {

namespace full_disk_detail {
inline bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}
}  // namespace full_disk_detail

struct SmallDiskRun {
  bool ran = false;    // false: no tmpfs could be mounted here (why says so)
  std::string why;     // when not ran
  std::string report;  // what fn returned
};

// Runs fn(dir) in a child with a tmpfs of `bytes` mounted on dir (an empty
// directory). fn must not touch gtest: it returns its findings as text.
inline SmallDiskRun onSmallDisk(const std::string& dir, long bytes,
                                const std::function<std::string(const std::string&)>& fn) {
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return {false, std::string("pipe: ") + std::strerror(errno), ""};
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
  pid_t pid = ::fork();
  if (pid < 0) return {false, std::string("fork: ") + std::strerror(errno), ""};
  if (pid == 0) {
    ::close(pipeFd[0]);
    auto say = [&](const std::string& s) {
      size_t off = 0;
      while (off < s.size()) {
        ssize_t n = ::write(pipeFd[1], s.data() + off, s.size() - off);
        if (n <= 0) break;
        off += static_cast<size_t>(n);
      }
    };
    int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
    if (::unshare(flags) != 0) {
      say(std::string("SKIP unshare: ") + std::strerror(errno));
      ::_exit(0);
    }
    if (uid != 0) {
      full_disk_detail::writeText("/proc/self/setgroups", "deny");
      full_disk_detail::writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
      full_disk_detail::writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Mounts made here stay in this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      say(std::string("SKIP private mounts: ") + std::strerror(errno));
      ::_exit(0);
    }
    std::string opts = "size=" + std::to_string(bytes) + ",mode=0777";
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
      say(std::string("SKIP mount tmpfs: ") + std::strerror(errno));
      ::_exit(0);
    }
    say("RAN " + fn(dir));
    ::umount2(dir.c_str(), MNT_DETACH);
    ::_exit(0);
  }
  ::close(pipeFd[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFd[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  ::close(pipeFd[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {true, "", "the child died (status " + std::to_string(status) + ") after: " + out};
  if (out.rfind("SKIP ", 0) == 0) return {false, out.substr(5), ""};
  if (out.rfind("RAN ", 0) == 0) return {true, "", out.substr(4)};
  return {true, "", "the child said nothing useful: " + out};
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
