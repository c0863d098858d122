/*
 * Works out which press the game is waiting for and describes it as a HandAsk. The search runs
 * from the top layer down: open frame panels, visible hands, presses a step declared, then the
 * album, menu and carousel. A candidate counts only if a hit test at its screen point reaches
 * something suitable, so the answer follows what a real press would do. The same test filters the
 * list of everything pressable. Apart from the declared presses, nothing is remembered between
 * calls.
 */
#include "interaction/hand_guide.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "frame/game_manager.h"
#include "frame/main_menu.h"
#include "frame/parent_gate.h"
#include "frame/parents_corner.h"
#include "frame/parents_photos.h"
#include "frame/photo_album.h"
#include "frame/selection.h"
#include "frame/setting_popup.h"
#include "interaction/kit.h"
#include "interaction/pointer_controls.h"
#include "platform/ads/overlay.h"
#include "platform/assets.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"

namespace tc::kit {

namespace {

// The nearest object from o up that answers one of the UI events, as a press reaches it.
SceneObject* answering(SceneObject* o, unsigned mask) {
  for (; o; o = o->parent())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && (c->uiEvents() & mask)) return o;
  return nullptr;
}

bool carriable(const SceneObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && c->carriedByTap()) return true;
  return false;
}

bool related(const SceneObject& a, const SceneObject& b) {
  return &a == &b || a.isAncestorOf(&b) || b.isAncestorOf(&a);
}

// Edges are included. The (-1, -1) that toScreen gives without a camera fails here.
bool onScreen(Vec2 p) {
  const Screen& s = screen();
  return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

std::string quoted(const SceneObject* o) { return o ? "\"" + o->name + "\"" : std::string("nothing"); }

// Presses a step declared (kit::expectPress). Objects gone are dropped now
// and then, so long play stays flat.
std::vector<Ref<SceneObject>>& declared() {
  static std::vector<Ref<SceneObject>> d;
  return d;
}

}  // namespace

std::string canvasText(Vec2 screenPoint) {
  const Screen& s = screen();
  // Measured from the middle of the screen: at scale 2 on 3840 x 2160, the point (2400, 1080)
  // gives (240, 0).
  float k = s.canvasScale();
  std::ostringstream out;
  out << "(" << std::lround((screenPoint.x - s.width * 0.5f) / k) << ", "
      << std::lround((screenPoint.y - s.height * 0.5f) / k) << ")";
  return out.str();
}

bool isHand(const SceneObject& o) {
  // Known by its sprite, so an object merely named "hand" does not pass.
  const Image* img = o.get<Image>();
  return img && img->sprite && img->sprite->name == "ui/hand";
}

// Finds both ends of the hand's movement by placing the real object there and reading its matrix,
// then puts it back. Position and scale are saved first; a return added before the last lines must
// restore them too, or the hand would jump.
HandReach handReach(SceneObject& o) {
  TweenAnimation* bob = o.get<TweenAnimation>();
  const Vec3 pos = o.localPosition(), scale = o.localScale();
  Vec3 from = pos, to = pos, small = scale, big = scale;
  bool read = false;
  if (bob && bob->tween().isActive())
    bob->tween().with([&](TweenData& d) {
      if (!d.started || !d.apply) return;
      d.apply(d, 0, 0);
      from = o.localPosition();
      small = o.localScale();
      d.apply(d, 1, 0);
      to = o.localPosition();
      big = o.localScale();
      read = true;
    });
  if (!read && bob) {
    // Not started yet: it starts where the hand stands.
    using K = TweenAnimation::Kind;
    // A relative target is added to the standing place: from (100, 50) with to (0, -40) the end is
    // (100, 10).
    Vec3 end = bob->relative ? pos + bob->to : bob->to;
    if (bob->kind == K::LocalMove) to = {end.x, end.y, pos.z};
    if (bob->kind == K::LocalMoveX) to.x = end.x;
    if (bob->kind == K::LocalMoveY) to.y = end.y;
    if (bob->kind == K::Scale) big = {bob->to.x, bob->to.y, scale.z};
  }
  // A scale tween may run either way; the resting tip is taken at the narrower size.
  if (small.x > big.x) std::swap(small, big);
  HandReach r;
  r.fromPos = from;
  r.toPos = to;
  r.bigScale = big;
  // More than one local unit apart counts as travel, so a hand that only pulses does not move.
  r.moves = Vec2{to.x - from.x, to.y - from.y}.length() > 1;
  // Each end as the hand stands there: a pulse's tip where it rests (small).
  Vec2 tip{kHandTipX * o.size().x, kHandTipY * o.size().y};
  o.setLocalPosition(from);
  o.setLocalScale(small);
  r.fromTip = o.worldMatrix().apply(tip);
  o.setLocalPosition(to);
  o.setLocalScale(big);
  r.toTip = o.worldMatrix().apply(tip);
  o.setLocalPosition(pos);
  o.setLocalScale(scale);
  return r;
}

Reached reachedAt(Engine& engine, Vec2 p) {
  Reached r;
  // A press goes to the box under it and to the UI control under it alike.
  Input::Hit hit = engine.input().hitTest(p);
  if (hit.box && carriable(hit.box->object())) r.piece = &hit.box->object();
  SceneObject* control = answering(hit.ui, kUiClick | kUiBeginDrag | kUiPointerDown);
  if (control) {
    Button* b = control->get<Button>();
    if (b && b->isActiveAndEnabled()) {
      // A button that is not interactable fills nothing, whereas a disabled one falls through to
      // the tests below.
      if (b->isInteractable()) r.button = control;
    } else if (answering(control, kUiBeginDrag) == control) {
      r.tool = control;
    } else {
      r.other = control;
    }
  }
  return r;
}

// A receiver's box comes first, then a puzzle outline, then whatever takes a drag in the UI; null
// when all three miss.
SceneObject* dropTargetAt(Engine& engine, Vec2 world, Vec2 p) {
  for (BoxTrigger* b : engine.physics().boxesAt(world))
    if (auto* r = b->object().get<DropReceiver>(); r && r->isActiveAndEnabled() && b->enabled()) return &b->object();
  for (PuzzleDrag* piece : engine.findObjectsOfType<PuzzleDrag>()) {
    SceneObject* outline = piece->shadow.get();
    if (piece->drag || !outline || outline->worldMatrix().det() == 0) continue;
    // Tested in the outline's own space, so its rotation and scale count: in one of 200 x 100,
    // local (90, 60) misses because 60 exceeds 50.
    Vec2 l = outline->worldMatrix().inverse().apply(world);
    if (std::abs(l.x) <= outline->size().x * 0.5f && std::abs(l.y) <= outline->size().y * 0.5f) return outline;
  }
  // Or a tool rubbed from one end of the hand's bobbing to the other.
  Input::Hit hit = engine.input().hitTest(p);
  return answering(hit.ui, kUiBeginDrag);
}

void expectPress(SceneObject* o) {
  if (!o) return;
  auto& d = declared();
  // Order is kept, as kitchenAsks takes the first entry that can be pressed; from 64 entries on,
  // dead ones are cleared before each search.
  if (d.size() >= 64) std::erase_if(d, [](const Ref<SceneObject>& r) { return !r; });
  for (auto& r : d)
    if (r.get() == o) return;
  d.emplace_back(o);
}

// Climbs from o itself to the nearest object whose child "hand" shows the hand sprite.
SceneObject* choiceGridOf(SceneObject* o) {
  for (; o; o = o->parent())
    if (SceneObject* h = o->findChild("hand"); h && isHand(*h)) return o;
  return nullptr;
}

Vec2 HandGuide::toScreen(Vec2 world) const {
  Camera* cam = engine_.mainCamera();
  return cam ? cam->worldToScreenPoint({world.x, world.y, 0}).xy() : Vec2{-1, -1};
}

std::optional<HandAsk> HandGuide::pressOf(SceneObject& o, const std::string& step) const {
  if (!o.activeInHierarchy()) return std::nullopt;
  Vec2 at = toScreen(hitMiddle(o));
  if (!onScreen(at)) return std::nullopt;
  // The middle must really be reachable: if a panel covers it, the hit belongs to something
  // unrelated and no ask is made.
  SceneObject* got = reachedAt(engine_, at).any();
  if (!got || !related(*got, o)) return std::nullopt;
  HandAsk a;
  a.kind = HandAsk::Kind::Tap;
  a.at = at;
  a.object = &o;
  a.step = step;
  a.text = "tap " + quoted(&o);
  return a;
}

std::optional<HandAsk> HandGuide::handAsk(SceneObject& hand) const {
  HandReach reach = handReach(hand);
  Vec2 at = toScreen(reach.fromTip);
  if (!onScreen(at)) return std::nullopt;
  Reached r = reachedAt(engine_, at);
  HandAsk a;
  // Both ends start at the tip's first place, which stays right for a rub whose hand does not
  // move.
  a.at = a.to = at;
  a.step = "the hand \"" + hand.path() + "\"";
  // Tested before buttons, so a still hand over a piece gives no ask even with a button there.
  if (r.piece) {
    // A piece goes where the tip goes; a hand that does not move says nothing of where.
    if (!reach.moves) return std::nullopt;
    a.kind = HandAsk::Kind::Drag;
    a.object = r.piece;
    a.to = toScreen(reach.toTip);
    SceneObject* into = dropTargetAt(engine_, reach.toTip, a.to);
    a.text = "drag " + quoted(r.piece) + " to " + (into ? quoted(into) : "canvas " + canvasText(a.to));
    return a;
  }
  if (r.button || r.other) {
    a.kind = HandAsk::Kind::Tap;
    a.object = r.button ? r.button : r.other;
    a.text = "tap " + quoted(a.object.get());
    return a;
  }
  if (r.tool) {
    a.kind = HandAsk::Kind::Rub;
    a.object = r.tool;
    // Done once its hand has gone and no bar is filling (some hands go as the rub starts).
    Ref<SceneObject> shown(&hand);
    // Holds a Ref by value, because the hand may be destroyed before this is called; a destroyed
    // hand counts as gone.
    a.rubDone = [shown] { return (!shown || !shown->activeInHierarchy()) && !fillUnderway(); };
    if (reach.moves) a.to = toScreen(reach.toTip);
    a.text = "rub " + quoted(r.tool) + " until its bar is full";
    return a;
  }
  return std::nullopt;
}

bool HandGuide::framePanelOpen(Engine& engine) {
  if (auto* gate = engine.findObjectOfType<ParentGate>(); gate && gate->shown()) return true;
  if (auto* corner = engine.findObjectOfType<ParentsCorner>(); corner && corner->isOpen()) return true;
  auto* settings = engine.findObjectOfType<SettingPopup>();
  return settings && settings->SettingPanelPopup && settings->SettingPanelPopup->activeSelf();
}

bool gameCovered(Engine& engine) { return HandGuide::framePanelOpen(engine) || adOverlayCoversGame(); }

bool HandGuide::inKitchen() const {
  // The frame's own screens; everything else is a kitchen.
  const auto& scenes = engine_.sceneList();
  // Anything not listed counts as a kitchen, so a new screen of the frame has to be added here.
  // The empty test guards front(), which is undefined on an empty list.
  return !engine_.findObjectOfType<_1MainMenu>() && !engine_.findObjectOfType<SelectionManager>() &&
         !engine_.findObjectOfType<modelSelection>() && !engine_.findObjectOfType<PhotoAlbum>() &&
         engine_.sceneName() != "Loading" &&
         (scenes.empty() || engine_.sceneName() != scenes.front());
}

std::optional<HandAsk> HandGuide::frameAsks() const {
  // What lies on top first: a child closes what a grown-up would answer.
  if (auto* gate = engine_.findObjectOfType<ParentGate>(); gate && gate->shown()) {
    // The first press that can be reached wins. If none can, the search ends rather than asking
    // for something beneath the gate.
    for (SceneObject* o : gate->gatePresses(GateAnswer::Close))
      if (auto a = pressOf(*o, "the parental gate")) return a;
    return std::nullopt;
  }
  if (auto* photos = engine_.findObjectOfType<ParentsPhotos>(); photos && photos->isOpen()) {
    // Delete all asked once more: no.
    if (photos->confirm && photos->confirm->activeSelf() && photos->noButton)
      return pressOf(photos->noButton->object(), "the parents' photos");
    return photos->closeButton ? pressOf(photos->closeButton->object(), "the parents' photos") : std::nullopt;
  }
  if (auto* corner = engine_.findObjectOfType<ParentsCorner>(); corner && corner->isOpen()) {
    if (corner->privacyPage && corner->privacyPage->activeSelf() && corner->privacyPageClose)
      return pressOf(corner->privacyPageClose->object(), "the privacy page");
    return corner->closeButton ? pressOf(corner->closeButton->object(), "the parents' corner") : std::nullopt;
  }
  if (auto* s = engine_.findObjectOfType<SettingPopup>();
      s && s->SettingPanelPopup && s->SettingPanelPopup->activeSelf() && s->SettingCloseButton)
    return pressOf(s->SettingCloseButton->object(), "the settings panel");
  return std::nullopt;
}

std::optional<HandAsk> HandGuide::kitchenAsks() const {
  if (framePanelOpen()) return std::nullopt;
  // A hand that yields no ask is passed over, so a still one over a piece does not hide the next;
  // declared presses come only after all hands.
  for (SceneObject* o : engine_.allObjects(false))
    if (isHand(*o) && o->activeInHierarchy())
      if (auto a = handAsk(*o)) return a;
  for (auto& d : declared())
    if (SceneObject* o = d.get())
      if (auto a = pressOf(*o, "the press the step waits for, \"" + o->path() + "\"")) return a;
  return std::nullopt;
}

std::optional<HandAsk> HandGuide::handAsks() const {
  // Each step runs only when those before gave nothing. An album with its home button ends the
  // search there, pressable or not.
  if (auto a = frameAsks()) return a;
  if (auto a = kitchenAsks()) return a;
  // The album's way on is its home button, to the main menu's Play (its hand, leafing, came first).
  if (auto* album = engine_.findObjectOfType<PhotoAlbum>(); album && album->homeButton)
    return pressOf(album->homeButton->object(), "the album's home button");
  // Play does nothing while the menu is busy (on its way to the selection).
  if (auto* menu = engine_.findObjectOfType<_1MainMenu>(); menu && menu->PlayBtn && !GameManager::Instance().ForUI)
    return pressOf(menu->PlayBtn->object(), "the main menu's Play");
  if (auto* carousel = engine_.findObjectOfType<modelSelection>()) {
    // A negative counter becomes 0 before the cast, which would otherwise wrap it to a huge index;
    // one past the end is caught by the size test.
    size_t k = static_cast<size_t>(std::max(0, carousel->counter));
    if (k < carousel->selection.size())
      if (SceneObject* card = carousel->selection[k].get())
        if (auto* b = card->get<Button>(); b && b->enabled()) return pressOf(*card, "the dish card in the middle");
  }
  return std::nullopt;
}

std::vector<SceneObject*> HandGuide::pressables() const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : engine_.allObjects(false)) {
    if (!o->activeInHierarchy()) continue;
    bool can = false;
    if (auto* b = o->get<Button>(); b && b->isActiveAndEnabled() && b->isInteractable()) can = true;
    if (auto* box = o->get<BoxTrigger>(); box && box->enabled() && carriable(*o)) can = true;
    if (auto* d = o->get<newDrag>(); d && d->isActiveAndEnabled()) can = true;
    if (!can) continue;
    Vec2 at = toScreen(hitMiddle(*o));
    if (!onScreen(at)) continue;
    // An object that qualifies is still left out when something unrelated receives the press at
    // its middle.
    SceneObject* got = reachedAt(engine_, at).any();
    if (got && related(*got, *o)) out.push_back(o);
  }
  return out;
}

std::string HandGuide::pressablesOnScreen() const {
  std::vector<std::string> names;
  // Equal names are given once, in the order found: two objects called Egg read as one "Egg".
  for (SceneObject* o : pressables())
    if (std::string n = quoted(o); std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  if (names.empty()) return "nothing to press";
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace tc::kit
