#pragma once
// The game held still behind something for grown-ups (the parental gate, the
// screen that asks for a grown-up): time stands still, the menus count as
// busy, and the loop and extra sounds are muted. resume puts back what pause
// found, so two of them can be nested.
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/entity.h"

namespace tc {

class GamePause {
 public:
  void pause();
  void resume();

 private:
  float savedTimeScale_ = 1;
  bool savedForUI_ = false;
  std::vector<std::pair<Ref<AudioSource>, float>> muted_;
};

}  // namespace tc
