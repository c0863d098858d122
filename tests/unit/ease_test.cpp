/*
 * Tests the easing curves through evaluateEase and the name lookup easeFromName. One parameterized
 * suite runs over kAllEases and asserts exact end values and clamping outside 0 to 1; another
 * compares chosen curves with known values at single points. Plain tests cover the overshoot of
 * the back curves and the rule that a failed lookup leaves its output alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ease.h"

namespace {

using tc::Ease;
using tc::evaluateEase;

// A curve missing from this list gets no end-point or clamping check, so extend it together with
// the enum.
constexpr Ease kAllEases[] = {Ease::Linear,     Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
                              Ease::OutQuad,    Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
                              Ease::InQuart,    Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
                              Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
                              Ease::OutCirc,    Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
                              Ease::InElastic,  Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
                              Ease::InOutBounce};

class EveryEase : public ::testing::TestWithParam<Ease> {};

// Tweens land exactly on their end values only if every curve is exact at both ends.
TEST_P(EveryEase, IsExactAtBothEnds) {
  EXPECT_EQ(evaluateEase(GetParam(), 0.0f), 0.0f);
  EXPECT_EQ(evaluateEase(GetParam(), 1.0f), 1.0f);
}

TEST_P(EveryEase, ClampsOutsideTheUnitRange) {
  EXPECT_EQ(evaluateEase(GetParam(), -0.5f), 0.0f);
  EXPECT_EQ(evaluateEase(GetParam(), 1.5f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ease, EveryEase, ::testing::ValuesIn(kAllEases));

struct Point {
  Ease ease;
  float t;
  float expected;
};
// GoogleTest finds this by argument-dependent lookup, so a failing case prints its curve number
// and t instead of raw bytes.
void PrintTo(const Point& c, std::ostream* os) { *os << "ease " << static_cast<int>(c.ease) << " at " << c.t; }

class EasePoint : public ::testing::TestWithParam<Point> {};

TEST_P(EasePoint, MatchesKnownValue) {
  const Point& p = GetParam();
  // The tolerance is needed for rounded entries such as 0.70711, which stands for sin(pi/4).
  EXPECT_NEAR(evaluateEase(p.ease, p.t), p.expected, 1e-4f);
}

// InOutQuad joins two halves: 2 * 0.25^2 = 0.125 at 0.25, and 1 - 2 * 0.25^2 = 0.875 at 0.75.
// OutExpo at 0.5 is 1 - 2^-5 = 0.96875.
INSTANTIATE_TEST_SUITE_P(Ease, EasePoint,
                         ::testing::Values(Point{Ease::Linear, 0.3f, 0.3f}, Point{Ease::OutQuad, 0.5f, 0.75f},
                                           Point{Ease::InQuad, 0.5f, 0.25f}, Point{Ease::InOutQuad, 0.25f, 0.125f},
                                           Point{Ease::InOutQuad, 0.75f, 0.875f}, Point{Ease::InCubic, 0.5f, 0.125f},
                                           Point{Ease::OutCubic, 0.5f, 0.875f}, Point{Ease::InOutSine, 0.5f, 0.5f},
                                           Point{Ease::OutSine, 0.5f, 0.70711f},
                                           Point{Ease::OutBounce, 0.5f / 2.75f, 0.25f},
                                           Point{Ease::OutBounce, 1 / 2.75f, 1}, Point{Ease::OutExpo, 0.5f, 0.96875f}));

// The back curves are used for the "pop" of stickers: they must dip below 0
// (In) or swing past 1 (Out) before settling.
TEST(EaseBack, OvershootsOnTheExpectedSide) {
  EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(evaluateEase(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_LT(evaluateEase(Ease::InOutBack, 0.1f), 0.0f);
  EXPECT_GT(evaluateEase(Ease::InOutBack, 0.9f), 1.0f);
}

TEST(EaseNames, ParseKnownNamesAndRejectOthers) {
  Ease e = Ease::Linear;
  ASSERT_TRUE(tc::easeFromName("OutQuad", e));
  EXPECT_EQ(e, Ease::OutQuad);
  ASSERT_TRUE(tc::easeFromName("InOutBounce", e));
  EXPECT_EQ(e, Ease::InOutBounce);
  // Differs from the last parsed value and from the first enumerator used above, so a failing
  // lookup that wrote either would be noticed.
  e = Ease::InSine;
  EXPECT_FALSE(tc::easeFromName("outquad", e));
  EXPECT_FALSE(tc::easeFromName("", e));
  EXPECT_EQ(e, Ease::InSine);  // untouched on failure
}

}  // namespace
