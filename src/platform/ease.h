#pragma once
// Easing curves (Robert Penner's equations), evaluated on t in [0, 1].
#include <string>

namespace tc {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce
};

float evaluateEase(Ease e, float t);
// "OutQuad", "Linear", ...; false when the name is unknown.
bool easeFromName(const std::string& name, Ease& out);

}  // namespace tc
