#pragma once
// What the draggable pieces need from a kitchen manager, as small interfaces
// the managers implement: the pieces must not depend on a particular kitchen.
#include <vector>

#include "platform/entity.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace tc {

struct Sprite;

// A manager that shows a character whose face changes while a piece is held.
class CharacterFaces {
 public:
  virtual ~CharacterFaces() = default;
  Ref<Image> characterFace;
  std::vector<const Sprite*> characterface_images;
  void showFace(int k);
};

// A manager with a bowl of batter that a spoon scoops from: child 1 of its bowl
// is the batter (the cake's baking table).
class SpoonBowl {
 public:
  virtual ~SpoonBowl() = default;
  virtual SceneObject* spoonBowl() = 0;
};

// The ice-cream manager's till: told each time a money piece snaps into place.
class CashMachine {
 public:
  virtual ~CashMachine() = default;
  virtual void CashMachineWOrkDone() = 0;
};

// The first live component of the scene that implements the interface.
template <class I>
I* findImplementation(bool includeInactive = false);

}  // namespace tc

#include "platform/engine.h"

template <class I>
I* tc::findImplementation(bool includeInactive) {
  for (Component* c : engine().findObjectsOfType<Component>(includeInactive))
    if (auto* i = dynamic_cast<I*>(c)) return i;
  return nullptr;
}
