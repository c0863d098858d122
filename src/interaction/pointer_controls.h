#pragma once
// Pointer controls: newDrag moves a UI tool with the UI drag events (clamped,
// mirrored as it crosses a line, grabbed by its pivot, sent back on release);
// PuzzleDrag is a piece that snaps into its outline (its shadow) when brought
// within kSnapReach world units of it (each way), and flies home otherwise.
#include <functional>
#include <vector>

#include "interaction/kitchen_links.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/signal.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace tc {

enum class GrabPoint { AnyWhere = 0, Pivot = 1 };
enum class RotatePoint { No = 0, Yes = 1 };
enum class Clamping { Clamp = 0, NonClamp = 1 };
enum class OnUpPosition { CurrentPosition = 0, StartPosition = 1 };
enum class PositionType { Position = 0, LocalPosition = 1 };
enum class Movement { Smooth = 0, Fast = 1 };

class newDrag : public Behaviour {
 public:
  GrabPoint GrabArea = GrabPoint::AnyWhere;
  RotatePoint Rotate = RotatePoint::No;
  Movement MovetoStart = Movement::Smooth;
  Clamping ClampType = Clamping::NonClamp;
  OnUpPosition Position = OnUpPosition::CurrentPosition;
  PositionType Type = PositionType::LocalPosition;
  float RotateX = 0;
  Ref<SceneObject> RotateObj;
  float X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
  float Z = 0;
  Ref<Canvas> canvas;
  Ref<SceneObject> RT;
  Ref<CanvasGroup> canvasgroup;
  Vec3 StartPosition;
  Vec3 LocalPosition;
  bool a = true;

  void awake() override;
  unsigned uiEvents() const override { return kUiPointerDown | kUiPointerUp | kUiBeginDrag | kUiDrag | kUiEndDrag; }
  bool rubbedByTap() const override { return true; }
  void onUiBeginDrag(const UiPointerEvent&) override;
  void onUiDrag(const UiPointerEvent& e) override;
  void onUiEndDrag(const UiPointerEvent&) override;
  void onUiPointerDown(const UiPointerEvent& e) override;
  void onUiPointerUp(const UiPointerEvent&) override;
  static void bind(ClassBuilder<newDrag>& c);
};

class PuzzleDrag : public Behaviour {
 public:
  bool drag = false;
  Vec3 screenPoint;
  Vec3 offset;
  Signal ActionDownEvent, ActionMoveEvent, ActionUpEvent;
  Ref<SceneObject> shadow;
  Vec3 pos;
  CashMachine* control = nullptr;
  bool cash = false;

  void start() override;
  bool carriedByTap() const override { return !drag; }
  bool answersBoxPress() const override { return true; }
  bool landingSquare(Vec2& centre, float& halfSide) const override;
  // World units each way from the outline's centre where the piece snaps in:
  // 194 canvas units across, as wide as a drop area a small finger finds.
  static constexpr float kSnapReach = 0.9f;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  static void bind(ClassBuilder<PuzzleDrag>& c);

 private:
  Vec3 pointerWorld() const;
};

}  // namespace tc
