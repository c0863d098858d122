#pragma once
// The debug log and the error log: lines appended to files in the data dir,
// copied to the trace, and (for errors, or with echo on) to standard error.
// A line may carry any bytes: it is written escaped (log_text.h), so one call
// is always one valid UTF-8 line. Each file is capped: when it passes
// kMaxFileBytes it becomes "<name>.1" (replacing the one before) and a new
// file starts, so a long-lived game never fills the disk with its logs.
#include <cstdio>
#include <string>

namespace tc {

class Trace;

class Log {
 public:
  static constexpr long kMaxFileBytes = 1024 * 1024;

  explicit Log(Trace& trace) : trace_(trace) {}
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;
  void openFiles(const std::string& dataDir);  // debug.log and error.log
  void debug(const std::string& line);
  void error(const std::string& line);
  void setEcho(bool on) { echo_ = on; }

 private:
  struct File {
    std::string path;
    FILE* f = nullptr;
    long size = 0;
    void open(const std::string& p);
    void append(const std::string& line);
    void close();
  };
  Trace& trace_;
  File debugFile_, errorFile_;
  bool echo_ = false;
};

}  // namespace tc
