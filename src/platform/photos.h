#pragma once
// The photo album's files: PNG pictures in "photos/" of the data dir, named
// "photo-<number>-<dish>.png" (six digits or more; the dish in lower-case
// letters), and "photos/index.json", which lists them newest first with the
// dish and the time each was taken:
//
//   { "next": 18, "photos": [ { "file": "photo-000017-cake.png", "dish": "cake",
//                               "taken": 1767541234 }, ... ] }
//
// Every write is durable (durable_file.h): a photo's file first, then the
// index, so a crash leaves at worst a photo the index does not name yet; it
// is taken back in at the next start. The last kKeep photos are kept; a new
// one past them drops the oldest, file and all.
//
// Nothing from the files is trusted: the index is read only up to
// kMaxIndexBytes, and an entry counts only when its name is one of ours (no
// path: nothing named in the index reaches outside photos/), it is a plain
// file (not a link) of at most kMaxPhotoBytes and its dish matches its name.
// An unreadable index is moved aside to "index.json.corrupt-<n>" with one
// error line and the album is rebuilt from the files' own names. A photo
// that cannot be written (a full disk, a read-only data dir) is skipped: add
// says why, and nothing of it is left behind.
//
// The store reads its files on first use, not at start-up.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tc {

class Log;
class Trace;

struct Photo {
  std::string file;  // "photo-000017-cake.png", a name in photos/
  std::string dish;  // "cake"
  uint64_t number = 0;
  int64_t taken = 0;  // seconds since 1970 (UTC); 0 when not known
};

class PhotoStore {
 public:
  static constexpr size_t kKeep = 48;
  static constexpr uintmax_t kMaxPhotoBytes = 8u << 20;
  static constexpr uintmax_t kMaxIndexBytes = 64u << 10;
  static constexpr size_t kMaxDishLength = 16;

  // dataDir empty: no photo can be kept (unit tests without files).
  PhotoStore(std::string dataDir, Log& log, Trace& trace);

  // Newest first.
  const std::vector<Photo>& photos();
  size_t count() { return photos().size(); }
  // Bumped by every change, so a screen that shows the photos knows when to look again.
  uint64_t version() const { return version_; }

  // Keeps the PNG bytes as the newest photo of the dish ([a-z], at most
  // kMaxDishLength), taken now. "" when kept; otherwise why not, naming the file.
  std::string add(const std::string& png, const std::string& dish);
  // Deletes one photo (by its file name) or all of them; "" or why not.
  std::string remove(const std::string& file);
  std::string removeAll();

  // The full path of a photo's file.
  std::string pathOf(const Photo& p) const { return dir_ + "/" + p.file; }
  const std::string& dir() const { return dir_; }

  // Whether the file is a whole PNG: its signature, a header of sane size
  // first, every chunk whole with its checksum right, the end chunk last.
  // Cheap next to decoding it, and catches a cut or damaged file.
  static bool isWholePng(const std::string& bytes);
  // Reads a photo's file (at most kMaxPhotoBytes); false with why.
  bool read(const Photo& p, std::string& bytes, std::string& error) const;
  // Whether the photo's file can be shown: read and checked (isWholePng)
  // once, as its file never changes. A broken one is logged once.
  bool whole(const Photo& p);

  // "photo-000017-cake.png" -> 17 and "cake"; false for any other name.
  static bool parseName(const std::string& name, uint64_t& number, std::string& dish);
  static std::string nameFor(uint64_t number, const std::string& dish);
  static bool isDish(const std::string& dish);

 private:
  void load();
  void rebuildFromFiles(std::vector<Photo>& out) const;
  bool usable(const std::string& file) const;  // a plain file of ours, of a size we take
  std::string writeIndex(const std::vector<Photo>& list, uint64_t next);
  std::string asideName() const;

  std::string dir_;
  std::string indexPath_;
  Log& log_;
  Trace& trace_;
  bool loaded_ = false;
  std::vector<Photo> photos_;
  std::map<std::string, bool> whole_;  // by file name
  uint64_t next_ = 1;
  uint64_t version_ = 0;
};

}  // namespace tc
