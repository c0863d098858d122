#include "platform/trace.h"

namespace tc {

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
  for (auto& l : listeners_) l(line);
  if (file_) {
    std::string s = line.dump();
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), file_);
    std::fflush(file_);
  }
}

}  // namespace tc
