// The one writer that preferences and the consent answer share: a new text
// replaces the old one whole, and a full disk leaves the old one as it was.
#include "platform/durable_file.h"

#include <gtest/gtest.h>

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

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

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
