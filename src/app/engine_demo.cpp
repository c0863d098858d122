/*
 * Chains a delayed call, a tween and a scene load, each starting the next.
 */
#include "app/engine_demo.h"

#include "platform/tween.h"

namespace tc {

void EngineDemo::begin() { Invoke(&EngineDemo::slide, delay); }

void EngineDemo::slide() {
  tween::localMoveX(mover.get(), targetX, duration).onComplete([this] { engine().loadScene(nextScene); });
}

}  // namespace tc
