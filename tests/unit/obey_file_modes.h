#pragma once
// Root opens, renames and writes files whatever their modes say, so a test
// run as root could never see a file of mode 000 fail to open. While an
// ObeyFileModes is alive, the calling thread gives up the two capabilities
// that let it do so (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH: capabilities are
// per thread on Linux) and meets "Permission denied" as a player would; they
// come back when it goes. For a user that is not root nothing changes: the
// modes apply already.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tctest {

class ObeyFileModes {
 public:
  ObeyFileModes() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) {
      why_ = std::string("capget: ") + std::strerror(errno);
      return;
    }
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    if (::syscall(SYS_capset, &header_, lowered) != 0) {
      why_ = std::string("capset: ") + std::strerror(errno);
      return;
    }
    lowered_ = true;
  }
  ~ObeyFileModes() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  ObeyFileModes(const ObeyFileModes&) = delete;
  ObeyFileModes& operator=(const ObeyFileModes&) = delete;

  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
  std::string why_;
};

}  // namespace tctest
