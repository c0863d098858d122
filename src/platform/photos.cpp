/*
 * Keeps numbered PNG files and a JSON index of them, and brings the two back into line when they
 * disagree. The first use of the list loads it: leftovers are cleared, the index is checked entry
 * by entry, files it does not name are added, and the result is sorted and cut to the limit.
 * Adding and deleting start from that loaded list, then change the files, the index and the
 * version. The number in a file's name gives its place in the order.
 */
#include "platform/photos.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/durable_file.h"
#include "platform/log.h"
#include "platform/log_text.h"
#include "platform/trace.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "photo-";
constexpr const char* kSuffix = ".png";
constexpr size_t kMinDigits = 6, kMaxDigits = 18;  // 18 digits always fit 64 bits
constexpr uint64_t kLargestNumber = 100000000000000000ull;  // 10^17: room to count on in 18 digits

// The CRC-32 that PNG chunks carry, worked a byte at a time through a table built on first use.
// The inversion on entry and exit lets a caller pass an earlier result as crc and continue over
// more bytes.
uint32_t crc32(const unsigned char* p, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

uint32_t bigEndian(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// A plain file (a link is not followed) of 1 to `cap` bytes; its size, or 0.
uintmax_t plainFileSize(const fs::path& p, uintmax_t cap) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(p, ec))) return 0;
  uintmax_t size = fs::file_size(p, ec);
  // A failed file_size returns a huge value and sets ec, so either test refuses it; an empty file
  // gives 0 by itself.
  return ec || size > cap ? 0 : size;
}

bool readAll(const fs::path& p, uintmax_t size, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<size_t>(size));
  in.read(out.data(), static_cast<std::streamsize>(size));
  return static_cast<uintmax_t>(in.gcount()) == size;
}

bool newestFirst(const Photo& a, const Photo& b) { return a.number > b.number; }

}  // namespace

PhotoStore::PhotoStore(std::string dataDir, Log& log, Trace& trace) : log_(log), trace_(trace) {
  if (!dataDir.empty()) {
    dir_ = dataDir + "/photos";
    indexPath_ = dir_ + "/index.json";
  }
}

bool PhotoStore::isDish(const std::string& dish) {
  return !dish.empty() && dish.size() <= kMaxDishLength &&
         std::all_of(dish.begin(), dish.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Cuts off prefix and suffix and splits the rest at its first dash: "photo-000017-cake.png" leaves
// "000017-cake" with the dash at 6. A second dash would land in the dish, which isDish refuses.
// The outputs are set only on success.
bool PhotoStore::parseName(const std::string& name, uint64_t& number, std::string& dish) {
  const std::string prefix = kPrefix, suffix = kSuffix;
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  size_t dash = middle.find('-');
  if (dash == std::string::npos || dash < kMinDigits || dash > kMaxDigits) return false;
  uint64_t n = 0;
  for (size_t i = 0; i < dash; ++i) {
    if (middle[i] < '0' || middle[i] > '9') return false;
    n = n * 10 + static_cast<uint64_t>(middle[i] - '0');
  }
  std::string d = middle.substr(dash + 1);
  if (n == 0 || n >= kLargestNumber || !isDish(d)) return false;
  number = n;
  dish = d;
  return true;
}

// Zeros pad up to six digits, so 17 becomes 000017. Longer numbers keep their length, so sorting
// by name would not always match sorting by number.
std::string PhotoStore::nameFor(uint64_t number, const std::string& dish) {
  std::string digits = std::to_string(number);
  if (digits.size() < kMinDigits) digits.insert(0, kMinDigits - digits.size(), '0');
  return kPrefix + digits + "-" + dish + kSuffix;
}

bool PhotoStore::isWholePng(const std::string& bytes) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  if (n < 8 || !std::equal(signature, signature + 8, p)) return false;
  size_t at = 8;
  bool first = true;
  // A chunk is 4 bytes of length, 4 of type, the data and 4 of checksum over type and data: 12
  // besides the data. The header chunk at 8 holds 13 data bytes, so the next one starts at 8 + 12
  // + 13 = 33.
  while (at + 12 <= n) {
    uint32_t length = bigEndian(p + at);
    // The loop's condition keeps n - at - 12 from wrapping below zero, and this test keeps the
    // checksum read and the step forward inside the bytes.
    if (length > 0x7fffffffu || length > n - at - 12) return false;
    const unsigned char* type = p + at + 4;
    if (bigEndian(type + 4 + length) != crc32(type, 4 + length)) return false;
    std::string name(reinterpret_cast<const char*>(type), 4);
    if (first) {
      // The header: a picture no larger than a photo of ours can be.
      if (name != "IHDR" || length != 13) return false;
      uint32_t w = bigEndian(type + 4), h = bigEndian(type + 8);
      if (w == 0 || h == 0 || w > 8192 || h > 8192) return false;
      first = false;
    }
    at += 12 + length;
    if (name == "IEND") return at == n;
  }
  return false;
}

bool PhotoStore::usable(const std::string& file) const {
  uint64_t number;
  std::string dish;
  return parseName(file, number, dish) && plainFileSize(fs::path(dir_) / file, kMaxPhotoBytes) > 0;
}

bool PhotoStore::read(const Photo& p, std::string& bytes, std::string& error) const {
  fs::path path = fs::path(dir_) / p.file;
  uint64_t number;
  std::string dish;
  // The name is parsed again before the file is opened, since p may not come from the list; a
  // refused name ends as size 0, like a refused file.
  uintmax_t size = parseName(p.file, number, dish) ? plainFileSize(path, kMaxPhotoBytes) : 0;
  if (size == 0) {
    error = path.string() + " is not a photo's file (missing, empty, too large or not a plain file)";
    return false;
  }
  if (!readAll(path, size, bytes)) {
    error = "cannot read " + path.string();
    return false;
  }
  return true;
}

// A failed read is remembered like a damaged picture, so the file is not tried again while its
// entry stands in whole_. Deleting the photo erases the entry.
bool PhotoStore::whole(const Photo& p) {
  auto it = whole_.find(p.file);
  if (it != whole_.end()) return it->second;
  std::string bytes, error;
  bool ok = read(p, bytes, error);
  if (ok && !isWholePng(bytes)) {
    ok = false;
    error = pathOf(p) + " is not a whole PNG picture";
  }
  if (!ok) log_.error("photos: " + error + "; the album leaves it out");
  return whole_[p.file] = ok;
}

const std::vector<Photo>& PhotoStore::photos() {
  if (!loaded_) load();
  return photos_;
}

std::string PhotoStore::asideName() const {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = indexPath_ + ".corrupt-" + std::to_string(n);
    if (!fs::exists(aside, ec) && !ec) return aside;
  }
  return indexPath_ + ".corrupt";
}

// Appends in directory order and leaves the sorting to load. A file name holds no time, so taken
// stays 0.
void PhotoStore::rebuildFromFiles(std::vector<Photo>& out) const {
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    Photo p;
    if (parseName(name, p.number, p.dish) && usable(name)) {
      p.file = name;
      out.push_back(p);
    }
  }
}

void PhotoStore::load() {
  // Set before the work, so the early returns below count as loaded too and later calls do not
  // search the disk again.
  loaded_ = true;
  if (dir_.empty()) return;
  std::error_code ec;
  if (!fs::is_directory(dir_, ec)) return;  // no photo taken yet
  // Leftovers of writes cut short.
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".tmp") != 0) continue;
    std::string stem = name.substr(0, name.size() - 4);
    uint64_t number;
    std::string dish;
    std::error_code rec;
    // Only index.json.tmp and a valid photo name with .tmp after it, such as
    // photo-000017-cake.png.tmp, are deleted. The separate rec keeps a failed delete from ending
    // the loop, which stops on ec.
    if (stem == "index.json" || parseName(stem, number, dish)) fs::remove(it->path(), rec);
  }

  std::vector<Photo> list;
  bool rewrite = false;
  bool indexRead = false;
  if (fs::exists(fs::symlink_status(indexPath_, ec))) {
    std::string why;
    nlohmann::json j;
    uintmax_t size = plainFileSize(indexPath_, kMaxIndexBytes);
    std::string text;
    if (size == 0)
      why = "it is empty, larger than " + std::to_string(kMaxIndexBytes) + " bytes or not a plain file";
    else if (!readAll(indexPath_, size, text))
      why = "it cannot be read";
    if (why.empty()) {
      j = nlohmann::json::parse(text, nullptr, false);
      if (j.is_discarded() || !j.is_object())
        why = "it is not a JSON object";
      else if (!j.contains("photos") || !j["photos"].is_array())
        why = "it has no \"photos\" list";
    }
    if (!why.empty()) {
      std::string aside = asideName();
      // Whether or not the move works, the list is still empty here and the files found further
      // down fill it; ec only changes the log line.
      fs::rename(indexPath_, aside, ec);
      log_.error("photos: " + indexPath_ + " is unreadable (" + why + "); " +
                 (ec ? "it could not be moved aside (" + ec.message() + ")" : "moved aside to " + aside) +
                 ", the album is rebuilt from the photos' files");
    } else {
      indexRead = true;
      // A number past what a name can hold would make names that are not ours.
      if (j.contains("next") && j["next"].is_number_unsigned() && j["next"].get<uint64_t>() < kLargestNumber)
        next_ = std::max<uint64_t>(next_, j["next"].get<uint64_t>());
      std::set<std::string> seen;
      size_t dropped = 0;
      std::string firstDropped;
      for (const auto& e : j["photos"]) {
        Photo p;
        bool ok = e.is_object() && e.contains("file") && e["file"].is_string() &&
                  parseName(e["file"].get<std::string>(), p.number, p.dish) && e.contains("dish") &&
                  e["dish"].is_string() && e["dish"].get<std::string>() == p.dish;
        if (ok) {
          p.file = e["file"].get<std::string>();
          if (e.contains("taken") && e["taken"].is_number_integer()) p.taken = e["taken"].get<int64_t>();
        }
        // ok is tested first, so the empty name of a bad entry does not go into seen. Of two
        // entries for one file the first stands and the second counts as dropped.
        if (!ok || !seen.insert(p.file).second) {
          if (dropped++ == 0) firstDropped = logExcerpt(e.dump());
          continue;
        }
        if (!usable(p.file)) {
          rewrite = true;
          // A file gone (deleted while the index could not be written) just
          // leaves the list; one there that we do not take (a link, too large) is told.
          std::error_code sec;
          if (fs::exists(fs::symlink_status(fs::path(dir_) / p.file, sec)) && dropped++ == 0)
            firstDropped = logExcerpt(e.dump());
          continue;
        }
        list.push_back(p);
      }
      if (dropped > 0) {
        rewrite = true;
        log_.error("photos: " + indexPath_ + ": " + std::to_string(dropped) +
                   " entr" + (dropped == 1 ? "y is" : "ies are") + " not a photo of ours and left out (the first: " +
                   firstDropped + ")");
      }
    }
  }
  // Photos the index does not name: a write cut between a photo and the index,
  // or an index lost. Taken in by their names.
  std::vector<Photo> files;
  // Runs after a good index too. Files already listed are skipped below, so the taken times read
  // from the index stay.
  rebuildFromFiles(files);
  for (const Photo& f : files)
    if (std::none_of(list.begin(), list.end(), [&](const Photo& p) { return p.file == f.file; })) {
      list.push_back(f);
      rewrite = true;
    }
  if (!indexRead && list.empty()) rewrite = false;  // nothing to write down
  std::sort(list.begin(), list.end(), newestFirst);
  // Done before the trimming, so the numbers of photos about to go count as well: with 17 the
  // highest, next_ becomes at least 18.
  for (const Photo& p : list) next_ = std::max(next_, p.number + 1);
  // The list is sorted newest first, so the back is the oldest. A file that cannot be deleted
  // still leaves the list, and the next load finds it again.
  while (list.size() > kKeep) {
    fs::remove(pathOf(list.back()), ec);
    list.pop_back();
    rewrite = true;
  }
  photos_ = std::move(list);
  if (rewrite) {
    std::string error = writeIndex(photos_, next_);
    if (!error.empty()) log_.error("photos: " + error);
  }
}

// Writes the whole list each time. Names and dishes have passed parseName or isDish, so they are
// plain ASCII and dump does not meet the bad UTF-8 it would throw on.
std::string PhotoStore::writeIndex(const std::vector<Photo>& list, uint64_t next) {
  nlohmann::json entries = nlohmann::json::array();
  for (const Photo& p : list) entries.push_back({{"file", p.file}, {"dish", p.dish}, {"taken", p.taken}});
  nlohmann::json j = {{"next", next}, {"photos", entries}};
  return writeFileDurably(indexPath_, j.dump(1));
}

std::string PhotoStore::add(const std::string& png, const std::string& dish) {
  photos();
  if (dir_.empty()) return "there is no data dir to keep photos in";
  if (!isDish(dish)) return "\"" + logExcerpt(dish) + "\" is not a dish's name";
  if (png.size() > kMaxPhotoBytes)
    return "the photo takes " + std::to_string(png.size()) + " bytes, more than the " +
           std::to_string(kMaxPhotoBytes) + " a photo may";
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) return "cannot create " + dir_ + ": " + ec.message();
  uint64_t number = next_;
  // Never over a file already there (one the index lost and could not take in).
  while (fs::exists(fs::symlink_status(fs::path(dir_) / nameFor(number, dish), ec))) ++number;
  Photo photo{nameFor(number, dish), dish, number, static_cast<int64_t>(std::time(nullptr))};
  std::string error = writeFileDurably(pathOf(photo), png);
  if (!error.empty()) return error;
  // Works on a copy: if the index write fails, photos_, next_ and version_ are as before and only
  // the new file has to be taken back.
  std::vector<Photo> list = photos_;
  list.insert(list.begin(), photo);
  std::vector<Photo> dropped;
  while (list.size() > kKeep) {
    dropped.push_back(list.back());
    list.pop_back();
  }
  error = writeIndex(list, number + 1);
  if (!error.empty()) {
    fs::remove(pathOf(photo), ec);
    return error;
  }
  photos_ = std::move(list);
  next_ = number + 1;
  ++version_;
  // Old files go last, once the index no longer names them. A crash before this leaves extra
  // files, which the next load takes in and holds to the limit again.
  for (const Photo& d : dropped) fs::remove(pathOf(d), ec);
  trace_.emit("photo", {{"file", photo.file}, {"dish", dish}, {"count", photos_.size()}});
  return "";
}

std::string PhotoStore::remove(const std::string& file) {
  photos();
  auto it = std::find_if(photos_.begin(), photos_.end(), [&](const Photo& p) { return p.file == file; });
  if (it == photos_.end()) return "there is no photo " + logExcerpt(file);
  // The file first: once a grown-up deletes a photo, it is gone even if the
  // index cannot be written (its entry then drops out at the next start).
  std::error_code ec;
  fs::remove(pathOf(*it), ec);
  // A file already gone sets no error, so its entry still leaves the list.
  if (ec) return "cannot delete " + pathOf(*it) + ": " + ec.message();
  whole_.erase(it->file);
  photos_.erase(it);
  ++version_;
  trace_.emit("photo-deleted", {{"file", file}, {"count", photos_.size()}});
  std::string error = writeIndex(photos_, next_);
  // The photo is deleted by now, so a failed index write is logged and the call still reports
  // success.
  if (!error.empty()) log_.error("photos: " + error);
  return "";
}

// Goes on past a failure and keeps the first error. With three photos and one that cannot be
// deleted, two go, one stays listed and the error is returned.
std::string PhotoStore::removeAll() {
  if (photos().empty()) return "";
  std::string error;
  std::vector<Photo> kept;
  for (const Photo& p : photos_) {
    std::error_code ec;
    fs::remove(pathOf(p), ec);
    if (ec) {
      if (error.empty()) error = "cannot delete " + pathOf(p) + ": " + ec.message();
      kept.push_back(p);
    } else {
      whole_.erase(p.file);
    }
  }
  // Nothing was deleted, so the index and the version stay as they are and no event is traced.
  if (kept.size() == photos_.size()) return error;
  photos_ = std::move(kept);
  ++version_;
  trace_.emit("photo-deleted", {{"file", "*"}, {"count", photos_.size()}});
  std::string indexError = writeIndex(photos_, next_);
  if (!indexError.empty()) log_.error("photos: " + indexError);
  return error;
}

}  // namespace tc
