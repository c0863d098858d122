#pragma once
// The preference store: integers, floats and strings under string keys, kept in
// "prefs.json" in the data dir. Every write is durable and atomic (temporary
// file, fsync, rename, fsync of the directory; storing the value a key already
// holds touches no file), so a crash between writes never
// leaves an unreadable file. A corrupt or unreadable file is moved aside to
// "prefs.json.corrupt-<n>", reported once in the error log, and the store starts
// empty (defaults).
//
// Types under one key: each type keeps its own value, so an integer and a float
// can live under the same key (the game keeps both an integer toggle and a float
// volume under "Music"). A read prefers the value of its own type; when only the
// other numeric type is stored, it returns that value converted (a float read of
// an integer 1 gives 1.0; an integer read of a float rounds to nearest). A string
// read never converts. hasKey is true when any type is stored under the key.
#include <map>
#include <optional>
#include <string>

namespace tc {

class Log;
class Trace;

class Prefs {
 public:
  // dataDir empty: kept in memory only (tests that do not need a file).
  Prefs(std::string dataDir, Log& log, Trace& trace);

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const;
  // A float of its own under the key (not an integer that a float read would convert).
  bool hasFloat(const std::string& key) const { return floats_.count(key) != 0; }

  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  void deleteKey(const std::string& key);
  void deleteAll();

  const std::string& path() const { return path_; }

 private:
  void load();
  void save();

  std::string path_;
  Log& log_;
  Trace& trace_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
};

}  // namespace tc
