// The script language: the checks of pictures and sounds (a parse table), and
// its numbers, names and texts: what a line means, and the lines that are
// syntax errors naming FILE:LINE rather than anything worse.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One script line and whether the parser takes it. False means it must throw SyntaxError; any
// other exception fails the case as well.
struct Line {
  const char* text;
  bool ok;
};

class ScriptCheckLineTest : public ::testing::TestWithParam<Line> {};

// Only acceptance is tested here, not what a line parses to. The text is streamed into the
// failure, since the cases carry no names of their own.
TEST_P(ScriptCheckLineTest, Parses) {
  if (GetParam().ok)
    EXPECT_NO_THROW(tc::script::parse(GetParam().text, "t.tcs")) << GetParam().text;
  else
    EXPECT_THROW(tc::script::parse(GetParam().text, "t.tcs"), tc::script::SyntaxError) << GetParam().text;
}

// Without a name generator gtest numbers these cases by place, so a row put in the middle
// renumbers those after it. The rows go mostly in pairs about one rule: alpha and fill compare
// with ==, < or >, but alpha >= is refused; a cheer index is whole and not negative, and its count
// is not compared with >. Spaces inside a point are free, but its comma and closing bracket are
// not optional.
INSTANTIATE_TEST_SUITE_P(Script, ScriptCheckLineTest,
                         ::testing::Values(Line{"expect alpha \"baked\" == 1", true},
                                           Line{"wait-until alpha @M.cakes[2] > 0 within 0.3", true},
                                           Line{"expect fill \"bar\" < 0.5", true},
                                           Line{"expect alpha \"baked\" >= 1", false},
                                           Line{"expect alpha \"baked\"", false}, Line{"expect cheer 16 == 1", true},
                                           Line{"expect cheer 1.5 == 1", false}, Line{"expect cheer -1 == 0", false},
                                           Line{"expect cheer 3 > 1", false},
                                           // follow-hand, points of the screen, taps again and again, or.
                                           Line{"follow-hand until scene \"Selection\" within 900", true},
                                           Line{"follow-hand until scene \"a\" or scene \"b\" or active \"c\"", true},
                                           Line{"follow-hand for 12.5", true}, Line{"follow-hand", false},
                                           Line{"follow-hand within 3", false},
                                           Line{"tap (0, -300) every 0.5 until scene \"x\" within 60", true},
                                           Line{"drag (10.5,-20) to (300, 40) in 0.3", true},
                                           Line{"press ( -1 , 2 )", true}, Line{"tap (1 2)", false},
                                           Line{"tap (1, x)", false}, Line{"tap (1, 2", false},
                                           Line{"tap \"a\" every 0 until scene \"x\"", false},
                                           Line{"force tap \"a\" every 1 until scene \"x\"", false},
                                           Line{"wait-until scene \"a\" or", false}));

// "not" binds tighter than "or": the line reads as (not scene "a") or active "x". Were it not
// (scene "a" or active "x"), the outer kind would be Not.
TEST(ScriptCheck, OrKeepsBothSidesAndNotBindsToOne) {
  auto or2 = tc::script::parse("wait-until not scene \"a\" or active \"x\"\n", "t.tcs");
  const auto& p = *or2[0].pred;
  // This stops the test on another kind, as the lines below follow both pointers. An Or holds its
  // left side in inner and its right side in other.
  ASSERT_EQ(p.kind, tc::script::Predicate::Kind::Or);
  EXPECT_EQ(p.inner->kind, tc::script::Predicate::Kind::Not);
  EXPECT_EQ(p.other->kind, tc::script::Predicate::Kind::Active);
  // The source is the predicate as written, without the "wait-until" before it or the line end.
  EXPECT_EQ(p.source, "not scene \"a\" or active \"x\"");
  auto pt = tc::script::parse("tap (12, -34.5)\n", "t.tcs");
  EXPECT_EQ(pt[0].a.base, tc::script::Target::Base::Point);
  EXPECT_FLOAT_EQ(pt[0].a.point.x, 12);
  EXPECT_FLOAT_EQ(pt[0].a.point.y, -34.5f);
}

// The last line here has no line end and must still count as a command.
TEST(ScriptCheck, ComparisonsAndTheCheerIndexAreKept) {
  auto cmds = tc::script::parse("expect fill \"bar\" < 0.5\nexpect alpha \"a\" > 0.25\nexpect cheer 16 == 2", "t.tcs");
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].pred->op, tc::script::Predicate::Op::Less);
  EXPECT_EQ(cmds[1].pred->kind, tc::script::Predicate::Kind::Alpha);
  EXPECT_EQ(cmds[1].pred->op, tc::script::Predicate::Op::Greater);
  EXPECT_DOUBLE_EQ(cmds[1].pred->number, 0.25);
  EXPECT_EQ(cmds[2].pred->kind, tc::script::Predicate::Kind::Cheer);
  // The index and the count differ (16 and 2), so a parser that swapped them would be caught.
  EXPECT_EQ(cmds[2].pred->index, 16);
  EXPECT_DOUBLE_EQ(cmds[2].pred->number, 2);
}

namespace script = tc::script;

// The name becomes part of the gtest case name, so it must be unique and made of letters, digits
// or underscores.
struct BadLine {
  const char* name;
  std::string text;
  const char* says;  // part of the message
};
// gtest finds this by argument-dependent lookup, so it stays in the namespace of BadLine.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class ScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptBadLine, IsASyntaxErrorNamingTheLine) {
  // A good first line, so the line number counts.
  std::string text = "wait 1\n" + GetParam().text + "\n";
  // Caught by hand rather than with EXPECT_THROW, because the message is checked too. Another
  // exception type passes this handler and gtest reports it as a failure.
  try {
    script::parse(text, "t.tcs");
    FAIL() << "parsed: " << GetParam().text;
  } catch (const script::SyntaxError& e) {
    std::string msg = e.what();
    // With 0 as its start, rfind can match only at the very beginning, so this asks for a prefix.
    EXPECT_EQ(msg.rfind("t.tcs:2: ", 0), 0u) << msg;
    EXPECT_NE(msg.find(GetParam().says), std::string::npos) << msg;
  }
}

// Large values fail at different limits. 99999999999 is a well-formed number but above 2147483647,
// the largest 32-bit int; 1e300 fits a double but not a float, whose largest is about 3.4e38;
// 1e400 does not even fit a double, so it is reported as no number at all. The byte \xe9 alone
// starts a UTF-8 sequence that never ends, and the message shows it escaped. Taps every 0.01 s
// fall below 1/30 s, about 0.033.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptBadLine,
    ::testing::Values(
        BadLine{"ChildIndexTooBig", "click \"a\"#99999999999", "a child index 99999999999 is out of range"},
        BadLine{"FieldIndexTooBig", "click @LoadCp.YourRawImage[99999999999]", "out of range"},
        BadLine{"IntPrefTooBig", "set-pref \"k\" 99999999999", "a whole number 99999999999 is out of range"},
        BadLine{"FloatPrefTooBig", "set-pref \"k\" 1e300", "too big for a stored float"},
        BadLine{"PrefInfinity", "set-pref \"k\" inf", "expected a number or a quoted text to store"},
        BadLine{"PrefNan", "set-pref \"k\" nan", "expected a number or a quoted text to store"},
        BadLine{"PrefHex", "set-pref \"k\" 0x10", "expected a number or a quoted text to store"},
        BadLine{"PrefTextNotUtf8", "set-pref \"k\" \"caf\xe9\"", "not UTF-8 text: set-pref \"k\" \"caf\\xE9\""},
        BadLine{"WaitTooLong", "wait 1e300", "a time of at most 1000000 s"},
        BadLine{"WaitOverflowsADouble", "wait 1e400", "expected a number, found \"1e400\""},
        BadLine{"WaitInfinity", "wait inf", "expected a number"},
        BadLine{"WaitNegative", "wait -1", "a time cannot be negative"},
        BadLine{"WithinTooLong", "wait-until scene \"x\" within 1e12", "a time of at most"},
        BadLine{"ClockTooFar", "clock forward 1e300", "a time of at most"},
        BadLine{"AdCallsNotWhole", "expect ad-calls \"x\" == 1.5", "expected a number of calls"},
        BadLine{"AdCallsTooMany", "expect ad-calls \"x\" == 1e10", "expected a number of calls"},
        BadLine{"PrefExpectTooBig", "expect pref \"k\" == 99999999999", "out of range"},
        BadLine{"ScreenshotUnterminated", "screenshot \"shot.png", "unterminated quote"},
        BadLine{"CheerIndexTooBig", "expect cheer 1e300 == 1", "expected a cheer index"},
        BadLine{"CheerCountTooBig", "expect cheer 3 == 99999999999", "a number of cheers 99999999999 is out of range"},
        BadLine{"SwipeTooFar", "swipe \"a\" by 1e300", "a swipe of at most 100000 canvas units"},
        BadLine{"SwipeTooLong", "swipe \"a\" by 10 in 1e300", "a time of at most"},
        BadLine{"APointLookedAt", "expect active (0, 0)", "a point (0, 0) is no object to look at"},
        BadLine{"APointWithoutY", "tap (5)", "expected (x, y) in canvas units, found \"(5)\""},
        BadLine{"APointFarAway", "tap (0, 1e9)", "a point within 100000 canvas units of the middle"},
        BadLine{"TapsTooOften", "tap \"a\" every 0.01 until scene \"x\"", "taps at least two frames (1/30 s) apart"},
        BadLine{"FollowHandWithoutUntil", "follow-hand scene \"x\"", "expected \"until\", found \"scene\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The quoted name holds a space, which must not end it.
TEST(Script, AQuotedFileNameIsTakenWithoutItsQuotes) {
  auto cmds = script::parse("screenshot \"my shot.png\"\nscreenshot plain.png\n", "t.tcs");
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].file, "my shot.png");
  EXPECT_EQ(cmds[1].file, "plain.png");
}

// A number with a point or an exponent is stored as a float, a plain whole one as an int. Both
// ends of the 32-bit range must be taken.
TEST(Script, PrefNumbersKeepTheirTypeAndValue) {
  auto cmds = script::parse(
      "set-pref \"a\" -2147483648\nset-pref \"b\" 0.25\nset-pref \"c\" 1e-3\nexpect pref \"d\" == 2147483647\n",
      "t.tcs");
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_FALSE(cmds[0].valueIsFloat);
  // Exact comparison is sound: a double holds every 32-bit int, and 0.25 is a power of two.
  EXPECT_EQ(cmds[0].number, -2147483648.0);
  EXPECT_TRUE(cmds[1].valueIsFloat);
  EXPECT_EQ(cmds[1].number, 0.25);
  EXPECT_TRUE(cmds[2].valueIsFloat);
  EXPECT_FALSE(cmds[3].pred->valueIsFloat);
  EXPECT_EQ(cmds[3].pred->number, 2147483647.0);
}

// The limit itself is allowed, in either spelling. The clock line is checked by parsing at all,
// since a SyntaxError would fail the test.
TEST(Script, TheLongestTimeIsAccepted) {
  auto cmds = script::parse("wait 1000000\nclock forward 1e6\n", "t.tcs");
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].seconds, script::kMaxSeconds);
}

}  // namespace
