// The album's files: photos kept newest first and across a restart, the last
// 48 only; nothing in the index or the folder is trusted (names of ours only,
// plain files of a size we take, whole PNGs to be shown); a full disk or a
// read-only data dir costs the photo only.
#include "platform/photos.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "full_disk.h"
#include "own_mounts.h"
#include "platform/log.h"
#include "platform/picture_codec.h"
#include "platform/trace.h"
#include "test_engine.h"

namespace {

namespace fs = std::filesystem;

using tctest::readFile;

// Runs tc::PhotoStore on a real temporary data dir and compares what the store reports with what
// lies on the disk. The fixture collects the error lines of a Trace; a test fills photos/ through
// add() or by hand and then calls reopen(), which builds a new store that has to make sense of the
// folder as it finds it. reopen() also destroys the store before it, so a reference from an
// earlier call must not be used again. The two tests with a full or read-only disk run their steps
// inside a callback and hand back one line of text, which is matched afterwards.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A small real photo: a PNG of a plain colour.
std::string png(uint8_t shade = 120, int w = 24, int h = 16) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  // The shade goes into the red channel alone, so two shades give two different files, while the
  // same arguments give the same bytes again.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, shade, 60, 200, 255));
  std::string bytes, error;
  bool ok = tc::encodeOpaquePng(s, bytes, error);
  SDL_FreeSurface(s);
  // An ASSERT does not compile in a function that returns a value, so a failed encode is recorded
  // here and the test goes on.
  EXPECT_TRUE(ok) << error;
  return bytes;
}

// Each test has a folder, a trace and an error list of its own, so counts of error lines start at
// zero. No store exists until reopen() is called, which leaves a test time to lay out files first.
class PhotoStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tctest::makeTempDir("photos");
    // Listening starts before a store is built, so errors from its constructor are caught too. A
    // line without a kind reads as empty and is passed over.
    trace.listen([this](const nlohmann::json& l) {
      if (l.value("kind", "") == "error") errors.push_back(l.value("text", ""));
    });
  }
  void TearDown() override { fs::remove_all(dir); }
  // A store as a new run of the game sees the data dir.
  tc::PhotoStore& reopen() {
    // The new store is complete before the old one is destroyed by the assignment.
    store = std::make_unique<tc::PhotoStore>(dir, log, trace);
    return *store;
  }
  std::vector<std::string> files(tc::PhotoStore& s) {
    std::vector<std::string> out;
    for (auto& p : s.photos()) out.push_back(p.file);
    return out;
  }
  std::string photosDir() const { return dir + "/photos"; }
  void writeIndex(const std::string& text) {
    // An ofstream makes no folders, and before the first photo there is no photos/ to write into.
    fs::create_directories(photosDir());
    writeFile(photosDir() + "/index.json", text);
  }

  std::string dir;
  tc::Trace trace;
  // Built from trace, so it is declared after it. The store comes later still: members go in
  // reverse order, and it was given both.
  tc::Log log{trace};
  std::unique_ptr<tc::PhotoStore> store;
  std::vector<std::string> errors;
};

TEST_F(PhotoStoreTest, PhotosAreKeptNewestFirstAndSurviveARestart) {
  tc::PhotoStore& s = reopen();
  EXPECT_TRUE(s.photos().empty());
  EXPECT_FALSE(fs::exists(photosDir())) << "nothing is written before the first photo";
  ASSERT_EQ(s.add(png(10), "cake"), "");
  ASSERT_EQ(s.add(png(20), "burger"), "");
  ASSERT_EQ(s.add(png(30), "pizza"), "");
  // Numbers start at 1 and are padded to six digits; the highest comes first.
  std::vector<std::string> want{"photo-000003-pizza.png", "photo-000002-burger.png", "photo-000001-cake.png"};
  EXPECT_EQ(files(s), want);
  // Encoding the same picture again gives the bytes to compare with, so the file must hold exactly
  // what add() was given.
  EXPECT_EQ(readFile(photosDir() + "/photo-000001-cake.png"), png(10));
  EXPECT_GT(s.photos().front().taken, 0);

  tc::PhotoStore& again = reopen();
  EXPECT_EQ(files(again), want);
  EXPECT_EQ(again.photos()[1].dish, "burger");
  ASSERT_EQ(again.add(png(40), "icecream"), "");
  EXPECT_EQ(again.photos().front().file, "photo-000004-icecream.png") << "the count goes on";
  // The text after << is evaluated on failure only, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PhotoStoreTest, TheLast48AreKeptAndTheOldestGoFileAndAll) {
  tc::PhotoStore& s = reopen();
  // With 48 kept, adding 1 to 50 pushes out 50 - 48 = 2 photos, numbers 1 and 2, which leaves 3 as
  // the oldest.
  for (int i = 1; i <= 50; ++i) ASSERT_EQ(s.add(png(static_cast<uint8_t>(i)), "cake"), "") << i;
  // This has to stop the test on a mismatch, because front() and back() below need a list that is
  // not empty.
  ASSERT_EQ(s.count(), tc::PhotoStore::kKeep);
  EXPECT_EQ(s.photos().front().file, "photo-000050-cake.png");
  EXPECT_EQ(s.photos().back().file, "photo-000003-cake.png");
  EXPECT_FALSE(fs::exists(photosDir() + "/photo-000001-cake.png"));
  EXPECT_FALSE(fs::exists(photosDir() + "/photo-000002-cake.png"));
  EXPECT_EQ(reopen().count(), tc::PhotoStore::kKeep);
}

TEST_F(PhotoStoreTest, DeletingOneOrAllTakesTheFilesAndTheIndexEntries) {
  tc::PhotoStore& s = reopen();
  ASSERT_EQ(s.add(png(1), "cake"), "");
  ASSERT_EQ(s.add(png(2), "pizza"), "");
  ASSERT_EQ(s.add(png(3), "burger"), "");
  // Taken after the three adds, so the rise below can come from remove() alone.
  uint64_t v = s.version();
  EXPECT_EQ(s.remove("photo-000002-pizza.png"), "");
  EXPECT_GT(s.version(), v);
  EXPECT_FALSE(fs::exists(photosDir() + "/photo-000002-pizza.png"));
  // From here on s is gone, as reopen() has replaced it; the lines below go through the store
  // member instead.
  EXPECT_EQ(files(reopen()), (std::vector<std::string>{"photo-000003-burger.png", "photo-000001-cake.png"}));
  EXPECT_NE(store->remove("photo-000002-pizza.png"), "") << "no such photo";
  EXPECT_NE(store->remove("../prefs.json"), "");
  EXPECT_EQ(store->removeAll(), "");
  EXPECT_TRUE(store->photos().empty());
  EXPECT_TRUE(reopen().photos().empty());
  EXPECT_EQ(fs::directory_iterator(photosDir())->path().filename(), "index.json") << "only the index is left";
}

// An index that cannot be read is put aside (one error line) and the album is
// rebuilt from the photos' own names: nothing the child made is lost.
TEST_F(PhotoStoreTest, AnUnreadableIndexIsMovedAsideAndTheAlbumRebuiltFromTheFiles) {
  // Three cases are valid JSON and still unreadable as an index: a list at the top, an object
  // where the photos list belongs, and a file whose padding alone is kMaxIndexBytes long, so that
  // the braces and keys around it take it over the limit.
  struct Case {
    const char* name;
    std::string index;
  } cases[] = {
      {"not JSON", "{\"photos\": [ {\"file\": "},
      {"a list", "[1, 2]"},
      {"no photos list", "{\"next\": 3, \"photos\": {}}"},
      {"too large", "{\"photos\": [], \"pad\": \"" + std::string(tc::PhotoStore::kMaxIndexBytes, 'x') + "\"}"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the folder frees the name index.json.corrupt-1, so every case can expect the number
    // 1.
    fs::remove_all(photosDir());
    errors.clear();
    fs::create_directories(photosDir());
    // The numbers have a gap and neither is 1, so the order and the next number have to come from
    // the names and not from counting files.
    writeFile(photosDir() + "/photo-000007-cake.png", png(7));
    writeFile(photosDir() + "/photo-000012-pizza.png", png(12));
    writeIndex(c.index);
    tc::PhotoStore& s = reopen();
    EXPECT_EQ(files(s), (std::vector<std::string>{"photo-000012-pizza.png", "photo-000007-cake.png"}));
    // Checked before errors[0] is read.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("index.json is unreadable"), std::string::npos) << errors[0];
    EXPECT_TRUE(fs::exists(photosDir() + "/index.json.corrupt-1")) << "kept for a developer to look at";
    // A copy, because the next reopen() destroys s.
    std::vector<std::string> rebuilt = files(s);
    tc::PhotoStore& again = reopen();
    EXPECT_EQ(files(again), rebuilt) << "written down again";
    // Still the one line from the first open: the second store found an index it could read.
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(again.add(png(1), "burger"), "");
    // The highest number among the files is 12, so the next photo is 13 although the old index is
    // lost.
    EXPECT_EQ(again.photos().front().file, "photo-000013-burger.png");
  }
}

// Every name in the index is checked: only our own pattern names a photo, so
// no path from the index reaches outside photos/, and a link, a file too
// large or one gone is not taken either.
TEST_F(PhotoStoreTest, IndexEntriesThatAreNotPhotosOfOursAreLeftOut) {
  fs::create_directories(photosDir());
  writeFile(dir + "/prefs.json", "{\"secret\": 1}");
  writeFile(photosDir() + "/photo-000001-cake.png", png(1));
  // The link has a perfectly good photo name, so the name check alone would let prefs.json in.
  fs::create_symlink(dir + "/prefs.json", photosDir() + "/photo-000002-cake.png");
  {
    std::ofstream big(photosDir() + "/photo-000003-cake.png", std::ios::binary);
    // Seeking past the end and writing one byte gives a file of kMaxPhotoBytes + 2 bytes without
    // writing all of them.
    big.seekp(static_cast<std::streamoff>(tc::PhotoStore::kMaxPhotoBytes) + 1);
    big.put('\0');
  }
  // These two hold real PNGs, so it is their names that keep them out: too few digits here, a
  // capital letter in the next.
  writeFile(photosDir() + "/photo-1-cake.png", png(4));
  writeFile(photosDir() + "/photo-000005-Cake.png", png(5));
  writeFile(photosDir() + "/photo-000006-pizza.png", png(6));
  nlohmann::json entries = nlohmann::json::array();
  for (const char* f : {"../prefs.json", "/etc/passwd", "photo-000001-cake.png/../../prefs.json", "photo-1-cake.png",
                        "photo-000005-Cake.png", "photo-000002-cake.png", "photo-000003-cake.png",
                        "photo-000004-cake.png"})
    entries.push_back({{"file", f}, {"dish", "cake"}});
  // The file itself is good, so it is still found in the folder after its entry has been turned
  // down.
  entries.push_back({{"file", "photo-000006-pizza.png"}, {"dish", "cake"}});  // not its name's dish
  entries.push_back({{"file", "photo-000001-cake.png"}, {"dish", "cake"}, {"taken", 100}});
  entries.push_back({{"file", "photo-000001-cake.png"}, {"dish", "cake"}});  // twice
  // Not even an object, so looking for a file key in it has to be avoided.
  entries.push_back(42);
  writeIndex(nlohmann::json{{"next", 7}, {"photos", entries}}.dump());

  tc::PhotoStore& s = reopen();
  // The pizza comes back by its own name; the entry that gave it another dish does not count.
  EXPECT_EQ(files(s), (std::vector<std::string>{"photo-000006-pizza.png", "photo-000001-cake.png"}));
  // The entry with a time comes before its double without one, and its time is the one that stays.
  EXPECT_EQ(s.photos()[1].taken, 100);
  ASSERT_EQ(errors.size(), 1u) << "one line for all of them";
  EXPECT_NE(errors[0].find("10 entries are not a photo of ours"), std::string::npos) << errors[0];
  EXPECT_EQ(readFile(dir + "/prefs.json"), "{\"secret\": 1}") << "nothing outside photos/ is touched";
  std::string bytes, error;
  // read() is handed records made by hand, so it has to check the name and the file itself and
  // cannot rely on the checks made at loading.
  EXPECT_FALSE(s.read({"../prefs.json", "cake", 1, 0}, bytes, error));
  EXPECT_FALSE(s.read({"photo-000002-cake.png", "cake", 2, 0}, bytes, error)) << "a link is not followed";
  EXPECT_EQ(s.add(png(9), "cake"), "");
  // Both the index's next and the highest number taken in, 6, lead to 7.
  EXPECT_EQ(s.photos().front().file, "photo-000007-cake.png");
}

// A photo the index does not name yet (the game stopped between the two
// writes) is taken back in; leftovers of cut writes go.
TEST_F(PhotoStoreTest, APhotoWrittenJustBeforeACrashIsTakenBackIn) {
  tc::PhotoStore& s = reopen();
  ASSERT_EQ(s.add(png(1), "cake"), "");
  // Written around the store, so the index on disk still names photo 1 only.
  writeFile(photosDir() + "/photo-000002-burger.png", png(2));
  writeFile(photosDir() + "/photo-000003-pizza.png.tmp", "half a pic");
  writeFile(photosDir() + "/index.json.tmp", "{");
  writeFile(photosDir() + "/notes.txt", "a parent's own file");
  // Opening the store is what clears the two .tmp files; nothing is added or removed in between.
  tc::PhotoStore& again = reopen();
  EXPECT_EQ(files(again), (std::vector<std::string>{"photo-000002-burger.png", "photo-000001-cake.png"}));
  EXPECT_FALSE(fs::exists(photosDir() + "/photo-000003-pizza.png.tmp"));
  EXPECT_FALSE(fs::exists(photosDir() + "/index.json.tmp"));
  EXPECT_TRUE(fs::exists(photosDir() + "/notes.txt")) << "a file not of ours is left alone";
  EXPECT_TRUE(errors.empty());
}

TEST_F(PhotoStoreTest, ABadDishNameOrAPhotoTooLargeIsRefused) {
  tc::PhotoStore& s = reopen();
  // In turn: empty, a capital, a space, a path, and 17 letters, which is too long. The picture is
  // good each time, so the name is the reason for the refusal.
  for (const char* dish : {"", "Cake", "ice cream", "../x", "abcdefghijklmnopq"}) EXPECT_NE(s.add(png(), dish), "") << dish;
  EXPECT_NE(s.add(std::string(tc::PhotoStore::kMaxPhotoBytes + 1, 'x'), "cake"), "");
  EXPECT_TRUE(s.photos().empty());
  tc::Trace t;
  tc::Log l{t};
  // An empty path stands for having no data dir at all.
  tc::PhotoStore none("", l, t);
  EXPECT_NE(none.add(png(), "cake"), "") << "no data dir: nothing can be kept";
}

// On a real tmpfs that is full: the photo is skipped with why, nothing of it
// stays, and the album keeps what it had.
TEST_F(PhotoStoreTest, AFullDiskSkipsThePhotoAndLeavesTheAlbumAsItWas) {
  // Both pictures are encoded before the small disk comes into play, so the full disk can only
  // affect the store.
  std::string first = png(1, 64, 64), second = png(2, 400, 300);
  auto run = tctest::onSmallDisk(dir, 96 * 1024, [&](const std::string& disk) {
    tc::Trace t;
    tc::Log l{t};
    tc::PhotoStore s(disk, l, t);
    std::string a = s.add(first, "cake");
    // Filled after the first add, so that there is a photo and an index to lose.
    tctest::fillDisk(disk);
    std::string b = s.add(second, "pizza");
    std::string left;
    // Listed before the second store opens, because opening clears leftover .tmp files and would
    // hide what the failed add left behind.
    for (auto& e : fs::directory_iterator(disk + "/photos")) left += e.path().filename().string() + ",";
    tc::PhotoStore again(disk, l, t);
    // The reason for b is cut down to one word: if it named the file, the search for "pizza" below
    // would find it there and not in the folder.
    return "a=" + a + "|b=" + (b.empty() ? "kept" : "refused") + "|count=" + std::to_string(s.count()) +
           "|again=" + std::to_string(again.count()) + "|files=" + left;
  });
  if (!run.ran) GTEST_SKIP() << run.why;
  // Nothing between a= and the bar means that add() returned no error.
  EXPECT_NE(run.report.find("a=|"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("b=refused"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("count=1|again=1"), std::string::npos) << run.report;
  EXPECT_EQ(run.report.find("pizza"), std::string::npos) << "nothing of the skipped photo is left: " << run.report;
}

TEST_F(PhotoStoreTest, AReadOnlyDataDirSkipsThePhotoAndStillShowsTheOldOnes) {
  tc::PhotoStore& s = reopen();
  ASSERT_EQ(s.add(png(1), "cake"), "");
  std::string d = dir, bytes = png(2);
  auto run = tctest::inOwnMountNamespace([&]() -> std::string {
    // The folder is first bound onto itself to become a mount of its own; the second call can then
    // make that mount read-only without touching the rest of the file system.
    if (::mount(d.c_str(), d.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return std::string("SKIP read-only bind mount: ") + std::strerror(errno);
    tc::Trace t;
    tc::Log l{t};
    // Opened after the remount, so loading the old photo has to work without writing as well.
    tc::PhotoStore ro(d, l, t);
    std::string kept = ro.add(bytes, "pizza");
    return "count=" + std::to_string(ro.count()) + "|add=" + kept;
  });
  if (!run.ran) GTEST_SKIP() << run.why;
  EXPECT_NE(run.report.find("count=1|add=cannot"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("Read-only file system"), std::string::npos) << run.report;
}

// What the album shows is checked whole: a cut or damaged file is not a photo.
TEST(PhotoFiles, OnlyAWholePngCounts) {
  std::string good = png(50, 40, 30);
  // Without this check a function that always says no would pass every case below.
  ASSERT_TRUE(tc::PhotoStore::isWholePng(good));
  std::string flipped = good;
  // One flipped bit leaves the length as it was, so it takes the checksums that PNG keeps for its
  // chunks, or the decoding, to notice it.
  flipped[good.size() / 2] ^= 0x20;
  std::string wrongSignature = good;
  wrongSignature[1] = 'Q';
  // A well-formed PNG, refused for its width of 9000 and not for damage.
  std::string huge = png(50, 9000, 1);
  // The last chunk of a PNG, IEND, is 12 bytes: length, type and checksum, 4 each. Cutting 12
  // therefore takes off exactly the end mark, and cutting 20 also eats 8 bytes of the chunk before
  // it.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 20)},
      {"without its end", good.substr(0, good.size() - 12)},
      {"a damaged byte", flipped},
      {"more after the end", good + "x"},
      {"another signature", wrongSignature},
      {"wider than any photo", huge},
  };
  for (const Case& c : cases) EXPECT_FALSE(tc::PhotoStore::isWholePng(c.bytes)) << c.name;
}

TEST_F(PhotoStoreTest, ABrokenPhotoFileIsLeftOutOfTheAlbumWithOneLine) {
  tc::PhotoStore& s = reopen();
  ASSERT_EQ(s.add(png(1), "cake"), "");
  ASSERT_EQ(s.add(png(2), "pizza"), "");
  std::string path = photosDir() + "/photo-000002-pizza.png";
  std::string bytes = readFile(path);
  // The file is cut after the store has loaded it, so the entry is still listed and whole() has to
  // look at the bytes.
  writeFile(path, bytes.substr(0, bytes.size() / 2));
  EXPECT_TRUE(s.whole(s.photos()[1]));
  EXPECT_FALSE(s.whole(s.photos()[0]));
  // Asked twice on purpose: the answer stays no, but the error line is not repeated.
  EXPECT_FALSE(s.whole(s.photos()[0]));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("photo-000002-pizza.png is not a whole PNG"), std::string::npos) << errors[0];
}

TEST(PhotoNames, OnlyOurOwnPatternIsAPhotoName) {
  uint64_t n = 0;
  std::string dish;
  EXPECT_TRUE(tc::PhotoStore::parseName("photo-000017-cake.png", n, dish));
  EXPECT_EQ(n, 17u);
  EXPECT_EQ(dish, "cake");
  EXPECT_EQ(tc::PhotoStore::nameFor(17, "cake"), "photo-000017-cake.png");
  // Six digits are the least, not the most, so names go on working past 999999.
  EXPECT_TRUE(tc::PhotoStore::parseName("photo-1234567-icecream.png", n, dish));
  // Each name breaks one rule, among them five digits, number zero, an empty dish, a path in
  // front, an ending after .png and a number that is far too long.
  for (const char* bad : {"photo-00017-cake.png", "photo-000000-cake.png", "photo-000017-cake.PNG", "photo-000017-.png",
                          "photo-000017-ca_ke.png", "photo--000017-cake.png", "../photo-000017-cake.png",
                          "photo-000017-cake.png.tmp", "photo-9999999999999999999-cake.png", "index.json"})
    EXPECT_FALSE(tc::PhotoStore::parseName(bad, n, dish)) << bad;
}

}  // namespace
