#include "interaction/hand_watch.h"

#include <cmath>
#include <sstream>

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
std::string canvasText(Vec2 screenPoint) {
  const Screen& s = screen();
  float k = s.canvasScale();
  std::ostringstream out;
  out << "canvas (" << std::lround((screenPoint.x - s.width * 0.5f) / k) << ", "
      << std::lround((screenPoint.y - s.height * 0.5f) / k) << ")";
  return out.str();
}

bool onScreen(Vec2 p) {
  const Screen& s = screen();
  constexpr float kSlack = 1;  // pixels
  return p.x >= -kSlack && p.y >= -kSlack && p.x <= s.width + kSlack && p.y <= s.height + kSlack;
}

// The object a press at a UI graphic reaches, as the event system finds it.
SceneObject* answering(SceneObject* o) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && (c->uiEvents() & (kUiClick | kUiBeginDrag | kUiPointerDown))) return o;
  return nullptr;
}

}  // namespace

void HandWatch::scan() {
  hands_.clear();
  for (SceneObject* o : engine_.allObjects(true)) {
    Image* img = o->get<Image>();
    if (!img || !img->sprite || img->sprite->name != "ui/hand") continue;
    Hand h;
    h.object = o;
    h.bob = o->get<TweenAnimation>();
    hands_.push_back(h);
  }
}

Vec2 HandWatch::tipWorld(SceneObject& o) const {
  return o.worldMatrix().apply({kHandTipX * o.size().x, kHandTipY * o.size().y});
}

bool HandWatch::pressable(Vec2 p) const {
  // A press goes to the box under it and to the UI control under it alike.
  Input::Hit hit = engine_.input().hitTest(p);
  if (hit.box)
    for (auto& c : hit.box->object().components())
      if (c->isActiveAndEnabled() && c->carriedByTap()) return true;
  SceneObject* control = answering(hit.ui);
  if (!control) return false;
  if (Button* b = control->get<Button>(); b && b->isActiveAndEnabled()) return b->isInteractable();
  return true;
}

bool HandWatch::dropTarget(Vec2 world, Vec2 p) const {
  for (BoxTrigger* b : engine_.physics().boxesAt(world))
    if (auto* r = b->object().get<DropReceiver>(); r && r->isActiveAndEnabled() && b->enabled()) return true;
  for (PuzzleDrag* piece : engine_.findObjectsOfType<PuzzleDrag>()) {
    SceneObject* outline = piece->shadow.get();
    if (piece->drag || !outline || outline->worldMatrix().det() == 0) continue;
    Vec2 l = outline->worldMatrix().inverse().apply(world);
    if (std::abs(l.x) <= outline->size().x * 0.5f && std::abs(l.y) <= outline->size().y * 0.5f) return true;
  }
  // Or a tool rubbed from one end of the hand's bobbing to the other.
  Input::Hit hit = engine_.input().hitTest(p);
  for (SceneObject* o = hit.ui; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && (c->uiEvents() & kUiBeginDrag)) return true;
  return false;
}

void HandWatch::watch(Hand& h) {
  Camera* cam = engine_.mainCamera();
  SceneObject* o = h.object.get();
  TweenAnimation* bob = h.bob.get();
  // Judged at rest: a finger down may be carrying a piece under the hand.
  if (!cam || !o || engine_.input().pressed() || engine_.input().carrying()) return;
  // The two ends of its bobbing (or its pulse), read from the tween itself so
  // a hand aimed at run time is judged where it goes; the hand is put back.
  const Vec3 pos = o->localPosition(), scale = o->localScale();
  Vec3 from = pos, to = pos, small = scale, big = scale;
  bool read = false;
  if (bob && bob->tween().isActive())
    bob->tween().with([&](TweenData& d) {
      if (!d.started || !d.apply) return;
      d.apply(d, 0, 0);
      from = o->localPosition();
      small = o->localScale();
      d.apply(d, 1, 0);
      to = o->localPosition();
      big = o->localScale();
      read = true;
    });
  if (!read && bob) {
    // Not started yet: it starts where the hand stands.
    using K = TweenAnimation::Kind;
    Vec3 end = bob->relative ? pos + bob->to : bob->to;
    if (bob->kind == K::LocalMove) to = {end.x, end.y, pos.z};
    if (bob->kind == K::LocalMoveX) to.x = end.x;
    if (bob->kind == K::LocalMoveY) to.y = end.y;
    if (bob->kind == K::Scale) big = {bob->to.x, bob->to.y, scale.z};
  }
  if (small.x > big.x) big = small;
  const bool moves = Vec2{to.x - from.x, to.y - from.y}.length() > 1;
  auto toScreen = [&](Vec2 w) { return cam->worldToScreenPoint({w.x, w.y, 0}).xy(); };
  const Vec2 half = o->size() * 0.5f;
  std::string miss;
  Vec2 tips[2];
  int k = 0;
  for (Vec3 end : {from, to}) {
    o->setLocalPosition(end);
    o->setLocalScale(big);
    Affine m = o->worldMatrix();
    for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{-half.x, half.y}, Vec2{half.x, half.y}})
      if (miss.empty() && !onScreen(toScreen(m.apply(corner))))
        miss = "is not wholly on the screen (a corner at " + canvasText(toScreen(m.apply(corner))) + ")";
    o->setLocalScale(scale);
    tips[k++] = tipWorld(*o);
  }
  o->setLocalPosition(pos);
  if (!miss.empty()) {
    h.fault = miss;
    return;
  }
  Vec2 start = toScreen(tips[0]), end = toScreen(tips[1]);
  if (!h.pointed) {
    if (pressable(start))
      h.pointed = true;
    else
      h.fault = "points at nothing a press there reaches: its tip at " + canvasText(start);
  }
  if (moves && !h.reached) {
    if (dropTarget(tips[1], end))
      h.reached = true;
    else if (h.pointed)
      h.fault = "moves to where nothing takes a piece: its tip at " + canvasText(end);
  }
  h.moves = moves;
}

std::string HandWatch::judge(Hand& h) {
  h.shown = false;
  if (h.pointed && (h.reached || !h.moves)) return "";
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
      h.pointed = h.reached = h.moves = false;
      h.fault = "never pointed at anything";
      h.shownAt = engine_.time().time;
    }
    if (on && !(h.pointed && (h.reached || !h.moves))) watch(h);
    if (h.shown && (!on || last)) {
      std::string f = judge(h);
      if (!f.empty()) faults += (faults.empty() ? "" : "; ") + f;
    }
  }
  return faults;
}

}  // namespace tc::kit
