#pragma once
// What the step on screen asks of a child's finger, as the headless runner's
// follow-hand sees it. The game implements it (the kit reads the tutorial
// hands it shows and the few presses a step declares where it shows none);
// the runner asks it between frames and does what it says through the real
// input path, as a finger would.
#include <functional>
#include <optional>
#include <string>

#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class SceneObject;

struct HandAsk {
  enum class Kind {
    Tap,   // a press and a release at `at`
    Drag,  // a press at `at`, a move to `to`, a release there
    Rub,   // a press at `at`, rubbing (between `at` and `to` when they differ) until `rubDone`
  };
  Kind kind = Kind::Tap;
  Vec2 at;  // screen pixels, y up from the bottom-left
  Vec2 to;
  Ref<SceneObject> object;  // what the press is for
  std::function<bool()> rubDone;  // a rub: true once it has done its work (its bar is full)
  std::string step;         // what asks: `the hand "Canvas/table1/itemHand"`, `the next button "n3"`
  std::string text;         // what it asks: `drag "egg" to " Mainbowl"`
};

class HandProbe {
 public:
  virtual ~HandProbe() = default;
  // What the step now on screen asks, if anything: nothing while the game
  // plays on by itself (a slide, a curtain, a bar filling).
  virtual std::optional<HandAsk> handAsks() const = 0;
  // What a finger could press on the screen now, for a message: quoted names.
  virtual std::string pressablesOnScreen() const = 0;
};

}  // namespace tc
