#include "platform/input.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/hit_area.h"
#include "platform/physics.h"
#include "platform/ui.h"

namespace tc {

void Input::pointerDown(Vec2 p) {
  if (downQueued_) return;  // one pointer: a second press is ignored
  downQueued_ = true;
  queue_.push_back({Kind::Down, p});
}

void Input::pointerMove(Vec2 p) { queue_.push_back({Kind::Move, p}); }

void Input::pointerUp(Vec2 p) {
  if (!downQueued_) return;
  downQueued_ = false;
  queue_.push_back({Kind::Up, p});
}

void Input::reset() {
  // A scene change ends any press and any carry: nothing of the old scene is told.
  planned_.clear();
  planDone_ = nullptr;
  pressTaken_ = false;
  picked_ = nullptr;
  pressed_ = false;
  dragging_ = false;
  holdRubbing_ = false;
  boxObject_ = nullptr;
  pressTarget_ = clickTarget_ = dragTarget_ = nullptr;
}

Input::Hit Input::hitTest(Vec2 screenPos, bool nearest) const {
  Camera* cam = engine_.mainCamera();
  if (!cam) return {};
  return HitTester(engine_).at(cam->screenToWorldPoint({screenPos.x, screenPos.y, 0}).xy(), nearest);
}

SceneObject* Input::answering(SceneObject* from, unsigned mask) {
  for (SceneObject* o = from; o; o = o->parent())
    for (auto& c : o->components())
      if ((c->uiEvents() & mask) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

// mask must be one single event bit here: the switch compares it whole, so a combination, which
// answering accepts, would call nothing.
void Input::sendUi(SceneObject* target, unsigned mask, const UiPointerEvent& ev) {
  if (!target || !target->activeInHierarchy()) return;
  std::vector<Component*> comps;
  for (auto& c : target->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    if (!(c->uiEvents() & mask) || !c->isActiveAndEnabled()) continue;
    switch (mask) {
      case kUiPointerDown:
        engine_.guarded(*c, "onPointerDown", [&] { c->onUiPointerDown(ev); });
        break;
      case kUiPointerUp:
        engine_.guarded(*c, "onPointerUp", [&] { c->onUiPointerUp(ev); });
        break;
      case kUiClick:
        engine_.guarded(*c, "onPointerClick", [&] { c->onUiClick(ev); });
        break;
      case kUiBeginDrag:
        engine_.guarded(*c, "onBeginDrag", [&] { c->onUiBeginDrag(ev); });
        break;
      case kUiDrag:
        engine_.guarded(*c, "onDrag", [&] { c->onUiDrag(ev); });
        break;
      case kUiEndDrag:
        engine_.guarded(*c, "onEndDrag", [&] { c->onUiEndDrag(ev); });
        break;
    }
  }
}

void Input::sendBox(int what) {
  SceneObject* o = boxObject_.get();
  if (!o || !o->activeInHierarchy()) return;
  std::vector<Component*> comps;
  for (auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps) {
    // Hidden or disabled pieces hear nothing, not even the release of an earlier press.
    if (!c->isActiveAndEnabled()) continue;
    if (what == 0) engine_.guarded(*c, "onPointerDown", [&] { c->onPointerDown(); });
    if (what == 1) engine_.guarded(*c, "onPointerDrag", [&] { c->onPointerDrag(); });
    if (what == 2) engine_.guarded(*c, "onPointerUp", [&] { c->onPointerUp(); });
  }
}

namespace {
bool carriable(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->carriedByTap()) return true;
  return false;
}
bool rubbable(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->rubbedByTap()) return true;
  return false;
}
float referenceHeightPx() { return kReferenceHeight * screen().canvasScale(); }
}  // namespace

SceneObject* Input::picked() const { return picked_.get(); }

bool Input::startCarry(Vec2 p) {
  SceneObject* piece = picked_.get();
  picked_ = nullptr;
  BoxTrigger* box = piece && piece->activeInHierarchy() ? piece->get<BoxTrigger>() : nullptr;
  Camera* cam = engine_.mainCamera();
  if (!box || !box->enabled() || !carriable(*piece) || !cam) return false;
  // Another piece (or the same one again), a button or a tool: a press of its
  // own. A piece only by its own picture: a tap on a receiver beside another
  // piece carries the picked one there.
  Hit own = hitTest(p, false);
  if (own.box && carriable(own.box->object())) return false;
  if (answering(hitTest(p).ui, kUiClick | kUiPointerDown | kUiBeginDrag | kUiDrag | kUiEndDrag)) return false;
  planDrag(cam->worldToScreenPoint(piece->position()).xy(), p);
  return true;
}

void Input::planDrag(Vec2 from, Vec2 to) {
  float seconds = (to - from).length() / (kCarrySpeed * referenceHeightPx());
  // One move per frame at 60 frames a second. With a reference height of 540 pixels the pace is
  // 864 pixels a second, so 432 pixels take 0.5 s and 30 moves. The minimum of 6 spreads short
  // carries over several frames and keeps n from being 0 in the division below.
  int n = std::max(6, static_cast<int>(seconds * 60));
  planned_.push_back({{Kind::Down, from}});
  for (int i = 1; i <= n; ++i) planned_.push_back({{Kind::Move, from + (to - from) * (static_cast<float>(i) / n)}});
  planned_.push_back({{Kind::Up, to}});
}

Vec2 Input::rubPoint(Vec2 at, float seconds) {
  // Starting at the pressed point, as a hand rubs.
  float r = kRubRadius * referenceHeightPx();
  float a = seconds * 2 * 2 * kPi;
  return at + Vec2{std::cos(a) * r - r, std::sin(a) * r};
}

void Input::planTap(Vec2 at) {
  planned_.push_back({{Kind::Down, at}});
  planned_.push_back({{Kind::Up, at}});
}

void Input::planRub(Vec2 at, Vec2 to, float seconds, std::function<bool()> done) {
  // Circles on the spot, swept from one end to the other and back every two seconds.
  int n = std::max(1, static_cast<int>(seconds * 60));
  planned_.push_back({{Kind::Down, at}});
  for (int i = 1; i <= n; ++i) {
    float t = static_cast<float>(i) / 60, sweep = 0.5f - 0.5f * std::cos(t * kPi);
    planned_.push_back({{Kind::Move, rubPoint(at, t) + (to - at) * sweep}});
  }
  planned_.push_back({{Kind::Up, planned_.back().front().pos}});
  planDone_ = std::move(done);
}

// A finger resting on a tool that is rubbed rubs it while it stays: after a
// short rest (a tap rubs on its own), the tool circles under it until released.
void Input::holdRub() {
  if (!pressed_ || !pressRubbable_ || !planned_.empty() || !tapsCarry()) return;
  double now = engine_.time().unscaledTime;
  if (!holdRubbing_) {
    if (dragging_ || now - pressTime_ < kHoldToRub) return;
    holdRubbing_ = true;
  }
  handle({Kind::Move, rubPoint(pressPos_, static_cast<float>(now - pressTime_ - kHoldToRub))});
}

void Input::handle(const Event& e) {
  Vec2 prev = lastPos_;
  position_ = e.pos;
  lastPos_ = e.pos;
  if (!playingPlan_) {
    // The player's own finger: a press one-tap play takes is not the game's, to its release.
    if (e.kind == Kind::Down) {
      pressTaken_ = takePress && takePress(e.pos);
      if (pressTaken_) return;
    } else if (pressTaken_) {
      if (e.kind == Kind::Up) pressTaken_ = false;
      return;
    }
  }
  switch (e.kind) {
    case Kind::Down: {
      if (picked_ && tapsCarry() && startCarry(e.pos)) break;
      picked_ = nullptr;
      pressed_ = true;
      dragging_ = false;
      pressPos_ = e.pos;
      pressTime_ = engine_.time().unscaledTime;
      holdRubbing_ = false;
      Hit h = hitTest(e.pos);
      boxObject_ = h.box ? &h.box->object() : nullptr;
      pressTarget_ = answering(h.ui, kUiPointerDown);
      clickTarget_ = answering(h.ui, kUiClick);
      dragTarget_ = answering(h.ui, kUiBeginDrag | kUiDrag | kUiEndDrag);
      pressCarriable_ = boxObject_ && carriable(*boxObject_) && !clickTarget_;
      pressRubbable_ = !boxObject_ && dragTarget_ && !clickTarget_ && rubbable(*dragTarget_);
      UiPointerEvent ev{e.pos, {0, 0}, pressPos_};
      if (h.box) sendBox(0);
      sendUi(pressTarget_.get(), kUiPointerDown, ev);
      break;
    }
    case Kind::Move: {
      if (!pressed_) break;
      UiPointerEvent ev{e.pos, e.pos - prev, pressPos_};
      if (dragTarget_ && !dragging_ && (e.pos - pressPos_).length() >= dragThreshold) {
        dragging_ = true;
        sendUi(dragTarget_.get(), kUiBeginDrag, ev);
      }
      if (dragging_) sendUi(dragTarget_.get(), kUiDrag, ev);
      break;
    }
    case Kind::Up: {
      if (!pressed_) break;
      pressed_ = false;
      UiPointerEvent ev{e.pos, e.pos - prev, pressPos_};
      bool tap = !dragging_ && (e.pos - pressPos_).length() < dragThreshold && planned_.empty();
      SceneObject* pressedPiece = pressCarriable_ ? boxObject_.get() : nullptr;
      sendBox(2);
      boxObject_ = nullptr;
      sendUi(pressTarget_.get(), kUiPointerUp, ev);
      Hit h = hitTest(e.pos);
      SceneObject* clickHere = answering(h.ui, kUiClick);
      // A drag taken by another object than the pressed one is no click of the
      // pressed one (a swipe over a card moves the carousel and chooses nothing).
      bool dragElsewhere = dragging_ && dragTarget_.get() != clickTarget_.get();
      if (clickTarget_ && clickHere == clickTarget_.get() && !dragElsewhere) sendUi(clickHere, kUiClick, ev);
      if (dragging_) sendUi(dragTarget_.get(), kUiEndDrag, ev);
      if (tap && tapsCarry()) {
        if (pressedPiece && pressedPiece->activeInHierarchy()) picked_ = pressedPiece;
        if (pressRubbable_ && dragTarget_ && dragTarget_->activeInHierarchy()) planRub(pressPos_, pressPos_, kRubTime);
      }
      dragging_ = false;
      holdRubbing_ = false;
      pressTarget_ = clickTarget_ = dragTarget_ = nullptr;
      break;
    }
  }
}

void Input::dispatch() {
  bool releasedThisFrame = false;
  if (!planned_.empty()) {
    // A carry or a rub plays; the player's own pointer waits for it.
    queue_.clear();
    if (planDone_ && planned_.size() > 1 && planDone_()) {
      // Done early: the rub lets go where it is.
      planned_.clear();
      planned_.push_back({{Kind::Up, lastPos_}});
    }
    std::vector<Event> now = std::move(planned_.front());
    planned_.pop_front();
    if (planned_.empty()) planDone_ = nullptr;
    playingPlan_ = true;
    for (const Event& e : now) {
      if (e.kind == Kind::Up) releasedThisFrame = true;
      handle(e);
    }
    playingPlan_ = false;
  }
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    if (holdRubbing_ && pressed_) {
      // The rub moves the tool; the finger is heard only when it lifts, where the rub has got to.
      if (e.kind == Kind::Move) continue;
      if (e.kind == Kind::Up) e.pos = lastPos_;
    }
    if (e.kind == Kind::Up) releasedThisFrame = true;
    handle(e);
    if (!planned_.empty()) queue_.clear();  // this press started a carry: the rest of it is not the game's
  }
  holdRub();
  if (pressed_ && !releasedThisFrame) sendBox(1);
}

}  // namespace tc
