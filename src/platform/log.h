#pragma once
// The debug log and the error log: lines appended to files in the data dir,
// copied to the trace, and (for errors, or with echo on) to standard error.
#include <cstdio>
#include <string>

namespace tc {

class Trace;

class Log {
 public:
  explicit Log(Trace& trace) : trace_(trace) {}
  ~Log();
  void openFiles(const std::string& dataDir);  // debug.log and error.log
  void debug(const std::string& line);
  void error(const std::string& line);
  void setEcho(bool on) { echo_ = on; }

 private:
  Trace& trace_;
  FILE* debugFile_ = nullptr;
  FILE* errorFile_ = nullptr;
  bool echo_ = false;
};

}  // namespace tc
