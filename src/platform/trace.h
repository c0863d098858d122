#pragma once
// The trace: one JSON line per happening (scene loads, log lines, analytics
// events, sounds, ad calls, preference writes, time-scale changes). Tests and
// tools read it; its fields are a stable interface. Listeners see every line
// whether or not a file is open. A text or key that is not UTF-8 is carried
// escaped as in the log (log_text.h), so no bytes from outside break a line.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tc {

class Trace {
 public:
  using Listener = std::function<void(const nlohmann::json&)>;
  ~Trace();
  bool open(const std::string& path);  // false when the file cannot be written
  void close();
  // Adds "t", "frame" and "kind" to the fields and writes the line.
  void emit(const char* kind, nlohmann::json fields = nlohmann::json::object());
  void listen(Listener l) { listeners_.push_back(std::move(l)); }
  void setClock(std::function<double()> now, std::function<uint64_t()> frame) {
    now_ = std::move(now);
    frame_ = std::move(frame);
  }

 private:
  FILE* file_ = nullptr;
  std::vector<Listener> listeners_;
  std::function<double()> now_;
  std::function<uint64_t()> frame_;
};

}  // namespace tc
