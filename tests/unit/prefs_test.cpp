// The preference store: values, types under one key, durability and recovery
// from damaged files.
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "obey_file_modes.h"
#include "platform/log.h"
#include "platform/trace.h"
#include "test_engine.h"

namespace {

namespace fs = std::filesystem;
using tc::Prefs;

using tctest::readFile;

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A store on a temp dir with its own log and trace, so a test can open a second
// store on the same files as a restarted game would (the first one is left as
// it was, as after a crash).
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tctest::makeTempDir("prefs");
    trace.listen([this](const nlohmann::json& l) {
      if (l.value("kind", "") == "error") errors.push_back(l.value("text", ""));
    });
  }
  void TearDown() override {
    stores.clear();
    fs::remove_all(dir);
  }
  Prefs& open() {
    stores.push_back(std::make_unique<Prefs>(dir, log, trace));
    return *stores.back();
  }
  std::string file() const { return dir + "/prefs.json"; }
  nlohmann::json onDisk() const { return nlohmann::json::parse(readFile(file())); }

  std::string dir;
  tc::Trace trace;
  tc::Log log{trace};
  std::vector<std::string> errors;
  std::vector<std::unique_ptr<Prefs>> stores;
};

TEST_F(PrefsTest, KeepsEachTypeAcrossARestart) {
  Prefs& p = open();
  p.setInt("level", 7);
  p.setFloat("volume", 0.8f);
  p.setString("chef", "Rosa \"the baker\" \u00e9");
  Prefs& again = open();
  EXPECT_EQ(again.getInt("level"), 7);
  EXPECT_EQ(again.getFloat("volume"), 0.8f);
  EXPECT_EQ(again.getString("chef"), "Rosa \"the baker\" \u00e9");
  EXPECT_TRUE(errors.empty());
}

TEST_F(PrefsTest, MissingKeysReadTheFallback) {
  Prefs& p = open();
  EXPECT_EQ(p.getInt("nope", 4), 4);
  EXPECT_EQ(p.getFloat("nope", 0.5f), 0.5f);
  EXPECT_EQ(p.getString("nope", "x"), "x");
  EXPECT_FALSE(p.hasKey("nope"));
  EXPECT_FALSE(fs::exists(file())) << "reading writes nothing";
}

// Music keeps an integer toggle and a float volume under one key.
TEST_F(PrefsTest, EachTypeKeepsItsOwnValueUnderOneKey) {
  Prefs& p = open();
  p.setInt("Music", 1);
  p.setFloat("Music", 0.25f);
  p.setString("Music", "on");
  Prefs& again = open();
  EXPECT_EQ(again.getInt("Music"), 1);
  EXPECT_EQ(again.getFloat("Music"), 0.25f);
  EXPECT_EQ(again.getString("Music"), "on");
}

struct CrossCase {
  const char* name;
  bool storeInt;
  int i;
  float f;
  int readInt;
  float readFloat;
};
void PrintTo(const CrossCase& c, std::ostream* os) { *os << c.name; }

class PrefsCrossType : public PrefsTest, public ::testing::WithParamInterface<CrossCase> {};

TEST_P(PrefsCrossType, NumbersConvertAndStringsDoNot) {
  const CrossCase& c = GetParam();
  Prefs& p = open();
  if (c.storeInt)
    p.setInt("k", c.i);
  else
    p.setFloat("k", c.f);
  EXPECT_EQ(p.getInt("k", -99), c.readInt);
  EXPECT_EQ(p.getFloat("k", -99), c.readFloat);
  EXPECT_EQ(p.getString("k", "none"), "none");
  EXPECT_TRUE(p.hasKey("k"));
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsCrossType,
                         ::testing::Values(CrossCase{"IntReadAsFloat", true, 1, 0, 1, 1.0f},
                                           CrossCase{"NegativeIntReadAsFloat", true, -3, 0, -3, -3.0f},
                                           CrossCase{"FloatRoundsDown", false, 0, 2.4f, 2, 2.4f},
                                           CrossCase{"FloatRoundsUp", false, 0, 2.6f, 3, 2.6f},
                                           CrossCase{"HalfRoundsAway", false, 0, 2.5f, 3, 2.5f},
                                           CrossCase{"NegativeHalf", false, 0, -2.5f, -3, -2.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, StringIsNotReadAsANumber) {
  Prefs& p = open();
  p.setString("k", "5");
  EXPECT_EQ(p.getInt("k", -1), -1);
  EXPECT_EQ(p.getFloat("k", -1), -1);
  EXPECT_TRUE(p.hasKey("k"));
}

// The game may be killed at any moment: after every write the file on disk is
// whole and holds everything written so far.
TEST_F(PrefsTest, EveryWriteIsOnDiskAtOnce) {
  Prefs& p = open();
  for (int i = 0; i < 5; ++i) {
    p.setInt("stars" + std::to_string(i), i * 10);
    nlohmann::json j = onDisk();
    for (int k = 0; k <= i; ++k) EXPECT_EQ(j["int"]["stars" + std::to_string(k)], k * 10);
    EXPECT_EQ(open().getInt("stars" + std::to_string(i)), i * 10);
  }
  p.setFloat("volume", 0.3f);
  EXPECT_FLOAT_EQ(onDisk()["float"]["volume"].get<float>(), 0.3f);
  p.setString("name", "Mo");
  EXPECT_EQ(onDisk()["string"]["name"], "Mo");
  EXPECT_FALSE(fs::exists(file() + ".tmp"));
}

TEST_F(PrefsTest, UnderABatchChangesAreWrittenOnceTheLastBatchCloses) {
  Prefs& p = open();
  p.setInt("before", 1);
  {
    Prefs::Batch outer(p);
    p.setFloat("Music", 1.0f);
    {
      Prefs::Batch inner(p);
      p.setFloat("Sound", 1.0f);
      p.deleteKey("before");
    }
    p.setInt("appOpen", 0);
    EXPECT_EQ(onDisk()["int"]["before"], 1) << "nothing is written while a batch is open";
    EXPECT_FALSE(open().hasKey("Music"));
  }
  nlohmann::json j = onDisk();
  EXPECT_FALSE(j["int"].contains("before"));
  EXPECT_EQ(j["int"]["appOpen"], 0);
  EXPECT_FLOAT_EQ(j["float"]["Music"].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(j["float"]["Sound"].get<float>(), 1.0f);
  // With no change under it, a batch writes nothing.
  fs::remove(file());
  { Prefs::Batch idle(p); }
  EXPECT_FALSE(fs::exists(file()));
  // And after the last one, every write is on disk at once again.
  p.setInt("after", 2);
  EXPECT_EQ(onDisk()["int"]["after"], 2);
}

TEST_F(PrefsTest, DeletesAreDurableToo) {
  Prefs& p = open();
  p.setInt("a", 1);
  p.setFloat("a", 2);
  p.setInt("b", 3);
  p.deleteKey("a");
  EXPECT_FALSE(p.hasKey("a"));
  EXPECT_FALSE(open().hasKey("a"));
  EXPECT_TRUE(open().hasKey("b"));
  p.deleteAll();
  EXPECT_FALSE(open().hasKey("b"));
}

TEST_F(PrefsTest, LeftoverTempFileFromACrashIsIgnored) {
  open().setInt("level", 4);
  writeFile(file() + ".tmp", "{\"int\": {\"lev");  // a write cut short
  Prefs& p = open();
  EXPECT_EQ(p.getInt("level"), 4);
  EXPECT_TRUE(errors.empty());
  p.setInt("level", 5);
  EXPECT_EQ(onDisk()["int"]["level"], 5);
  EXPECT_EQ(open().getInt("level"), 5);
}

TEST_F(PrefsTest, LeftoverTempFileWithoutAStoreStartsEmpty) {
  writeFile(file() + ".tmp", "garbage");
  Prefs& p = open();
  EXPECT_FALSE(p.hasKey("level"));
  EXPECT_TRUE(errors.empty());
  p.setInt("level", 1);
  EXPECT_EQ(open().getInt("level"), 1);
}

struct CorruptCase {
  const char* name;
  std::string content;
};
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class CorruptPrefs : public PrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefs, IsMovedAsideReportedOnceAndReplaced) {
  writeFile(file(), GetParam().content);
  Prefs& p = open();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.empty() ? std::string::npos : errors[0].find("prefs.json.corrupt-1"), std::string::npos);
  ASSERT_TRUE(fs::exists(file() + ".corrupt-1"));
  EXPECT_EQ(readFile(file() + ".corrupt-1"), GetParam().content) << "kept as it was";
  EXPECT_FALSE(fs::exists(file()));
  EXPECT_FALSE(p.hasKey("level"));
  EXPECT_EQ(p.getInt("level", 9), 9);
  p.setInt("level", 2);
  EXPECT_EQ(onDisk()["int"]["level"], 2);
  EXPECT_EQ(open().getInt("level"), 2);
  EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, CorruptPrefs,
                         ::testing::Values(CorruptCase{"GarbageBytes", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
                                           CorruptCase{"Empty", ""}, CorruptCase{"CutShort", "{\"int\": {\"level\": 3"},
                                           CorruptCase{"TopLevelArray", "[1, 2]"}, CorruptCase{"TopLevelNull", "null"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One bad value beside a purchase and settings: only the bad key goes (with
// an error line naming it and a copy of the file kept), the rest loads, and
// the next save and start keep it. A section that is not an object loses its
// own keys only.
struct BadValueCase {
  const char* name;
  const char* section;
  const char* key;    // "" puts the value in place of the whole section
  const char* value;  // as JSON
  const char* named;  // what the error line names
};
void PrintTo(const BadValueCase& c, std::ostream* os) { *os << c.name; }

class BadPrefsValue : public PrefsTest, public ::testing::WithParamInterface<BadValueCase> {};

TEST_P(BadPrefsValue, CostsOnlyItsOwnKey) {
  const BadValueCase& c = GetParam();
  nlohmann::json j = {
      {"int", {{"removeads", 1}, {"Music", 1}}}, {"float", {{"Sound", 0.5}}}, {"string", {{"chef", "Mo"}}}};
  nlohmann::json bad = nlohmann::json::parse(c.value);
  if (*c.key)
    j[c.section][c.key] = bad;
  else
    j[c.section] = bad;
  std::string content = j.dump();
  writeFile(file(), content);
  Prefs& p = open();
  EXPECT_EQ(p.getInt("removeads"), 1);
  EXPECT_FLOAT_EQ(p.getFloat("Sound"), 0.5f);
  EXPECT_EQ(p.getInt("Music"), 1);
  if (*c.key) {
    EXPECT_EQ(p.getString("chef"), "Mo");
  }
  EXPECT_FALSE(p.hasKey("bad"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("prefs.json.corrupt-1"), std::string::npos) << errors[0];
  EXPECT_EQ(readFile(file() + ".corrupt-1"), content) << "a copy kept as it was";
  p.setInt("level", 2);
  Prefs& again = open();
  EXPECT_EQ(again.getInt("removeads"), 1);
  EXPECT_FLOAT_EQ(again.getFloat("Sound"), 0.5f);
  EXPECT_EQ(again.getInt("level"), 2);
  EXPECT_FALSE(again.hasKey("bad"));
  EXPECT_EQ(errors.size(), 1u) << "the saved file is clean";
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, BadPrefsValue,
    ::testing::Values(BadValueCase{"IntAsString", "int", "bad", R"("3")", R"("int".bad is not an integer)"},
                      BadValueCase{"IntAsFraction", "int", "bad", "3.5", R"("int".bad is not an integer)"},
                      BadValueCase{"IntOutOfRange", "int", "bad", "99999999999", R"("int".bad is out of range)"},
                      BadValueCase{"FloatTooBigForAFloat", "float", "bad", "1e300",
                                   R"("float".bad is not a finite number)"},
                      BadValueCase{"FloatAsString", "float", "bad", R"("loud")", R"("float".bad is not a number)"},
                      BadValueCase{"StringAsNumber", "string", "bad", "4", R"("string".bad is not a text)"},
                      BadValueCase{"SectionIsANumber", "string", "", "5", R"("string" is not an object)"},
                      BadValueCase{"SectionIsAnArray", "string", "", "[1, 2]", R"("string" is not an object)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole path: a float too big for a float, once kept as infinity,
// used to be saved as null and then cost every key at the next start.
TEST_F(PrefsTest, AHugeStoredFloatNeverCostsThePurchase) {
  writeFile(file(), R"({"int": {"removeads": 1}, "float": {"Music": 1e300}})");
  open().setFloat("Sound", 0.7f);
  Prefs& later = open();
  EXPECT_EQ(later.getInt("removeads"), 1);
  EXPECT_FLOAT_EQ(later.getFloat("Sound"), 0.7f);
  EXPECT_FALSE(later.hasKey("Music"));
  EXPECT_FALSE(fs::exists(file() + ".corrupt-2"));
}

TEST_F(PrefsTest, KeysAndTextsThatAreNotUtf8AreRefusedAndTheFileStaysReadable) {
  Prefs& p = open();
  p.setInt("removeads", 1);
  p.setString("chef", "Mo\xff");
  p.setInt("bad\xc3", 3);
  EXPECT_FALSE(p.hasKey("chef"));
  EXPECT_FALSE(p.hasKey("bad\xc3"));
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(open().getInt("removeads"), 1);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PrefsTest, EachCorruptFileGetsItsOwnName) {
  writeFile(file(), "junk one");
  open();
  writeFile(file(), "junk two");
  open();
  EXPECT_EQ(readFile(file() + ".corrupt-1"), "junk one");
  EXPECT_EQ(readFile(file() + ".corrupt-2"), "junk two");
  EXPECT_EQ(errors.size(), 2u);
}

// A float that JSON cannot hold must not cost the player the rest of the store.
TEST_F(PrefsTest, NonFiniteFloatDoesNotSpoilTheFile) {
  Prefs& p = open();
  p.setInt("level", 3);
  p.setFloat("volume", 0.5f);
  p.setFloat("volume", std::numeric_limits<float>::quiet_NaN());
  p.setFloat("gain", std::numeric_limits<float>::infinity());
  Prefs& again = open();
  EXPECT_EQ(again.getInt("level"), 3);
  EXPECT_FALSE(fs::exists(file() + ".corrupt-1"));
  EXPECT_TRUE(std::isfinite(again.getFloat("volume")));
}

TEST_F(PrefsTest, WithoutADataDirNothingIsWritten) {
  Prefs p("", log, trace);
  p.setInt("level", 2);
  EXPECT_EQ(p.getInt("level"), 2);
  EXPECT_TRUE(p.path().empty());
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PrefsTest, EveryWriteIsTraced) {
  std::vector<nlohmann::json> lines;
  trace.listen([&](const nlohmann::json& l) {
    if (l.value("kind", "") == "pref") lines.push_back(l);
  });
  Prefs& p = open();
  p.setInt("level", 2);
  p.setString("chef", "Mo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["key"], "level");
  EXPECT_EQ(lines[0]["value"], 2);
  EXPECT_EQ(lines[1]["value"], "Mo");
}

// A prefs.json that is there but cannot be read, or cannot be moved aside,
// is not replaced: the run plays with defaults and writes nothing over it, so
// the purchase and the settings are there again once it can be read. Each
// says why in one error line, and says only what is true.
const std::string kStored = R"({"int": {"removeads": 1, "Music": 0}})";

struct UnreadableCase {
  const char* name;
  void (*make)(const std::string& dir);     // puts the thing at prefs.json
  const char* reason;                       // what the error line says
  void (*unmake)(const std::string& dir);   // makes it readable again (null: nothing to read)
};
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadablePrefs : public PrefsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePrefs, IsLeftAloneAndThePlayUsesDefaults) {
  const UnreadableCase& c = GetParam();
  tctest::ObeyFileModes modes;
  if (!modes.ok()) GTEST_SKIP() << "file modes cannot be made to apply to root here: " << modes.why();
  c.make(dir);
  struct stat before{};
  ASSERT_EQ(::lstat(file().c_str(), &before), 0);
  {
    Prefs& p = open();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("moved aside to"), std::string::npos) << "nothing moved: " << errors[0];
    EXPECT_TRUE(p.writesHeldBack());
    EXPECT_EQ(p.getInt("removeads"), 0) << "defaults";
    EXPECT_EQ(p.getInt("Music", 1), 1);
    // The settings' first start stores defaults: none of it reaches the disk.
    p.setInt("Music", 1);
    p.setInt("IsFirstTime", 1);
    EXPECT_EQ(p.getInt("Music"), 1) << "kept in memory for the run";
  }
  struct stat after{};
  ASSERT_EQ(::lstat(file().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, not a new one";
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_FALSE(fs::exists(file() + ".corrupt-1"));
  EXPECT_FALSE(fs::exists(file() + ".tmp"));
  EXPECT_EQ(errors.size(), 1u) << "reported once";
  if (c.unmake) {
    c.unmake(dir);
    EXPECT_EQ(open().getInt("removeads"), 1) << "the purchase is there once the file can be read";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, UnreadablePrefs,
    ::testing::Values(
        UnreadableCase{"ModeZero",
                       [](const std::string& d) {
                         writeFile(d + "/prefs.json", kStored);
                         fs::permissions(d + "/prefs.json", fs::perms::none);
                       },
                       "cannot be read (Permission denied)",
                       [](const std::string& d) { fs::permissions(d + "/prefs.json", fs::perms::owner_all); }},
        UnreadableCase{"ADirectory", [](const std::string& d) { fs::create_directory(d + "/prefs.json"); },
                       "is a directory, not a file", nullptr},
        UnreadableCase{"AFifo", [](const std::string& d) { ::mkfifo((d + "/prefs.json").c_str(), 0644); },
                       "is a FIFO, not a file", nullptr},
        UnreadableCase{"ALinkToAFifo",
                       [](const std::string& d) {
                         ::mkfifo((d + "/pipe").c_str(), 0644);
                         fs::create_symlink("pipe", d + "/prefs.json");
                       },
                       "is a FIFO, not a file", nullptr},
        UnreadableCase{"CorruptInAReadOnlyDir",
                       [](const std::string& d) {
                         writeFile(d + "/prefs.json", "{\"int\": {\"removeads\": 1");
                         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
                       },
                       "cannot be moved aside (Permission denied)",
                       [](const std::string& d) {
                         fs::permissions(d, fs::perms::owner_all);
                         writeFile(d + "/prefs.json", kStored);  // mended by hand
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// A symlinked prefs.json stays a link: the file it points at is what changes.
TEST_F(PrefsTest, ASymlinkedFileIsWrittenThroughToItsTarget) {
  fs::create_directories(dir + "/elsewhere");
  writeFile(dir + "/elsewhere/settings.json", kStored);
  fs::create_symlink("elsewhere/settings.json", file());
  Prefs& p = open();
  EXPECT_EQ(p.getInt("removeads"), 1);
  p.setInt("Music", 1);
  EXPECT_TRUE(fs::is_symlink(file()));
  EXPECT_EQ(nlohmann::json::parse(readFile(dir + "/elsewhere/settings.json"))["int"]["Music"], 1);
  EXPECT_FALSE(fs::exists(dir + "/elsewhere/settings.json.tmp"));
  EXPECT_EQ(open().getInt("Music"), 1);
  EXPECT_TRUE(errors.empty());
}

// A file over the size a preference file may hold is corrupt: it is moved
// aside as it was, and the keys it held that can be read are kept, in a file
// of the usual size.
std::string manyZeros(int n) {
  std::string s = "0";
  for (int i = 1; i < n; ++i) s += ",0";
  return s;
}

struct TooLargeCase {
  const char* name;
  std::string content;
  int removeads;  // what is kept
};
void PrintTo(const TooLargeCase& c, std::ostream* os) { *os << c.name; }

class TooLargePrefs : public PrefsTest, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(TooLargePrefs, IsMovedAsideKeepingWhatCanBeRead) {
  const TooLargeCase& c = GetParam();
  ASSERT_GT(c.content.size(), Prefs::kMaxFileBytes);
  writeFile(file(), c.content);
  Prefs& p = open();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("over the 1048576"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("moved aside to " + file() + ".corrupt-1"), std::string::npos) << errors[0];
  EXPECT_EQ(readFile(file() + ".corrupt-1"), c.content) << "kept as it was";
  EXPECT_EQ(p.getInt("removeads"), c.removeads);
  EXPECT_FALSE(p.hasKey("junk"));
  if (c.removeads) {
    EXPECT_LT(readFile(file()).size(), 1000u) << "the kept keys, in a file of their own";
  } else {
    EXPECT_FALSE(fs::exists(file()));
  }
  EXPECT_EQ(open().getInt("removeads"), c.removeads);
  EXPECT_EQ(errors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, TooLargePrefs,
    ::testing::Values(TooLargeCase{"AHugeText",
                                   R"({"int": {"removeads": 1, "list": [)" + manyZeros(300000) +
                                       R"(]}, "string": {"junk": ")" + std::string(2 << 20, 'x') + R"("}})",
                                   1},
                      TooLargeCase{"Garbage", std::string(2 << 20, '{'), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine opens its store on the data dir it is given.
class EnginePrefsTest : public tctest::EngineTest {
 protected:
  EnginePrefsTest() { useDataDir = true; }
};

// A frame's changes are written together at its end: one durable write a
// frame, however many values it stores.
TEST_F(EnginePrefsTest, AFramesChangesAreOnDiskWhenItEnds) {
  std::string file = dataDir + "/prefs.json";
  bool writtenMidFrame = true;
  eng().mainThread().post([&] {
    eng().prefs().setInt("level", 7);
    eng().prefs().setString("chef", "Mo");
    writtenMidFrame = fs::exists(file) && readFile(file).find("level") != std::string::npos;
  });
  tick();
  EXPECT_FALSE(writtenMidFrame);
  nlohmann::json j = nlohmann::json::parse(readFile(file));
  EXPECT_EQ(j["int"]["level"], 7);
  EXPECT_EQ(j["string"]["chef"], "Mo");
}

TEST_F(EnginePrefsTest, EngineStoreLivesInTheDataDir) {
  eng().prefs().setInt("level", 6);
  EXPECT_EQ(eng().prefs().path(), dataDir + "/prefs.json");
  EXPECT_TRUE(fs::exists(dataDir + "/prefs.json"));
}

}  // namespace
