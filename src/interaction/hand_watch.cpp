/*
 * Checks, frame by frame, that the tutorial hands on show point where a press or a drop would
 * work. step lists the hands again after a scene load, opens a new record when one appears, and
 * has watch measure it until it has passed. When the hand hides, or on the last call, judge turns
 * an unmet record into text. The records in hands_ carry the result between frames, so step has to
 * run after each of them.
 */
#include "interaction/hand_watch.h"

#include <cmath>
#include <sstream>

#include "interaction/hand_guide.h"
#include "interaction/kit.h"
#include "interaction/pointer_controls.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"

namespace tc::kit {

namespace {
bool onScreen(Vec2 p) {
  const Screen& s = screen();
  constexpr float kSlack = 1;  // pixels
  return p.x >= -kSlack && p.y >= -kSlack && p.x <= s.width + kSlack && p.y <= s.height + kSlack;
}

}  // namespace

void HandWatch::scan() {
  hands_.clear();
  for (SceneObject* o : engine_.allObjects(true)) {
    if (!isHand(*o)) continue;
    Hand h;
    h.object = o;
    hands_.push_back(h);
  }
}

bool HandWatch::pressable(Vec2 p) const { return reachedAt(engine_, p).any() != nullptr; }

bool HandWatch::dropTarget(Vec2 world, Vec2 p) const { return dropTargetAt(engine_, world, p) != nullptr; }

void HandWatch::watch(Hand& h) {
  Camera* cam = engine_.mainCamera();
  SceneObject* o = h.object.get();
  // Judged at rest: no finger down (it may be carrying a piece under the hand)
  // and nothing over the game (the parental gate a tap on an ad asked) hiding it.
  if (!cam || !o || engine_.input().pressed() || engine_.input().carrying() || gameCovered(engine_)) return;
  // Set only past the test for rest, so judge says nothing about a hand never seen at rest.
  h.watched = true;
  // The two ends of its bobbing (or its pulse), read from the tween itself so
  // a hand aimed at run time is judged where it goes.
  const Vec3 pos = o->localPosition(), scale = o->localScale();
  const HandReach reach = handReach(*o);
  const bool moves = reach.moves;
  auto toScreen = [&](Vec2 w) { return cam->worldToScreenPoint({w.x, w.y, 0}).xy(); };
  const Vec2 half = o->size() * 0.5f;
  std::string miss;
  const Vec2 tips[2] = {reach.fromTip, reach.toTip};
  // The hand is really put at each end at its largest, so its world matrix takes in its parents;
  // its position and scale are put back before any return.
  for (Vec3 end : {reach.fromPos, reach.toPos}) {
    o->setLocalPosition(end);
    o->setLocalScale(reach.bigScale);
    Affine m = o->worldMatrix();
    for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y}})
      if (miss.empty() && !onScreen(toScreen(m.apply(corner))))
        miss = "is not wholly on the screen (a corner at canvas " + canvasText(toScreen(m.apply(corner))) + ")";
    o->setLocalScale(scale);
  }
  o->setLocalPosition(pos);
  if (!miss.empty()) {
    h.fault = miss;
    return;
  }
  Vec2 start = toScreen(tips[0]), end = toScreen(tips[1]);
  // pointed and reached stay set for the rest of the showing: one good frame is enough.
  if (!h.pointed) {
    if (pressable(start))
      h.pointed = true;
    else
      h.fault = "points at nothing a press there reaches: its tip at canvas " + canvasText(start);
  }
  // A miss at the far end is written only once the tip has pointed, so it cannot replace the
  // earlier reason.
  if (moves && !h.reached) {
    if (dropTarget(tips[1], end))
      h.reached = true;
    else if (h.pointed)
      h.fault = "moves to where nothing takes a piece: its tip at canvas " + canvasText(end);
  }
  // pointed is set only in a call that gets this far, so step and judge never read it true with
  // moves still unknown.
  h.moves = moves;
}

std::string HandWatch::judge(Hand& h) {
  h.shown = false;
  if (!h.watched || (h.pointed && (h.reached || !h.moves))) return "";
  std::ostringstream out;
  SceneObject* o = h.object.get();
  out << "the hand \"" << (o ? o->path() : std::string("(gone)")) << "\" shown at " << std::round(h.shownAt * 100) / 100
      << " s " << h.fault;
  return out.str();
}

std::string HandWatch::step(bool last) {
  if (engine_.sceneLoads() != sceneLoads_) {
    sceneLoads_ = engine_.sceneLoads();
    scan();
  }
  std::string faults;
  for (Hand& h : hands_) {
    SceneObject* o = h.object.get();
    bool on = o && o->activeInHierarchy();
    if (on && !h.shown) {
      h.shown = true;
      h.pointed = h.reached = h.moves = h.watched = false;
      h.fault = "never pointed at anything";
      h.shownAt = engine_.time().time;
    }
    // Measured before it is judged, so the last frame of a script still counts.
    if (on && !(h.pointed && (h.reached || !h.moves))) watch(h);
    if (h.shown && (!on || last)) {
      std::string f = judge(h);
      if (!f.empty()) faults += (faults.empty() ? "" : "; ") + f;
    }
  }
  return faults;
}

}  // namespace tc::kit
