/*
 * Moves a piece with the pointer from press to release and shows it as held meanwhile.
 * onPointerDown accepts a press by setting held_; without it a drag or release leaves the piece
 * alone, and onDisable clears it when the piece is hidden mid-drag. Derived pieces add their own
 * steps through hooks called at fixed places in that sequence. Picking by tap runs beside this:
 * update polls the input, and showPicked lifts the piece until a press takes over. The way home is
 * InitialPosition, valid only while isPosAssigned is set.
 */
#include "interaction/drag.h"

#include <cmath>

#include "platform/input.h"
#include "platform/sprite_renderer.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {
// Reaches inactive children too, since onDisable calls it just after DisableObjects has switched
// the indicators off. A null object is skipped.
void setImagesEnabled(SceneObject* o, bool on) {
  if (!o) return;
  std::vector<Image*> images;
  o->getAllInChildren(images, true);
  for (Image* i : images) i->setEnabled(on);
}
Vec2 pointer() { return engine().input().position(); }
}  // namespace

// ---- shared ---------------------------------------------------------------

void DragPiece::startCommon() {
  restPos = true;
  myCamera = engine().mainCamera();
  boxCollider = object().get<BoxTrigger>();
  m_Animator = object().getInChildren<Animator>(true);
  if (m_Animator) m_Animator->setEnabled(false);
  boxColliders.clear();
  // Only boxes enabled at this moment are listed, so ColliderManager(true) cannot switch on one
  // that was off at the start.
  for (BoxTrigger* b : engine().findObjectsOfType<BoxTrigger>())
    if (b->enabled()) boxColliders.push_back(b);
  if (MouseUpIndicator) MouseUpIndicator->setActive(true);
}

void DragPiece::setSortingOrders(int order) {
  // The renderers of the piece and of its active children.
  std::vector<SpriteRenderer*> sprites;
  object().getAllInChildren(sprites);
  for (auto* s : sprites) s->sortingOrder = order;
  std::vector<ParticleEffect*> effects;
  object().getAllInChildren(effects);
  for (auto* p : effects) p->sortingOrder = order;
}

void DragPiece::onPointerDown() {
  // The lift from a tap is undone before held_ is set, because showPicked returns early for a held
  // piece and would leave sorting and indicators untouched.
  if (picked_) showPicked(false);
  ignoring_ = parked();
  if (ignoring_) return;
  held_ = true;
  pressSound();
  if (Canvas* c = ownCanvas()) {
    c->overrideSorting = true;
    c->sortingLayerName = "dragObjects";
  }
  setSortingOrders(downSortingOrder);
  pressCase();
  if (Animator* a = object().get<Animator>()) a->setEnabled(false);
  pressFace();
  if (MouseDownIndicator) MouseDownIndicator->setActive(true);
  if (MouseUpIndicator) MouseUpIndicator->setActive(false);
  if (triggerParticles) triggerParticles->play();
  if (MouseDownSFX) MouseDownSFX->play();
  // Recorded once, so a second press made away from home still returns to the first place; setHome
  // fills it beforehand in the same way.
  if (!isPosAssigned) {
    isPosAssigned = true;
    InitialPosition = object().localPosition().xy();
  }
  Vec2 p = pointer();
  if (isCanvasObject) {
    // The pointer's screen position taken as a world point only gives the depth.
    screenPoint = myCamera->worldToScreenPoint({p.x, p.y, 0});
    offset = object().position() - myCamera->screenToWorldPoint({p.x, p.y, screenPoint.z});
  } else {
    // The gap between pointer and piece is kept so the piece does not jump: pressed at world x 3
    // with local x 1, deltaX is 2, and a drag to world x 5 gives local x 3.
    Vec3 w = myCamera->screenToWorldPoint({p.x, p.y, 0});
    deltaX = w.x - object().localPosition().x;
    deltaY = w.y - object().localPosition().y;
  }
}

void DragPiece::onPointerDrag() {
  if (!held_) return;
  Vec2 p = pointer();
  if (isCanvasObject) {
    object().setPosition(myCamera->screenToWorldPoint({p.x, p.y, screenPoint.z}) + offset);
  } else {
    Vec3 w = myCamera->screenToWorldPoint({p.x, p.y, 0});
    MousePosition = w.xy();
    object().setLocalPosition({w.x - deltaX, w.y - deltaY, 0});
  }
}

void DragPiece::onPointerUp() {
  // A release without an accepted press ends below, leaving sorting and position alone.
  bool mine = held_;
  held_ = false;
  ignoring_ = false;
  if (!mine) return;
  if (Canvas* c = ownCanvas()) c->overrideSorting = false;
  setSortingOrders(upSortinggOrder);
  releaseFace();
  if (Animator* a = object().get<Animator>()) a->setEnabled(true);
  releaseCase();
  if (MouseDownIndicator) MouseDownIndicator->setActive(false);
  if (MouseUpIndicator) MouseUpIndicator->setActive(true);
  if (triggerParticles) triggerParticles->stop();
  if (restPos) {
    object().setLocalPosition({InitialPosition.x, InitialPosition.y, 0});
    if (MouseUpIndicator) MouseUpIndicator->setActive(true);
  }
}

void DragPiece::onTriggerEnter(BoxTrigger&) {
  if (MouseDownIndicator) MouseDownIndicator->setActive(false);
}

void DragPiece::onEnable() {
  // The first activation comes before the scene start, when nothing is found yet.
  if (boxCollider) boxCollider->setEnabled(true);
  if (m_Animator) m_Animator->setEnabled(false);
  setImagesEnabled(MouseDownIndicator.get(), true);
  setImagesEnabled(MouseUpIndicator.get(), true);
}

void DragPiece::onDisable() {
  // Hidden under the finger (a receiver took it): shown again, it waits for a
  // new press, so one held press is one stroke.
  if (held_) ignoring_ = true;
  held_ = false;
  // Must follow the clearing of held_, or showPicked would stop early; must precede
  // DisableObjects, because it turns MouseUpIndicator on again.
  if (picked_) showPicked(false);
  DisableObjects();
  setImagesEnabled(MouseDownIndicator.get(), false);
  setImagesEnabled(MouseUpIndicator.get(), false);
  if (isPosAssigned) object().setLocalPosition({InitialPosition.x, InitialPosition.y, 0});
}

void DragPiece::DisableObjects() {
  if (boxCollider) boxCollider->setEnabled(false);
  if (MouseDownIndicator) MouseDownIndicator->setActive(false);
  if (MouseUpIndicator) MouseUpIndicator->setActive(false);
}

void DragPiece::letGo() {
  // Cleared first, because onPointerUp reads it to decide whether the piece goes home.
  restPos = false;
  held_ = true;  // released here, as a release of the finger would
  onPointerUp();
  isPosAssigned = false;  // no way home when it is switched off
  setEnabled(false);
}

void DragPiece::setHome(Vec2 local) {
  InitialPosition = local;
  isPosAssigned = true;
}

// Measured from the camera, or from the world origin when there is none, in canvas units. The
// comparison is strict: a middle exactly 960 units to the side is still on stage, 961 is parked.
bool DragPiece::parked() const {
  Camera* cam = myCamera ? myCamera.get() : engine().mainCamera();
  Vec3 at = object().position() - (cam ? cam->object().position() : Vec3{});
  float x = at.x * kCanvasUnitsPerWorldUnit, y = at.y * kCanvasUnitsPerWorldUnit;
  return std::abs(x) > kReferenceWidth * 0.5f || std::abs(y) > kReferenceHeight * 0.5f;
}

namespace {
constexpr float kLift = 1.12f;  // a picked piece is this much larger
}  // namespace

void DragPiece::update() {
  // Tap-to-carry picks a piece in the input; the piece shows it.
  bool picked = engine().input().picked() == &object();
  if (picked != picked_) {
    showPicked(picked);
  } else if (picked_ && object().localScale() != liftedScale_) {
    // Something else sized it meanwhile (its pop as it appears): lifted from there.
    pickedScale_ = object().localScale();
    // A scale of 0.5 set by a pop becomes the new base and 0.56 the lifted size, so putting the
    // piece down does not bring back an outdated size.
    liftedScale_ = pickedScale_ * kLift;
    object().setLocalScale(liftedScale_);
  }
}

void DragPiece::showPicked(bool on) {
  picked_ = on;
  if (on) {
    pickedScale_ = object().localScale();
    liftedScale_ = pickedScale_ * kLift;
    object().setLocalScale(liftedScale_);
  } else if (object().localScale() == liftedScale_) {
    // Reached only if the size is still the lifted one; a size something else has set since is
    // left as it is.
    object().setLocalScale(pickedScale_);
  }
  if (held_) return;  // a carry began: the press shows the piece held
  if (Canvas* c = ownCanvas()) {
    c->overrideSorting = on;
    if (on) c->sortingLayerName = "dragObjects";
  }
  setSortingOrders(on ? downSortingOrder : upSortinggOrder);
  if (MouseDownIndicator) MouseDownIndicator->setActive(on);
  if (MouseUpIndicator) MouseUpIndicator->setActive(!on);
}

void DragPiece::ColliderManager(bool isTrue) {
  for (auto& b : boxColliders)
    if (b && b != boxCollider) b->setEnabled(isTrue);
}

template <class T>
void DragPiece::bindCommon(ClassBuilder<T>& c) {
  c.field("isCanvasObject", &T::isCanvasObject)
      .field("MouseDownSFX", &T::MouseDownSFX)
      .field("MouseDownIndicator", &T::MouseDownIndicator)
      .field("MouseUpIndicator", &T::MouseUpIndicator)
      .field("triggerParticles", &T::triggerParticles)
      .field("downSortingOrder", &T::downSortingOrder)
      .field("upSortinggOrder", &T::upSortinggOrder)
      .field("totalTriggers", &T::totalTriggers)
      .field("InitialPosition", &T::InitialPosition)
      .field("isPosAssigned", &T::isPosAssigned);
  c.method("ColliderManager", &T::ColliderManager).method("DisableObjects", &T::DisableObjects);
}

// ---- Drag -------------------------------------------------------------------

void Drag::start() {
  // This switches off the first animator found in the piece or its children. The piece's own is
  // wanted running, so the next step has to come after.
  startCommon();
  if (Animator* a = object().get<Animator>()) a->setEnabled(true);
}

void Drag::pressSound() { sounds().PlayEffect(sounds().SelectClick); }

void Drag::pressCase() {
  if (spoon) spoonPress();
}

// The patty has this canvas only for the length of a press. It is added after onPointerDown's own
// canvas step, so the override is set here.
void Drag::pressFace() {
  if (!pattie) return;
  Canvas* c = object().add<Canvas>();
  c->overrideSorting = true;
  c->sortingLayerName = "dragObjects";
}

void Drag::releaseCase() {
  if (pattie)
    if (Canvas* c = ownCanvas()) engine().destroy(c);
  if (spoon) spoonRelease();
}

// Takes the second child of the first bowl that a SpoonBowl on the camera gives. No camera yet, no
// bowl or fewer than two children give null, and both spoon steps then do nothing.
SceneObject* Drag::batter() {
  if (!myCamera) return nullptr;
  for (auto& comp : myCamera->object().components())
    if (auto* bowl = dynamic_cast<SpoonBowl*>(comp.get()))
      if (SceneObject* b = bowl->spoonBowl()) return b->childCount() > 1 ? b->child(1) : nullptr;
  return nullptr;
}

// Each completed press shrinks the batter one step: count 1 goes to scale 0.9 and count 2, count 2
// to 0.8 and 3, count 3 to 0.7 and 4. Other counts change nothing.
void Drag::spoonPress() {
  SceneObject* b = batter();
  if (!b) return;
  auto scoop = [&](float size) { tween::scale(b, size, 0.3f).onComplete(this, [this] { totalTriggers += 1; }); };
  // The count moves only when the shrink completes, so one press moves one level.
  if (totalTriggers == 1) scoop(0.9f);
  if (totalTriggers == 2) scoop(0.8f);
  if (totalTriggers == 3) scoop(0.7f);
}

void Drag::spoonRelease() {
  SceneObject* b = batter();
  if (!b) return;
  // The tests run upwards so one release undoes one step: 3 becomes 2 at scale 0.9, and no later
  // test matches 2. In descending order 4 would fall through to 1.
  if (totalTriggers == 2) {
    totalTriggers -= 1;
    tween::scale(b, 1.0f, 0.3f);
  }
  if (totalTriggers == 3) {
    totalTriggers -= 1;
    tween::scale(b, 0.9f, 0.3f);
  }
  if (totalTriggers == 4) {
    totalTriggers -= 1;
    tween::scale(b, 0.8f, 0.3f);
  }
}

void Drag::bind(ClassBuilder<Drag>& c) {
  bindCommon(c);
  c.field("pattie", &Drag::pattie).field("spoon", &Drag::spoon);
}

// ---- burgerDrag -----------------------------------------------------------------

void burgerDrag::start() {
  // Without an implementation in the scene, both face hooks do nothing.
  mainController = findImplementation<CharacterFaces>();
  startCommon();
}

void burgerDrag::pressFace() {
  if (burger && mainController) mainController->showFace(2);
}

void burgerDrag::releaseFace() {
  if (burger && mainController) mainController->showFace(1);
}

void burgerDrag::bind(ClassBuilder<burgerDrag>& c) {
  bindCommon(c);
  c.field("burger", &burgerDrag::burger);
}

// ---- genaric ----------------------------------------------------------------------

void genaric::start() { mainController = findImplementation<CharacterFaces>(); }
void genaric::onPointerDown() {
  if (mainController) mainController->showFace(2);
}
void genaric::onPointerUp() {
  if (mainController) mainController->showFace(0);
}

}  // namespace tc
