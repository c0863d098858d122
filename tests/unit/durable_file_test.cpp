// The one writer that preferences and the consent answer share: a new text
// replaces the old one whole, and a full disk leaves the old one as it was;
// and the one reader of files from outside, which reads only files.
#include "platform/durable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "full_disk.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/trace.h"
#include "test_engine.h"

namespace {

namespace fs = std::filesystem;

using tctest::readFile;

class DurableFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = tctest::makeTempDir("durable"); }
  void TearDown() override { fs::remove_all(dir); }
  std::string dir;
};

TEST_F(DurableFileTest, ReplacesTheTextWholeAndLeavesNoTempFile) {
  std::string path = dir + "/answer.json";
  EXPECT_EQ(tc::writeFileDurably(path, "first\n"), "");
  EXPECT_EQ(tc::writeFileDurably(path, "second"), "");
  EXPECT_EQ(readFile(path), "second");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(DurableFileTest, AFileThatCannotBeMadeIsAnErrorNamingIt) {
  std::string path = dir + "/no/such/dir/answer.json";
  std::string error = tc::writeFileDurably(path, "x");
  EXPECT_NE(error.find(path + ".tmp"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// On a real file system that is full: the write fails, says why, and the old
// text stays whole (no temp file is left to take its place later either).
TEST_F(DurableFileTest, AFullDiskKeepsTheOldTextWhole) {
  auto run = tctest::onSmallDisk(dir, 64 * 1024, [](const std::string& disk) {
    std::string path = disk + "/answer.json";
    std::string first = tc::writeFileDurably(path, "{\"answer\":\"consent\"}\n");
    long filled = tctest::fillDisk(disk);
    std::string error = tc::writeFileDurably(path, std::string(16 * 1024, 'x'));
    return "first=" + first + "|filled=" + std::to_string(filled > 0) + "|error=" + error + "|text=" + readFile(path) +
           "|tmp=" + std::to_string(fs::exists(path + ".tmp"));
  });
  if (!run.ran) GTEST_SKIP() << "no small disk can be mounted here: " << run.why;
  EXPECT_NE(run.report.find("first=|filled=1|"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("No space left on device"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("|text={\"answer\":\"consent\"}\n|tmp=0"), std::string::npos) << run.report;
}

// Through a chain of links, relative and absolute: the last file is replaced
// beside itself, every link stays.
TEST_F(DurableFileTest, APathThatIsALinkIsWrittenThroughToTheFileItNames) {
  fs::create_directories(dir + "/real");
  EXPECT_EQ(tc::writeFileDurably(dir + "/real/answer.json", "old"), "");
  fs::create_symlink(dir + "/real/answer.json", dir + "/middle");
  fs::create_symlink("middle", dir + "/answer.json");
  EXPECT_EQ(tc::followLinks(dir + "/answer.json"), dir + "/real/answer.json");
  EXPECT_EQ(tc::writeFileDurably(dir + "/answer.json", "new"), "");
  EXPECT_TRUE(fs::is_symlink(dir + "/answer.json"));
  EXPECT_TRUE(fs::is_symlink(dir + "/middle"));
  EXPECT_EQ(readFile(dir + "/real/answer.json"), "new");
  EXPECT_FALSE(fs::exists(dir + "/answer.json.tmp"));
  EXPECT_FALSE(fs::exists(dir + "/real/answer.json.tmp"));
  // A link whose file is not there yet makes it.
  fs::create_symlink("real/later.json", dir + "/later.json");
  EXPECT_EQ(tc::writeFileDurably(dir + "/later.json", "made"), "");
  EXPECT_TRUE(fs::is_symlink(dir + "/later.json"));
  EXPECT_EQ(readFile(dir + "/real/later.json"), "made");
}

struct ReadCase {
  const char* name;
  void (*make)(const std::string& path);
  tc::FileText::Status status;
  const char* why;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadFileText : public DurableFileTest, public ::testing::WithParamInterface<ReadCase> {};

// Whatever is at the path, the read ends at once and says what is true.
TEST_P(ReadFileText, ReadsOnlyFilesAndSaysWhatIsThere) {
  std::string path = dir + "/data.json";
  GetParam().make(path);
  tc::FileText f = tc::readFileText(path, 16);
  EXPECT_EQ(f.status, GetParam().status) << f.why;
  EXPECT_NE(f.why.find(GetParam().why), std::string::npos) << f.why;
  if (f.status == tc::FileText::Read) {
    EXPECT_EQ(f.text, "{}");
  } else {
    EXPECT_EQ(f.text, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadFileText,
    ::testing::Values(
        ReadCase{"AFile", [](const std::string& p) { std::ofstream(p) << "{}"; }, tc::FileText::Read, ""},
        ReadCase{"ALinkToAFile",
                 [](const std::string& p) {
                   std::ofstream(p + ".real") << "{}";
                   fs::create_symlink(p + ".real", p);
                 },
                 tc::FileText::Read, ""},
        ReadCase{"Nothing", [](const std::string&) {}, tc::FileText::Missing, "No such file"},
        ReadCase{"ADanglingLink", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
                 tc::FileText::Missing, "No such file"},
        ReadCase{"ADirectory", [](const std::string& p) { fs::create_directory(p); }, tc::FileText::NotAFile,
                 "is a directory, not a file"},
        ReadCase{"AFifo", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, tc::FileText::NotAFile,
                 "is a FIFO, not a file"},
        ReadCase{"ADevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, tc::FileText::NotAFile,
                 "is a device, not a file"},
        ReadCase{"TooLarge", [](const std::string& p) { std::ofstream(p) << std::string(17, ' '); },
                 tc::FileText::TooLarge, "is 17 bytes, over the 16"}),
    [](const auto& info) { return std::string(info.param.name); });

// The preference store on a full disk: the change is refused with an error
// line, and the next start finds everything stored before it.
TEST_F(DurableFileTest, PreferencesOnAFullDiskKeepWhatWasStoredBefore) {
  auto run = tctest::onSmallDisk(dir, 64 * 1024, [](const std::string& disk) {
    tc::Trace trace;
    tc::Log log(trace);
    std::string errors;
    trace.listen([&](const nlohmann::json& l) {
      if (l.value("kind", "") == "error") errors += l.value("text", "") + ";";
    });
    {
      tc::Prefs prefs(disk, log, trace);
      prefs.setInt("removeads", 1);
      tctest::fillDisk(disk);
      prefs.setString("chef", std::string(16 * 1024, 'r'));
    }
    tc::Prefs again(disk, log, trace);
    return "removeads=" + std::to_string(again.getInt("removeads")) + "|chef=" + std::to_string(again.hasKey("chef")) +
           "|errors=" + errors;
  });
  if (!run.ran) GTEST_SKIP() << "no small disk can be mounted here: " << run.why;
  EXPECT_NE(run.report.find("removeads=1|chef=0|"), std::string::npos) << run.report;
  EXPECT_NE(run.report.find("No space left on device"), std::string::npos) << run.report;
}

}  // namespace
