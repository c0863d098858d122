#include "platform/prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/storage_sync.h"
#include "platform/trace.h"

namespace tc {

namespace fs = std::filesystem;

Prefs::Prefs(std::string dataDir, Log& log, Trace& trace) : log_(log), trace_(trace) {
  if (!dataDir.empty()) {
    path_ = dataDir + "/prefs.json";
    load();
  }
}

void Prefs::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::string why;
  try {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str());
    if (!j.is_object()) throw std::runtime_error("is not a JSON object");
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    // items() on a number or an array yields made-up keys, so each section must be an object.
    for (const char* section : {"int", "float", "string"})
      if (j.contains(section) && !j.at(section).is_object())
        throw std::runtime_error(std::string("\"") + section + "\" is not an object");
    if (j.contains("int"))
      for (auto& [k, v] : j.at("int").items()) {
        if (!v.is_number_integer()) throw std::runtime_error("\"int\"." + k + " is not an integer");
        bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                           : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
        if (!fits) throw std::runtime_error("\"int\"." + k + " is out of range");
        ints[k] = v.get<int>();
      }
    if (j.contains("float"))
      for (auto& [k, v] : j.at("float").items()) {
        if (!v.is_number()) throw std::runtime_error("\"float\"." + k + " is not a number");
        floats[k] = v.get<float>();
      }
    if (j.contains("string"))
      for (auto& [k, v] : j.at("string").items()) {
        if (!v.is_string()) throw std::runtime_error("\"string\"." + k + " is not a string");
        strings[k] = v.get<std::string>();
      }
    ints_ = std::move(ints);
    floats_ = std::move(floats);
    strings_ = std::move(strings);
    return;
  } catch (const std::exception& e) {
    why = e.what();
  }
  // Keep the bad file for a developer to look at; start with defaults.
  std::string aside;
  for (int n = 1;; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec)) break;
  }
  fs::rename(path_, aside, ec);
  log_.error("preferences: " + path_ + " is unreadable (" + why + "); moved aside to " + aside +
             ", starting with defaults");
}

void Prefs::save() {
  if (path_.empty()) return;
  nlohmann::json j = {{"int", ints_}, {"float", floats_}, {"string", strings_}};
  std::string text = j.dump(1);
  std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0;
  if (ok) {
    size_t off = 0;
    while (ok && off < text.size()) {
      ssize_t n = ::write(fd, text.data() + off, text.size() - off);
      if (n <= 0)
        ok = false;
      else
        off += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
  }
  ok = ok && std::rename(tmp.c_str(), path_.c_str()) == 0;
  if (ok) {
    std::string dir = fs::path(path_).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    keepWrittenFiles();
  } else {
    ::unlink(tmp.c_str());
    log_.error("preferences: cannot write " + path_);
  }
}

int Prefs::getInt(const std::string& key, int fallback) const {
  if (auto it = ints_.find(key); it != ints_.end()) return it->second;
  if (auto it = floats_.find(key); it != floats_.end()) return static_cast<int>(std::lround(it->second));
  return fallback;
}

float Prefs::getFloat(const std::string& key, float fallback) const {
  if (auto it = floats_.find(key); it != floats_.end()) return it->second;
  if (auto it = ints_.find(key); it != ints_.end()) return static_cast<float>(it->second);
  return fallback;
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? fallback : it->second;
}

bool Prefs::hasKey(const std::string& key) const {
  return ints_.count(key) || floats_.count(key) || strings_.count(key);
}

void Prefs::setInt(const std::string& key, int value) {
  // The sound service stores both volumes at every scene start; an unchanged
  // value needs no write (and no fsync) of the file.
  auto [it, added] = ints_.try_emplace(key, value);
  if (added || it->second != value) {
    it->second = value;
    save();
  }
  trace_.emit("pref", {{"key", key}, {"value", value}});
}

void Prefs::setFloat(const std::string& key, float value) {
  // JSON has no NaN or infinity; writing one would make the whole file unreadable.
  if (!std::isfinite(value)) {
    log_.error("preferences: not storing " + key + ": " + std::to_string(value) + " is not a finite number");
    return;
  }
  auto [it, added] = floats_.try_emplace(key, value);
  if (added || it->second != value) {
    it->second = value;
    save();
  }
  trace_.emit("pref", {{"key", key}, {"value", value}});
}

void Prefs::setString(const std::string& key, const std::string& value) {
  auto [it, added] = strings_.try_emplace(key, value);
  if (added || it->second != value) {
    it->second = value;
    save();
  }
  trace_.emit("pref", {{"key", key}, {"value", value}});
}

void Prefs::deleteKey(const std::string& key) {
  ints_.erase(key);
  floats_.erase(key);
  strings_.erase(key);
  save();
}

void Prefs::deleteAll() {
  ints_.clear();
  floats_.clear();
  strings_.clear();
  save();
}

}  // namespace tc
