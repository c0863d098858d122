#include "platform/trace.h"

#include "platform/log_text.h"

namespace tc {

namespace {

// JSON holds UTF-8 only, and dumping anything else throws: a name or a text
// from outside (a script, a download, a file) is carried escaped instead.
void makeUtf8(nlohmann::json& j) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (!isValidUtf8(s)) j = escapeForLog(s);
  } else if (j.is_array()) {
    for (auto& e : j) makeUtf8(e);
  } else if (j.is_object()) {
    bool badKey = false;
    for (auto& [k, v] : j.items()) {
      makeUtf8(v);
      badKey = badKey || !isValidUtf8(k);
    }
    if (badKey) {
      nlohmann::json fixed = nlohmann::json::object();
      for (auto& [k, v] : j.items()) fixed[isValidUtf8(k) ? k : escapeForLog(k)] = std::move(v);
      j = std::move(fixed);
    }
  }
}

}  // namespace

Trace::~Trace() { close(); }

bool Trace::open(const std::string& path) {
  close();
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Trace::emit(const char* kind, nlohmann::json fields) {
  if (!file_ && listeners_.empty()) return;
  nlohmann::json line = nlohmann::json::object();
  line["t"] = now_ ? now_() : 0.0;
  line["frame"] = frame_ ? frame_() : 0;
  line["kind"] = kind;
  for (auto& [k, v] : fields.items()) line[k] = v;
  makeUtf8(line);
  for (auto& l : listeners_) l.second(line);
  if (file_) {
    std::string s = line.dump();
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), file_);
    std::fflush(file_);
  }
}

}  // namespace tc
