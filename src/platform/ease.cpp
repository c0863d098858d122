/*
 * Maps progress t from 0 to 1 onto an easing curve chosen by enum value, and finds that value from
 * its name. The ends are pinned to exactly 0 and 1 before a curve is evaluated. Back and Elastic
 * curves may leave that range in between. InOut curves join two halves at t = 0.5, where both give
 * 0.5.
 */
#include "platform/ease.h"

#include <cmath>

#include "platform/math.h"

namespace tc {

namespace {
// Sets how far the Back curves overshoot: InBack stays below 0 until t = kBack / (kBack + 1),
// about 0.63.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at height 1. At t = 1/2.75 the first gives 7.5625 / 2.75² = 1, and the
// second gives 0.25 + 0.75 = 1.
float outBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// easeFromName() casts the index to Ease, so the order here must match the enumerators; add or
// move both together.
const char* kNames[] = {"Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
                        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
                        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
                        "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
                        "InBounce",  "OutBounce",  "InOutBounce"};
}  // namespace

float evaluateEase(Ease e, float t) {
  // Needed because some formulas miss the ends: InExpo at 0 would give 2^-10, about 0.001. The
  // Circ curves would also take roots of negative numbers outside the range.
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      // The halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1;
      return u * u * u + 1;
    }
    case Ease::InOutCubic:
      return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1;
      return 1 + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = t - 1;
      return 1 + 16 * u * u * u * u * u;
    }
    case Ease::InExpo:
      return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: {
      float u = t - 1;
      return std::sqrt(1 - u * u);
    }
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InBack:
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      // u runs from 0 to 2, one unit per half. At u = 1 the second branch gives 0.5 * (-(s + 1) +
      // s + 2) = 0.5, so the halves join.
      float s = kBack * 1.525f, u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InElastic:
      // The phase shift 0.075 is a quarter of the period 0.3, so at t = 1 the sine is -1 and the
      // result reaches 1.
      return -std::pow(2.0f, 10 * (t - 1)) * std::sin((t - 1.075f) * (2 * kPi) / 0.3f);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
    case Ease::InOutElastic: {
      float u = t * 2 - 1;
      // Again a quarter period, 0.1125 of 0.45: at u = 0 both halves give 0.5.
      if (u < 0) return -0.5f * std::pow(2.0f, 10 * u) * std::sin((u - 0.1125f) * (2 * kPi) / 0.45f);
      return std::pow(2.0f, -10 * u) * std::sin((u - 0.1125f) * (2 * kPi) / 0.45f) * 0.5f + 1;
    }
    case Ease::InBounce:
      // OutBounce turned around in both time and value, so the small bounces come first.
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) * 0.5f : outBounce(2 * t - 1) * 0.5f + 0.5f;
  }
  // Reached only by a value that matches no case, which then eases linearly.
  return t;
}

// The match is exact, including case; out is left alone when the name is unknown.
bool easeFromName(const std::string& name, Ease& out) {
  for (int i = 0; i < static_cast<int>(sizeof(kNames) / sizeof(kNames[0])); ++i)
    if (name == kNames[i]) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

}  // namespace tc
