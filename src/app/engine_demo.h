#pragma once
// A small behaviour for the engine's own demo scene, which the script tests use
// to prove the whole path: a button click schedules a delayed call, which
// tweens an object, whose completion changes the scene.
#include <string>

#include "platform/behaviour.h"

namespace tc {

class EngineDemo : public Behaviour {
 public:
  Ref<SceneObject> mover;
  float delay = 0.5f;
  float targetX = 600;
  float duration = 1;
  std::string nextScene;

  void begin();  // bound to the demo's button
  void slide();  // the delayed call
  template <class C>
  static constexpr void bind(C& c) {
    c.field("mover", &EngineDemo::mover)
        .field("delay", &EngineDemo::delay)
        .field("targetX", &EngineDemo::targetX)
        .field("duration", &EngineDemo::duration)
        .field("nextScene", &EngineDemo::nextScene);
    c.method("begin", &EngineDemo::begin).method("slide", &EngineDemo::slide);
  }
};

}  // namespace tc
