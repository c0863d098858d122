#pragma once
// Base of the game's behaviours: a component with shortcuts to what behaviours
// use most (delayed calls by name, timed routines, destruction, lookups).
#include <string>

#include "platform/engine.h"

namespace tc {

class Behaviour : public Component {
 public:
  // Calls the registered method after delay seconds of scaled time.
  void Invoke(const std::string& method, float delay) { engine().invoke(*this, method, delay); }
  void CancelInvoke(const std::string& method = "") { engine().cancelInvoke(*this, method); }
  void StartCoroutine(Routine r) { engine().startRoutine(*this, std::move(r)); }
  void StopAllCoroutines() { engine().stopRoutines(*this); }
  SceneObject& gameObject() const { return object(); }
};

}  // namespace tc
