// The script language's checks of pictures and sounds: a parse table.
#include <gtest/gtest.h>

#include "platform/headless/script.h"

namespace {

struct Line {
  const char* text;
  bool ok;
};

class ScriptCheckLineTest : public ::testing::TestWithParam<Line> {};

TEST_P(ScriptCheckLineTest, Parses) {
  if (GetParam().ok)
    EXPECT_NO_THROW(tc::script::parse(GetParam().text, "t.tcs")) << GetParam().text;
  else
    EXPECT_THROW(tc::script::parse(GetParam().text, "t.tcs"), tc::script::SyntaxError) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Script, ScriptCheckLineTest,
                         ::testing::Values(Line{"expect alpha \"baked\" == 1", true},
                                           Line{"wait-until alpha @M.cakes[2] > 0 within 0.3", true},
                                           Line{"expect fill \"bar\" < 0.5", true},
                                           Line{"expect alpha \"baked\" >= 1", false},
                                           Line{"expect alpha \"baked\"", false}, Line{"expect cheer 16 == 1", true},
                                           Line{"expect cheer 1.5 == 1", false}, Line{"expect cheer -1 == 0", false},
                                           Line{"expect cheer 3 > 1", false}));

TEST(ScriptCheck, ComparisonsAndTheCheerIndexAreKept) {
  auto cmds = tc::script::parse("expect fill \"bar\" < 0.5\nexpect alpha \"a\" > 0.25\nexpect cheer 16 == 2", "t.tcs");
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[0].pred->op, tc::script::Predicate::Op::Less);
  EXPECT_EQ(cmds[1].pred->kind, tc::script::Predicate::Kind::Alpha);
  EXPECT_EQ(cmds[1].pred->op, tc::script::Predicate::Op::Greater);
  EXPECT_DOUBLE_EQ(cmds[1].pred->number, 0.25);
  EXPECT_EQ(cmds[2].pred->kind, tc::script::Predicate::Kind::Cheer);
  EXPECT_EQ(cmds[2].pred->index, 16);
  EXPECT_DOUBLE_EQ(cmds[2].pred->number, 2);
}

}  // namespace
