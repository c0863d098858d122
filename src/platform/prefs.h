#pragma once
// The preference store: integers, floats and strings under string keys, kept in
// "prefs.json" in the data dir. Every write is durable and atomic
// (durable_file.h; storing the value a key already holds touches no file), so
// a crash or a full disk never leaves an unreadable file. A symlinked
// prefs.json is written through to the file it points at. A file that is not
// JSON at all is moved aside to "prefs.json.corrupt-<n>", reported once in the
// error log, and the store starts empty (defaults). A file over kMaxFileBytes
// is corrupt too (it would cost its size in time and memory at every start and
// every change): it is moved aside the same way, and the keys it held that can
// be read are kept and written afresh.
//
// A file that is there but cannot be read (no permission, an I/O error), that
// is not a regular file (a directory, a FIFO), or that is corrupt but cannot
// be moved aside (a read-only dir) is not replaced: the run plays with the
// defaults in memory and writes nothing over it, so what the player stored
// (a purchase, the settings) is there again once the file can be read. The
// reason is reported once in the error log. A file with bad values
// (a wrong type, a number out of range, a float no float can hold) loses only
// those keys: each is reported, a copy of the file is kept under the same kind
// of name, and every other key loads. What is refused on store is refused on
// load too: non-finite floats; keys and texts that are not UTF-8 are refused
// on store (the file could not hold them).
//
// Types under one key: each type keeps its own value, so an integer and a float
// can live under the same key (the game keeps both an integer toggle and a float
// volume under "Music"). A read prefers the value of its own type; when only the
// other numeric type is stored, it returns that value converted (a float read of
// an integer 1 gives 1.0; an integer read of a float rounds to nearest). A string
// read never converts. hasKey is true when any type is stored under the key.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tc {

class Log;
class Trace;

class Prefs {
 public:
  static constexpr std::uintmax_t kMaxFileBytes = 1024 * 1024;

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
  // True when the file is left alone for this run (it could not be read or
  // moved aside): changes are kept in memory only.
  bool writesHeldBack() const { return holdWrites_; }

  // While one is open, changes are written once, when the last one closes: the
  // engine holds one over a frame and over a scene's loading, which may store
  // several values at once (the first start stores three defaults), so a
  // frame costs at most one durable write.
  class Batch {
   public:
    explicit Batch(Prefs& prefs) : prefs_(prefs) { ++prefs_.batchDepth_; }
    ~Batch() {
      if (--prefs_.batchDepth_ == 0 && prefs_.unsaved_) prefs_.save();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Prefs& prefs_;
  };

 private:
  void load();
  // Takes the keys of a parsed file, each checked on its own; what is dropped is listed.
  void takeKeys(const nlohmann::json& j, std::vector<std::string>& dropped);
  // The keys a file too large to keep still holds, read without holding the file in memory.
  bool readKeysOfLargeFile(std::string& why);
  void save();
  std::string asideName() const;  // the first free "<file>.corrupt-<n>"
  // False (and an error line) for a key or text that is not UTF-8: the file could not hold it.
  bool storable(const std::string& key, const std::string* text = nullptr);

  std::string path_;
  std::string file_;  // the file path_ names once its symlinks are followed: what is moved aside
  bool holdWrites_ = false;
  Log& log_;
  Trace& trace_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::string> strings_;
  int batchDepth_ = 0;
  bool unsaved_ = false;  // changed under a batch since the last write
};

}  // namespace tc
