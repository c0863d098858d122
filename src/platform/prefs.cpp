#include "platform/prefs.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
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
    load();
  }
}

void Prefs::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  nlohmann::json j;
  std::string why;
  try {
    std::ifstream in(path_, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    j = nlohmann::json::parse(ss.str());
    if (!j.is_object()) throw std::runtime_error("is not a JSON object");
  } catch (const std::exception& e) {
    why = e.what();
  }
  if (!why.empty()) {
    // Nothing in it can be trusted: keep the file for a developer to look at; start with defaults.
    std::string aside = asideName();
    fs::rename(path_, aside, ec);
    log_.error("preferences: " + path_ + " is unreadable (" + why + "); moved aside to " + aside +
               ", starting with defaults");
    return;
  }
  // One bad value costs its own key only: the player's other settings and purchases stay.
  std::vector<std::string> dropped;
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
  if (dropped.empty()) return;
  // The file stays in place for the keys it still gives; a copy keeps it as it was.
  std::string aside = asideName();
  fs::copy_file(path_, aside, ec);
  std::string kept = ec ? " (no copy could be kept: " + ec.message() + ")" : " (the file is kept as " + aside + ")";
  for (auto& d : dropped) log_.error("preferences: " + path_ + ": " + d + kept);
}

std::string Prefs::asideName() const {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::string aside = path_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !ec) return aside;
    if (ec) return path_ + ".corrupt";
  }
}

void Prefs::save() {
  if (batchDepth_ > 0) {
    unsaved_ = true;
    return;
  }
  unsaved_ = false;
  if (path_.empty()) return;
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
