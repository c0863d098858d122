#pragma once
// Watches the tutorial hands while a script plays the game (the headless
// runner checks it after every step). A hand is a picture of "ui/hand"; it
// points with its finger tip. Each time a hand shows, at some frame while it
// shows it must point at what to do:
// - its tip, where its bobbing starts, on something a press there reaches (a
//   piece, an interactable button, a tool to turn), through the engine's own
//   pointer hit-test;
// - for a hand that moves, its tip at the other end on where the piece goes
//   (an armed drop receiver, a money piece's outline) or again on something to
//   press (a tool rubbed from one end to the other);
// - the whole hand on the screen, at both ends (and at its largest, for one
//   that pulses).
// A hand hidden (or still showing when the script ends) that never did is a
// fault, named with where its tip was. It is judged at rest only (no finger
// down, no carry playing, nothing over the game such as the parental gate or
// a full-screen ad): a hand that came and went while a finger was down the
// whole time (a piece brought as its hand showed) is not judged.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/entity.h"
#include "platform/math.h"

namespace tc {

class Engine;
class SceneObject;

namespace kit {

class HandWatch {
 public:
  explicit HandWatch(Engine& engine) : engine_(engine) {}
  // After each frame; the faults found since the last call ("" for none). With
  // last, the hands still showing are judged too.
  std::string step(bool last = false);

 private:
  struct Hand {
    Ref<SceneObject> object;
    bool shown = false;
    bool pointed = false;  // its tip was on what to press, in sight
    bool reached = false;  // a hand that moves: its tip at the far end on where it goes
    bool moves = false;
    bool watched = false;  // seen at rest at least once
    double shownAt = 0;
    std::string fault;  // the last miss seen while it showed
  };
  void scan();
  void watch(Hand& h);
  bool pressable(Vec2 screen) const;
  bool dropTarget(Vec2 world, Vec2 screen) const;
  std::string judge(Hand& h);

  Engine& engine_;
  uint64_t sceneLoads_ = ~uint64_t{0};
  std::vector<Hand> hands_;
};

}  // namespace kit
}  // namespace tc
