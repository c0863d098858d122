/*
 * Waits for delay after begin, slides mover along x to targetX, and loads nextScene when the tween
 * completes.
 */
#include "app/engine_demo.h"

#include "platform/tween.h"

namespace tc {

void EngineDemo::begin() { Invoke("slide", delay); }

void EngineDemo::slide() {
  tween::localMoveX(mover.get(), targetX, duration).onComplete([this] { engine().loadScene(nextScene); });
}

void EngineDemo::bind(ClassBuilder<EngineDemo>& c) {
  c.field("mover", &EngineDemo::mover)
      .field("delay", &EngineDemo::delay)
      .field("targetX", &EngineDemo::targetX)
      .field("duration", &EngineDemo::duration)
      .field("nextScene", &EngineDemo::nextScene);
  // begin schedules slide by its text name, so a rename must change both places.
  c.method("begin", &EngineDemo::begin).method("slide", &EngineDemo::slide);
}

}  // namespace tc
