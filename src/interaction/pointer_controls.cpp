/*
 * Two ways to drag an object with the pointer. newDrag adds each UI movement to the element's
 * position, then applies its optional clamp and mirroring, and can return it on release to the
 * place recorded in awake(). PuzzleDrag works in world space: the press records the start and grip
 * offset, moves test for a snap onto the shadow, and a release without a snap sends the piece
 * back. Its drag flag means placed, not being dragged.
 */
#include "interaction/pointer_controls.h"

#include <algorithm>

#include "platform/input.h"

namespace tc {

// ---- newDrag -----------------------------------------------------------------

void newDrag::awake() {
  // Both positions are kept because Type decides only at release which space the return uses.
  StartPosition = object().position();
  LocalPosition = object().localPosition();
  RT = &object();
  canvasgroup = object().get<CanvasGroup>();
}

void newDrag::onUiBeginDrag(const UiPointerEvent&) {
  // Lets raycasts reach what lies under the element while it is dragged; onUiEndDrag() restores
  // them.
  if (canvasgroup) canvasgroup->blocksRaycasts = false;
}

void newDrag::onUiEndDrag(const UiPointerEvent&) {
  if (canvasgroup) canvasgroup->blocksRaycasts = true;
}

void newDrag::onUiDrag(const UiPointerEvent& e) {
  SceneObject& o = object();
  // The event moves in screen pixels; the element lives in canvas units.
  float scale = screen().canvasScale();
  Vec3 p = o.localPosition();
  // At a canvas scale of 2, a move of 10 pixels shifts the element by 5 units.
  o.setLocalPosition({p.x + e.delta.x / scale, p.y + e.delta.y / scale, p.z});
  // Clamping follows the move and also pins z to Z. std::clamp needs X1 <= X2 and Y1 <= Y2.
  if (ClampType == Clamping::Clamp) {
    if (Type == PositionType::LocalPosition) {
      Vec3 l = o.localPosition();
      o.setLocalPosition({std::clamp(l.x, X1, X2), std::clamp(l.y, Y1, Y2), Z});
    } else {
      Vec3 w = o.position();
      o.setPosition({std::clamp(w.x, X1, X2), std::clamp(w.y, Y1, Y2), Z});
    }
  }
  if (Rotate == RotatePoint::Yes && RotateObj) {
    float x = o.localPosition().x;
    float sx = RotateObj->localScale().x;
    // The sign of the x scale records the current facing, so one crossing flips once. With RotateX
    // 0, x = -5 and scale 1, the scale becomes -1, and further moves on the left match neither
    // case.
    if ((x < RotateX && sx > 0) || (x >= RotateX && sx < 0)) {
      Vec3 rs = RotateObj->localScale();
      RotateObj->setLocalScale({-rs.x, rs.y, 0});
      Vec3 s = o.localScale();
      o.setLocalScale({-s.x, s.y, 0});
    }
  }
}

void newDrag::onUiPointerDown(const UiPointerEvent& e) {
  if (GrabArea != GrabPoint::Pivot) return;
  Camera* cam = engine().mainCamera();
  if (!cam) return;
  Vec3 w = cam->screenToWorldPoint({e.position.x, e.position.y, 0});
  Vec3 cur = object().position();
  // Brings the pivot under the pointer but keeps the element's own depth.
  object().setPosition({w.x, w.y, cur.z});
}

void newDrag::onUiPointerUp(const UiPointerEvent&) {
  if (Position != OnUpPosition::StartPosition) return;
  SceneObject* o = &object();
  if (Type == PositionType::LocalPosition) {
    if (MovetoStart == Movement::Fast)
      o->setLocalPosition(LocalPosition);
    else
      tween::localMove(o, LocalPosition, 1.0f);
  } else {
    if (MovetoStart == Movement::Fast)
      o->setPosition(StartPosition);
    else
      tween::move(o, StartPosition, 1.0f);
  }
}

void newDrag::bind(ClassBuilder<newDrag>& c) {
  c.enumField("GrabArea", &newDrag::GrabArea, {{"AnyWhere", 0}, {"Pivot", 1}})
      .enumField("Rotate", &newDrag::Rotate, {{"No", 0}, {"Yes", 1}})
      .enumField("MovetoStart", &newDrag::MovetoStart, {{"Smooth", 0}, {"Fast", 1}})
      .enumField("ClampType", &newDrag::ClampType, {{"Clamp", 0}, {"NonClamp", 1}})
      .enumField("Position", &newDrag::Position, {{"CurrentPosition", 0}, {"StartPosition", 1}})
      .enumField("Type", &newDrag::Type, {{"Position", 0}, {"LocalPosition", 1}})
      .field("RotateX", &newDrag::RotateX)
      .field("RotateObj", &newDrag::RotateObj)
      .field("X1", &newDrag::X1)
      .field("X2", &newDrag::X2)
      .field("Y1", &newDrag::Y1)
      .field("Y2", &newDrag::Y2)
      .field("Z", &newDrag::Z)
      .field("canvas", &newDrag::canvas);
}

// ---- PuzzleDrag -----------------------------------------------------------------

void PuzzleDrag::start() { control = findImplementation<CashMachine>(); }

Vec3 PuzzleDrag::pointerWorld() const {
  Vec2 p = engine().input().position();
  return engine().mainCamera()->screenToWorldPoint({p.x, p.y, screenPoint.z});
}

void PuzzleDrag::onPointerDown() {
  if (drag) return;
  pos = object().position();
  // Keeps the grip point under the pointer: pressed at x 3 with the piece at 5, the offset is 2,
  // so a pointer at 4 puts the piece at 6.
  offset = object().position() - pointerWorld();
  shadow->need<Image>().color = Color::white();
  if (Canvas* c = object().get<Canvas>()) {
    c->overrideSorting = true;
    c->sortingLayerName = "dragObjects";
  }
  ActionDownEvent.raise();
  if (cash) tween::localRotate(&object(), {0, 0, -90}, 0.2f);
}

void PuzzleDrag::onPointerDrag() {
  if (!drag) {
    Vec3 w = pointerWorld() + offset;
    w.z = 0;
    object().setPosition(w);
    Vec3 s = shadow->position();
    // Both axes must be strictly within kSnapReach, the same square landingSquare() reports.
    if (w.x > s.x - kSnapReach && w.x < s.x + kSnapReach && w.y > s.y - kSnapReach && w.y < s.y + kSnapReach) {
      // While this stays set, later moves skip the snap block, so the CashMachine is told once for
      // the piece.
      drag = true;
      if (BoxTrigger* b = object().get<BoxTrigger>()) engine().destroy(b);
      shadow->child(0)->setActive(true);
      object().setActive(false);
      if (control) control->CashMachineWOrkDone();
    }
  }
  ActionMoveEvent.raise();
}

void PuzzleDrag::onPointerUp() {
  if (!drag) {
    if (Canvas* c = object().get<Canvas>()) c->sortingLayerName = "UI";
    BoxTrigger* box = object().get<BoxTrigger>();
    // The trigger stays off during the flight back and is enabled again on arrival.
    if (box) box->setEnabled(false);
    Image& outline = shadow->need<Image>();
    Color sc = outline.color;
    // Only alpha changes, which hides the outline until the next press sets it to white.
    sc.a = 0;
    outline.color = sc;
    // Released where it was pressed (a tap): nothing to fly back, and the
    // piece must stay there to be picked up, so a tap-to-carry can follow.
    if ((object().position() - pos).length() < 1e-3f) {
      if (box) box->setEnabled(true);
    } else {
      // A snap can destroy the trigger before the tween ends, so the callback holds a Ref and
      // tests it.
      Ref<BoxTrigger> boxRef(box);
      tween::move(&object(), pos, 0.5f).onComplete([boxRef] {
        if (boxRef) boxRef->setEnabled(true);
      });
    }
  }
  if (cash) tween::localRotate(&object(), {0, 0, 0}, 0.2f);
  ActionUpEvent.raise();
}

bool PuzzleDrag::landingSquare(Vec2& centre, float& halfSide) const {
  // A placed piece or a missing shadow gives false and leaves both outputs untouched.
  if (drag || !shadow) return false;
  centre = shadow->position().xy();
  halfSide = kSnapReach;
  return true;
}

void PuzzleDrag::bind(ClassBuilder<PuzzleDrag>& c) {
  c.field("drag", &PuzzleDrag::drag)
      .field("screenPoint", &PuzzleDrag::screenPoint)
      .field("shadow", &PuzzleDrag::shadow)
      .field("cash", &PuzzleDrag::cash);
}

}  // namespace tc
