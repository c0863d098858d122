#pragma once
// The single pointer (mouse or first finger). Pointer events are queued by the
// window or the headless runner and dispatched once per frame:
// - to the topmost enabled box trigger under the pointer: press, hold (every
//   frame while pressed) and release, for the behaviours of that object while
//   they are active and enabled;
// - through the UI event system to the topmost UI image or text under the
//   pointer: pointer-down, pointer-up, click, begin-drag, drag, end-drag, each
//   sent to the nearest object (the hit one or an ancestor) that answers it.
// A UI element drawn above a box trigger hides the box from the press.
#include <deque>
#include <vector>

#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class Engine;
class SceneObject;
class BoxTrigger;
class Component;

struct UiPointerEvent {
  Vec2 position;  // screen pixels, y up
  Vec2 delta;     // movement since the previous event, screen pixels
  Vec2 pressPosition;
};

class Input {
 public:
  explicit Input(Engine& e) : engine_(e) {}
  // Screen pixels from the bottom-left corner, y up.
  void pointerDown(Vec2 screenPos);
  void pointerMove(Vec2 screenPos);
  void pointerUp(Vec2 screenPos);
  Vec2 position() const { return position_; }
  bool pressed() const { return pressed_; }
  void dispatch();
  void reset();
  float dragThreshold = 10;  // pixels before a press becomes a drag

  struct Hit {
    SceneObject* ui = nullptr;  // topmost UI graphic's object
    BoxTrigger* box = nullptr;  // topmost box trigger, unless a UI graphic above hides it
  };
  Hit hitTest(Vec2 screenPos) const;

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    Vec2 pos;
  };
  void handle(const Event& e);
  void sendUi(SceneObject* target, unsigned mask, const UiPointerEvent& ev);
  void sendBox(int what);
  static SceneObject* answering(SceneObject* from, unsigned mask);

  Engine& engine_;
  std::deque<Event> queue_;
  Vec2 position_;
  Vec2 pressPos_;
  Vec2 lastPos_;
  bool pressed_ = false;     // as the game sees it (after dispatch)
  bool downQueued_ = false;  // as the feeder sees it
  bool dragging_ = false;
  Ref<SceneObject> boxObject_;
  Ref<SceneObject> pressTarget_, clickTarget_, dragTarget_;
};

}  // namespace tc
