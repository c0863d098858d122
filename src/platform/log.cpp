#include "platform/log.h"

#include "platform/trace.h"

namespace tc {

Log::~Log() {
  if (debugFile_) std::fclose(debugFile_);
  if (errorFile_) std::fclose(errorFile_);
}

void Log::openFiles(const std::string& dataDir) {
  if (dataDir.empty()) return;
  debugFile_ = std::fopen((dataDir + "/debug.log").c_str(), "a");
  errorFile_ = std::fopen((dataDir + "/error.log").c_str(), "a");
}

void Log::debug(const std::string& line) {
  if (debugFile_) {
    std::fprintf(debugFile_, "%s\n", line.c_str());
    std::fflush(debugFile_);
  }
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
  trace_.emit("log", {{"text", line}});
}

void Log::error(const std::string& line) {
  if (errorFile_) {
    std::fprintf(errorFile_, "%s\n", line.c_str());
    std::fflush(errorFile_);
  }
  std::fprintf(stderr, "tiny-chefs: %s\n", line.c_str());
  trace_.emit("error", {{"text", line}});
}

}  // namespace tc
