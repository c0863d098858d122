// The debug and error logs and the trace that tools and scripts read.
#include "platform/log.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "test_engine.h"

namespace {

using tctest::EngineTest;

std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class LogTest : public EngineTest {
 protected:
  LogTest() { useDataDir = true; }
};

TEST_F(LogTest, ErrorsAndDebugLinesGoToTheirFilesAndTheTrace) {
  std::vector<nlohmann::json> seen;
  eng().trace().listen([&](const nlohmann::json& l) { seen.push_back(l); });
  eng().log().debug("oven on");
  eng().log().error("oven on fire");
  EXPECT_EQ(lines(dataDir + "/debug.log"), (std::vector<std::string>{"oven on"}));
  EXPECT_EQ(lines(dataDir + "/error.log"), (std::vector<std::string>{"oven on fire"}));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0]["kind"], "log");
  EXPECT_EQ(seen[0]["text"], "oven on");
  EXPECT_EQ(seen[1]["kind"], "error");
  EXPECT_EQ(errors, (std::vector<std::string>{"oven on fire"}));
}

TEST_F(LogTest, TraceLinesAreJsonWithTimeFrameAndKind) {
  std::string path = dataDir + "/trace.jsonl";
  ASSERT_TRUE(eng().trace().open(path));
  tick(3);
  eng().trace().emit("sound", {{"clip", "ding"}});
  eng().setTimeScale(0.5f);
  eng().trace().close();
  auto text = lines(path);
  ASSERT_EQ(text.size(), 2u);
  auto first = nlohmann::json::parse(text[0]);
  EXPECT_EQ(first["kind"], "sound");
  EXPECT_EQ(first["clip"], "ding");
  EXPECT_EQ(first["frame"], 3);
  EXPECT_NEAR(first["t"].get<double>(), 3.0 / 60, 1e-9);
  auto second = nlohmann::json::parse(text[1]);
  EXPECT_EQ(second["kind"], "timescale");
  EXPECT_EQ(second["value"], 0.5);
}

TEST(Trace, CannotOpenAFileInAMissingDir) {
  tc::Trace t;
  EXPECT_FALSE(t.open("/nonexistent-dir-for-tests/trace.jsonl"));
  t.emit("nothing");  // no file, no listeners: nothing happens
}

}  // namespace
