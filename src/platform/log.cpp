/*
 * Writes log lines, escaped, to size-limited files and to the trace; errors also go to stderr,
 * debug lines only when echo_ is set.
 */
#include "platform/log.h"

#include <cstdio>

#include "platform/log_text.h"
#include "platform/trace.h"

namespace tc {

void Log::File::open(const std::string& p) {
  close();
  path = p;
  f = std::fopen(path.c_str(), "a");
  if (!f) return;
  std::fseek(f, 0, SEEK_END);
  size = std::ftell(f);
}

void Log::File::append(const std::string& line) {
  if (!f) return;
  // The 1 counts the newline. A file that is still empty is not rotated, so a line longer than the
  // limit is written whole.
  if (size > 0 && size + static_cast<long>(line.size()) + 1 > kMaxFileBytes) {
    // The newest lines are the ones worth keeping; one older file is kept beside them.
    std::fclose(f);
    std::rename(path.c_str(), (path + ".1").c_str());
    f = std::fopen(path.c_str(), "w");
    size = 0;
    if (!f) return;
  }
  std::fprintf(f, "%s\n", line.c_str());
  std::fflush(f);
  size += static_cast<long>(line.size()) + 1;
}

void Log::File::close() {
  if (f) std::fclose(f);
  // The null lets close run again without harm and turns append into a no-op, as a failed fopen
  // does.
  f = nullptr;
}

Log::~Log() {
  debugFile_.close();
  errorFile_.close();
}

void Log::openFiles(const std::string& dataDir) {
  if (dataDir.empty()) return;
  debugFile_.open(dataDir + "/debug.log");
  errorFile_.open(dataDir + "/error.log");
}

void Log::debug(const std::string& line) {
  std::string safe = escapeForLog(line);
  debugFile_.append(safe);
  if (echo_) std::fprintf(stderr, "%s\n", safe.c_str());
  trace_.emit("log", {{"text", safe}});
}

void Log::error(const std::string& line) {
  std::string safe = escapeForLog(line);
  errorFile_.append(safe);
  std::fprintf(stderr, "tiny-chefs: %s\n", safe.c_str());
  trace_.emit("error", {{"text", safe}});
}

}  // namespace tc
