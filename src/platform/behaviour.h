#pragma once
// Base of the game's behaviours: a component with shortcuts to what behaviours
// use most (delayed calls by name, timed routines, destruction, lookups).
#include <string>

#include "platform/engine.h"

namespace tc {

class Behaviour : public Component {
 public:
  // Calls the bound method after delay seconds of scaled time, by the name it
  // is bound under: Invoke(&CakeManager::capDone, 2.2f) (see MethodName).
  void Invoke(MethodName method, float delay) { engine().invoke(*this, boundName(method), delay); }
  void CancelInvoke(MethodName method) { engine().cancelInvoke(*this, boundName(method)); }
  void CancelInvoke() { engine().cancelInvoke(*this); }
  bool IsInvoking(MethodName method) const { return engine().isInvoking(*this, boundName(method)); }
  void StartCoroutine(Routine r) { engine().startRoutine(*this, std::move(r)); }
  void StopAllCoroutines() { engine().stopRoutines(*this); }
  SceneObject& gameObject() const { return object(); }

 private:
  // The member's name, once it is known to be this behaviour's: a member of
  // another class, or one whose class binds it but this type does not inherit
  // that bind, is a fault of the code, told where it is asked for.
  const std::string& boundName(MethodName method) const;
};

}  // namespace tc
