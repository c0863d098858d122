#include "platform/prefs.h"

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/log_text.h"
#include "platform/trace.h"

namespace tc {

namespace fs = std::filesystem;

Prefs::Prefs(std::string dataDir, Log& log, Trace& trace) : log_(log), trace_(trace) {
  if (!dataDir.empty()) {
    path_ = dataDir + "/prefs.json";
    file_ = followLinks(path_);
    load();
  }
}

namespace {
const char* kHeldBack = "; playing with defaults for this run and writing nothing over it";
}

void Prefs::load() {
  FileText f = readFileText(path_, kMaxFileBytes);
  if (f.status == FileText::Missing) return;
  if (f.status == FileText::NotAFile || f.status == FileText::Failed) {
    // Not corrupt: what the player stored may be all there once it can be read.
    holdWrites_ = true;
    log_.error("preferences: " + path_ + (f.status == FileText::NotAFile ? " " + f.why : " cannot be read (" + f.why + ")") +
               kHeldBack);
    return;
  }
  std::error_code ec;
  std::vector<std::string> dropped;
  if (f.status == FileText::TooLarge) {
    std::string why;
    bool readable = readKeysOfLargeFile(why);
    std::string aside = asideName();
    fs::rename(file_, aside, ec);
    if (ec) holdWrites_ = true;
    size_t keys = ints_.size() + floats_.size() + strings_.size();
    std::string kept = std::to_string(keys) + (keys == 1 ? " key" : " keys") + " it held that can be read" +
                       (why.empty() ? "" : " (" + why + ")");
    std::string line = "preferences: " + path_ + " " + f.why;
    if (!ec)
      line += "; moved aside to " + aside + (readable ? "; kept the " + kept : "; its keys cannot be read (" + why +
                                                                                  "), starting with defaults");
    else if (readable)
      line += " and cannot be moved aside (" + ec.message() + "); playing with the " + kept +
              " for this run and writing nothing over it";
    else
      line += " and cannot be moved aside (" + ec.message() + "); its keys cannot be read (" + why + ")" + kHeldBack;
    log_.error(line);
    // The keys kept, in a file of their own, so they are there at the next start.
    if (!ec && keys > 0) save();
    return;
  }
  nlohmann::json j;
  std::string why;
  try {
    j = nlohmann::json::parse(f.text);
    if (!j.is_object()) throw std::runtime_error("is not a JSON object");
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    // Nothing in it can be trusted: keep the file for a developer to look at; start with defaults.
    std::string aside = asideName();
    fs::rename(file_, aside, ec);
    if (ec) {
      holdWrites_ = true;
      log_.error("preferences: " + path_ + " is unreadable (" + why + ") and cannot be moved aside (" + ec.message() +
                 ")" + kHeldBack);
    } else {
      log_.error("preferences: " + path_ + " is unreadable (" + why + "); moved aside to " + aside +
                 ", starting with defaults");
    }
    return;
  }
  takeKeys(j, dropped);
  if (dropped.empty()) return;
  // The file stays in place for the keys it still gives; a copy keeps it as it was.
  std::string aside = asideName();
  fs::copy_file(file_, aside, ec);
  std::string kept = ec ? " (no copy could be kept: " + ec.message() + ")" : " (the file is kept as " + aside + ")";
  for (auto& d : dropped) log_.error("preferences: " + path_ + ": " + d + kept);
}

bool Prefs::readKeysOfLargeFile(std::string& why) {
  FileText f;
  int fd = openRegularFile(path_, f);
  FILE* in = fd < 0 ? nullptr : ::fdopen(fd, "rb");
  if (!in) {
    if (fd >= 0) ::close(fd);
    why = f.why.empty() ? "cannot be opened again" : f.why;
    return false;
  }
  // Only the values of the three sections are held, and no more of them than
  // a file of the allowed size could hold; whatever else is skipped as read.
  using Event = nlohmann::json::parse_event_t;
  std::uintmax_t room = kMaxFileBytes;
  size_t skipped = 0;
  auto keep = [&](int depth, Event event, nlohmann::json& parsed) {
    switch (event) {
      case Event::object_start:
        return depth <= 1;
      case Event::array_start:
        return false;
      case Event::object_end:
      case Event::array_end:
        return true;
      case Event::key:
      case Event::value: {
        if (depth == 0) return false;
        std::uintmax_t cost = 16 + (parsed.is_string() ? parsed.get_ref<const std::string&>().size() : 0);
        if (cost > room) return false;
        room -= cost;
        return true;
      }
    }
    return false;
  };
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in, keep);
  } catch (const std::exception& e) {
    why = e.what();
  }
  std::fclose(in);
  if (!why.empty()) return false;
  if (!j.is_object()) {
    why = "it is not a JSON object";
    return false;
  }
  // A value skipped while its key was kept is left as a "discarded" mark.
  for (auto& [name, section] : j.items()) {
    if (!section.is_object()) continue;
    for (auto it = section.begin(); it != section.end();) {
      if (it->is_discarded()) {
        it = section.erase(it);
        ++skipped;
      } else {
        ++it;
      }
    }
  }
  std::vector<std::string> dropped;
  takeKeys(j, dropped);
  skipped += dropped.size();
  if (skipped > 0) why = std::to_string(skipped) + (skipped == 1 ? " value" : " values") + " too long or of the wrong kind dropped";
  return true;
}

void Prefs::takeKeys(const nlohmann::json& j, std::vector<std::string>& dropped) {
  // One bad value costs its own key only: the player's other settings and purchases stay.
  auto section = [&](const char* name) -> const nlohmann::json* {
    if (!j.contains(name)) return nullptr;
    const nlohmann::json& s = j.at(name);
    // items() on a number or an array yields made-up keys, so a section must be an object.
    if (s.is_object()) return &s;
    dropped.push_back(std::string("\"") + name + "\" is not an object; its keys are dropped");
    return nullptr;
  };
  auto drop = [&](const char* sec, const std::string& key, const std::string& why) {
    dropped.push_back("\"" + std::string(sec) + "\"." + key + " " + why + "; that key is dropped");
  };
  if (const nlohmann::json* ints = section("int"))
    for (auto& [k, v] : ints->items()) {
      if (!v.is_number_integer()) {
        drop("int", k, "is not an integer: " + logExcerpt(v.dump()));
        continue;
      }
      bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                         : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
      if (!fits) {
        drop("int", k, "is out of range: " + logExcerpt(v.dump()));
        continue;
      }
      ints_[k] = v.get<int>();
    }
  if (const nlohmann::json* floats = section("float"))
    for (auto& [k, v] : floats->items()) {
      if (!v.is_number()) {
        drop("float", k, "is not a number: " + logExcerpt(v.dump()));
        continue;
      }
      // Refused as setFloat refuses it: a value no float can hold would read as infinity.
      double d = v.get<double>();
      if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
        drop("float", k, "is not a finite number: " + logExcerpt(v.dump()));
        continue;
      }
      floats_[k] = static_cast<float>(d);
    }
  if (const nlohmann::json* strings = section("string"))
    for (auto& [k, v] : strings->items()) {
      if (!v.is_string()) {
        drop("string", k, "is not a text: " + logExcerpt(v.dump()));
        continue;
      }
      strings_[k] = v.get<std::string>();
    }
}

std::string Prefs::asideName() const {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string aside = file_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !ec) return aside;
    if (ec) return file_ + ".corrupt";
  }
}

void Prefs::save() {
  if (batchDepth_ > 0) {
    unsaved_ = true;
    return;
  }
  unsaved_ = false;
  if (path_.empty() || holdWrites_) return;
  nlohmann::json j = {{"int", ints_}, {"float", floats_}, {"string", strings_}};
  std::string error = writeFileDurably(path_, j.dump(1));
  if (!error.empty()) log_.error("preferences: " + error + "; the last change is kept for this run only");
}

bool Prefs::storable(const std::string& key, const std::string* text) {
  // The file is JSON, which holds UTF-8 only.
  if (isValidUtf8(key) && (!text || isValidUtf8(*text))) return true;
  log_.error("preferences: not storing " + key + ": " + (isValidUtf8(key) ? "its text" : "the key") +
             " is not UTF-8 text");
  return false;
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
  if (!storable(key)) return;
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
  if (!storable(key)) return;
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
  if (!storable(key, &value)) return;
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
