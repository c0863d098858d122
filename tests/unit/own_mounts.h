#pragma once
// A child process with mounts of its own: it runs in its own mount namespace
// (as root, or in a user namespace where the kernel allows one), so a mount it
// makes (a tiny disk, a library hidden under an empty file) is seen by nobody
// else and goes with it.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace tctest {

struct ChildRun {
  bool ran = false;    // false: the child could not set up here (why says so)
  std::string why;     // when not ran
  std::string report;  // what fn returned
};

namespace own_mounts_detail {
inline bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  return static_cast<bool>(out);
}
}  // namespace own_mounts_detail

// Runs fn in such a child. fn must not touch gtest: it returns its findings as
// text, or "SKIP <why>" when it cannot set up what it needs.
inline ChildRun inOwnMountNamespace(const std::function<std::string()>& fn) {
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
      own_mounts_detail::writeText("/proc/self/setgroups", "deny");
      own_mounts_detail::writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
      own_mounts_detail::writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Mounts made here stay in this namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      say(std::string("SKIP private mounts: ") + std::strerror(errno));
      ::_exit(0);
    }
    std::string out = fn();
    say(out.rfind("SKIP ", 0) == 0 ? out : "RAN " + out);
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

}  // namespace tctest
