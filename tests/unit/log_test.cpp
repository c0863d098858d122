// The debug and error logs and the trace that tools and scripts read.
#include "platform/log.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log_text.h"
#include "platform/trace.h"
#include "test_engine.h"

namespace {

using tctest::EngineTest;

// Returns the lines without their newlines. A file that cannot be opened gives an empty list,
// which then fails the comparison in the test.
std::vector<std::string> lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> out;
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

class LogTest : public EngineTest {
 protected:
  // Set in the constructor because gtest runs that before SetUp(), so the choice is already made
  // when the fixture prepares itself.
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
  // An error reaches the trace under its own kind, not as "log", so a reader can filter for errors
  // without looking at the text.
  EXPECT_EQ(seen[1]["kind"], "error");
  EXPECT_EQ(errors, (std::vector<std::string>{"oven on fire"}));
}

TEST_F(LogTest, TraceLinesAreJsonWithTimeFrameAndKind) {
  std::string path = dataDir + "/trace.jsonl";
  ASSERT_TRUE(eng().trace().open(path));
  tick(3);
  eng().trace().emit("sound", {{"clip", "ding"}});
  // No emit is needed here: changing the time scale writes a trace line by itself, the second one
  // expected below.
  eng().setTimeScale(0.5f);
  // Closed before reading, so that both lines are in the file.
  eng().trace().close();
  auto text = lines(path);
  ASSERT_EQ(text.size(), 2u);
  auto first = nlohmann::json::parse(text[0]);
  EXPECT_EQ(first["kind"], "sound");
  EXPECT_EQ(first["clip"], "ding");
  EXPECT_EQ(first["frame"], 3);
  // Three frames of 1/60 s make 0.05 s, compared with a tolerance because the time is a
  // floating-point value.
  EXPECT_NEAR(first["t"].get<double>(), 3.0 / 60, 1e-9);
  auto second = nlohmann::json::parse(text[1]);
  EXPECT_EQ(second["kind"], "timescale");
  EXPECT_EQ(second["value"], 0.5);
}

// Any bytes may come from outside: the log files hold one escaped UTF-8 line
// per call, and the trace stays JSON whatever its fields hold.
TEST_F(LogTest, AnyBytesMakeOneSafeLineInTheFilesAndTheTrace) {
  std::string tracePath = dataDir + "/trace.jsonl";
  ASSERT_TRUE(eng().trace().open(tracePath));
  // The two invalid bytes become hex escapes, the newline becomes a backslash and "n", and the
  // real backslash is doubled so that it cannot be mistaken for the start of an escape.
  eng().log().debug("body \xff\xfe\nnext \\ line");
  // The byte c3 opens a two-byte character but "(" cannot continue it, so only c3 is escaped and
  // the bracket stays.
  eng().log().error("bad \xc3(");
  // Bad bytes are placed in a value, inside a nested array and in a key, since each of them would
  // make the line invalid JSON.
  eng().trace().emit("pref", {{"key", "k\xe2\x82"}, {"value", {"ok", "\x80"}}, {"k\xff", 1}});
  eng().trace().close();
  EXPECT_EQ(lines(dataDir + "/debug.log"), (std::vector<std::string>{"body \\xFF\\xFE\\nnext \\\\ line"}));
  EXPECT_EQ(lines(dataDir + "/error.log"), (std::vector<std::string>{"bad \\xC3("}));
  auto text = lines(tracePath);
  // The debug and error calls are traced too, so the emitted line is the third.
  ASSERT_EQ(text.size(), 3u);
  auto pref = nlohmann::json::parse(text[2]);
  EXPECT_EQ(pref["key"], "k\\xE2\\x82");
  EXPECT_EQ(pref["value"][1], "\\x80");
  EXPECT_EQ(pref["value"][0], "ok");
  EXPECT_EQ(pref["k\\xFF"], 1);
}

// A game left running writes without end: each log file stops at its cap,
// moving the older lines to one ".1" file.
TEST_F(LogTest, EachLogFileIsCappedKeepingTheNewestLines) {
  std::string line(1000, 'x');
  long total = 0;
  // Counts 1000 characters and a newline per line and leaves out the digits of the index, so a
  // little more than three caps is written. That is more than two capped files can hold, so the
  // oldest lines have to go.
  for (int i = 0; total < 3 * tc::Log::kMaxFileBytes; ++i, total += 1001) eng().log().debug(line + std::to_string(i));
  eng().log().debug("the newest");
  namespace fs = std::filesystem;
  EXPECT_LE(static_cast<long>(fs::file_size(dataDir + "/debug.log")), tc::Log::kMaxFileBytes);
  EXPECT_LE(static_cast<long>(fs::file_size(dataDir + "/debug.log.1")), tc::Log::kMaxFileBytes);
  EXPECT_FALSE(fs::exists(dataDir + "/debug.log.2"));
  EXPECT_EQ(lines(dataDir + "/debug.log").back(), "the newest");
  // Shows that the older file holds a long run of lines and was not merely created.
  EXPECT_GT(lines(dataDir + "/debug.log.1").size(), 1000u);
}

// Escaping and validity are separate questions: a newline is valid UTF-8 yet gets escaped.
TEST(LogText, EscapesOnlyWhatIsNotPlainUtf8) {
  struct Case {
    // A std::string can hold a zero byte; the case with one gives its length, 9, because a plain
    // literal would end at the zero.
    std::string in, out;
    bool valid;
  } cases[] = {
      {"plain text", "plain text", true},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xb0", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8d\xb0", true},
      {"a\nb\tc\rd\\e", "a\\nb\\tc\\rd\\\\e", true},
      {std::string("nul\0bell\x07", 9), "nul\\x00bell\\x07", true},
      {"\xff", "\\xFF", false},
      {"cut \xe2\x82", "cut \\xE2\\x82", false},
      {"overlong \xc0\xaf", "overlong \\xC0\\xAF", false},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80", false},
      {"past the end \xf4\x90\x80\x80", "past the end \\xF4\\x90\\x80\\x80", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(tc::escapeForLog(c.in), c.out);
    EXPECT_EQ(tc::isValidUtf8(c.in), c.valid);
  }
  EXPECT_EQ(tc::logExcerpt("short"), "short");
  // Each character takes two bytes, so a limit of 3 falls inside the second one. The cut moves
  // back to 2 bytes, and the note gives the full length, 4.
  EXPECT_EQ(tc::logExcerpt("\xc3\xa9\xc3\xa9", 3), "\xc3\xa9... (4 bytes)") << "never half a character";
}

TEST(Trace, CannotOpenAFileInAMissingDir) {
  tc::Trace t;
  EXPECT_FALSE(t.open("/nonexistent-dir-for-tests/trace.jsonl"));
  t.emit("nothing");  // no file, no listeners: nothing happens
}

}  // namespace
