#pragma once
// A tween set up in scene data and played when its object starts, such as a
// bobbing hint or a pulsing button:
//   "TweenAnimation": { "kind": "scale", "to": [1.1, 1.1], "duration": 0.6,
//                       "loops": -1, "loopType": "Yoyo", "ease": "InOutSine" }
#include <string>

#include "platform/behaviour.h"
#include "platform/tween.h"

namespace tc {

class TweenAnimation : public Behaviour {
 public:
  enum class Kind { Move, LocalMove, LocalMoveX, LocalMoveY, Rotate, LocalRotate, Scale, Color, Fade, Fill };
  Kind kind = Kind::LocalMove;
  Vec3 to;
  float toValue = 0;  // fade, fill
  Color toColor;
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool relative = false;
  bool autoPlay = true;
  bool unscaled = false;

  void start() override;
  void onDestroy() override;
  void DOPlay();
  void DOPause();
  void DORestart();
  void DOKill();
  Tween& tween() { return tween_; }
  static void bind(ClassBuilder<TweenAnimation>& c);

 private:
  void create();
  Tween tween_;
};

}  // namespace tc
