#pragma once
// The single pointer (mouse or first finger). Pointer events are queued by the
// window or the headless runner and dispatched once per frame:
// - to the topmost enabled box trigger under the pointer: press, hold (every
//   frame while pressed) and release, for the behaviours of that object while
//   they are active and enabled;
// - through the UI event system to the topmost UI image or text under the
//   pointer: pointer-down, pointer-up, click, begin-drag, drag, end-drag, each
//   sent to the nearest object (the hit one or an ancestor) that answers it.
// A UI element drawn above a box trigger hides the box from the press. A press
// near a small pressable, on nothing else that answers, goes to the nearest
// one whose enlarged hit area holds it (platform/hit_area.h).
//
// Tap-to-carry, for fingers too small for a long drag: while tapToCarry says
// so, a tap (a press and release that did not become a drag) on a piece that
// follows the pointer (Component::carriedByTap) picks it; the next press
// elsewhere that is not on a UI control carries it there: a press at the
// piece, a straight move to the tap's point at a drag's pace, and a release,
// fed through this same queue, so the piece, its receivers and the triggers
// see exactly a drag. A tap on a UI tool that is rubbed (a whisk,
// Component::rubbedByTap) rubs it: a press, circles for a second, a release; a
// press held still on such a tool for kHoldToRub rubs it for as long as it is
// held. Pointer input from the player is ignored while a carry or a rub plays
// (a held rub listens only for the finger's release); a press on a UI control,
// or on another piece, forgets the picked piece.
#include <deque>
#include <functional>
#include <vector>

#include "platform/entity.h"
#include "platform/hit_area.h"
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
  // Read at each tap: whether taps carry pieces (unset: they do not).
  std::function<bool()> tapToCarry;
  static constexpr float kCarrySpeed = 1.6f;   // reference screen heights a second
  static constexpr float kRubTime = 1.0f;      // seconds of one tap's rub
  static constexpr float kRubRadius = 0.055f;  // of the screen height
  static constexpr float kHoldToRub = 0.25f;   // seconds a press rests on a rubbed tool before it rubs
  // The piece a tap has picked, waiting for the tap that says where it goes.
  SceneObject* picked() const;
  bool carrying() const { return !planned_.empty(); }

  // Read at each press of the player's own (none of a planned carry, rub or
  // tap): true when it takes the press, which and whose moves and release
  // then do not reach the game (one-tap play plans what the step asks instead).
  std::function<bool(Vec2 screenPos)> takePress;
  // Input played a frame at a time through this same queue, as a finger's
  // would be, while the player's own waits: a press and a release at a point;
  // a carry at a drag's pace; a rub (circles on the spot, swept between at
  // and to when they differ) for at most seconds, ended at the first frame
  // done() says so.
  void planTap(Vec2 at);
  void planDrag(Vec2 from, Vec2 to);
  void planRub(Vec2 at, Vec2 to, float seconds, std::function<bool()> done = {});

  // Where a press at this point lands (platform/hit_area.h).
  using Hit = PointerHit;
  Hit hitTest(Vec2 screenPos, bool nearest = true) const;

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    Vec2 pos;
  };
  void handle(const Event& e);
  // Tap-to-carry: true when the press at p starts a carry or a rub (it is then
  // not handled as a press of its own).
  bool startCarry(Vec2 p);
  // The point of a rub `seconds` after it began at `at`: two circles a second.
  static Vec2 rubPoint(Vec2 at, float seconds);
  void holdRub();
  bool tapsCarry() const { return tapToCarry && tapToCarry(); }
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
  Ref<SceneObject> picked_;                 // a piece picked by a tap
  bool pressCarriable_ = false;             // the press in progress began on a piece that can be carried
  bool pressRubbable_ = false;              // ... on a UI tool that is dragged
  double pressTime_ = 0;                    // unscaled time of the press in progress
  bool holdRubbing_ = false;                // the press in progress rubs its tool while held
  std::deque<std::vector<Event>> planned_;  // a carry or a rub, one frame's events per entry
  std::function<bool()> planDone_;          // a planned rub ends early when it says so
  bool playingPlan_ = false;                // the events handled now are planned ones
  bool pressTaken_ = false;                 // takePress took the player's press in progress
};

}  // namespace tc
