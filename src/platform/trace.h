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
  // Returns the listener's number, for unlisten: a listener that goes before
  // the trace (a script runner) takes itself off.
  int listen(Listener l) {
    listeners_.emplace_back(++lastListener_, std::move(l));
    return lastListener_;
  }
  void unlisten(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  void setClock(std::function<double()> now, std::function<uint64_t()> frame) {
    now_ = std::move(now);
    frame_ = std::move(frame);
  }

 private:
  FILE* file_ = nullptr;
  std::vector<std::pair<int, Listener>> listeners_;
  int lastListener_ = 0;
  std::function<double()> now_;
  std::function<uint64_t()> frame_;
};

}  // namespace tc
