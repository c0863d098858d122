#pragma once
// Draggable pieces: follow the pointer while held, draw above everything while
// held, show indicators, particles and a sound, and go back to where they were
// first picked up on release or when hidden (a drop receiver hides a piece it
// takes). Drag is the general piece; burgerDrag also changes the customer's
// face; genaric changes the face without dragging.
#include <vector>

#include "interaction/kitchen_links.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/physics.h"

namespace tc {

// What Drag and burgerDrag share; each adds its own case on top.
class DragPiece : public Behaviour {
 public:
  bool isCanvasObject = false;
  Ref<AudioSource> MouseDownSFX;
  Ref<SceneObject> MouseDownIndicator;
  Ref<SceneObject> MouseUpIndicator;
  Ref<ParticleEffect> triggerParticles;
  int32_t downSortingOrder = 0;
  int32_t upSortinggOrder = 0;
  int32_t totalTriggers = 0;
  Vec2 InitialPosition;
  Vec2 MousePosition;
  Vec3 screenPoint;
  Vec3 offset;
  float deltaX = 0, deltaY = 0;
  bool isPosAssigned = false;
  bool restPos = false;
  Ref<BoxTrigger> boxCollider;
  std::vector<Ref<BoxTrigger>> boxColliders;
  Ref<Animator> m_Animator;
  Ref<Camera> myCamera;

  void onEnable() override;
  void onDisable() override;
  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onTriggerEnter(BoxTrigger& other) override;
  void update() override;
  bool hasUpdate() const override { return true; }
  bool carriedByTap() const override { return true; }
  bool answersBoxPress() const override { return true; }
  void ColliderManager(bool isTrue);
  void DisableObjects();
  // Dropped where it is: the piece is released there (its sorting as after a
  // release) and stops being a piece, so neither the pointer's release nor a
  // tween that carries it on sends it home.
  void letGo();
  // Following the pointer now (pressed, not yet released).
  bool held() const { return held_; }
  // Its home from now on (local x and y), as where a slide brings it.
  void setHome(Vec2 local);
  // Off the stage: its middle lies outside the 1920 x 1080 canvas every screen
  // shows (a wider window shows more). A parked piece takes no press.
  bool parked() const;

 protected:
  // Scene start, steps 1 to 4; Drag adds step 5.
  void startCommon();
  template <class T>
  static void bindCommon(ClassBuilder<T>& c);
  // Hooks for each piece's own case, at their places in the press and release.
  virtual void pressSound() {}
  virtual void pressCase() {}    // after the sorting orders (spoon)
  virtual void pressFace() {}    // after the animator is disabled (patty, burger face)
  virtual void releaseFace() {}  // before the animator is enabled again (burger face)
  virtual void releaseCase() {}  // after the animator is enabled again (patty, spoon)
  void setSortingOrders(int order);
  Canvas* ownCanvas() const { return object().get<Canvas>(); }

 private:
  // The sign that a tap has picked the piece for one-finger play: lifted
  // (a little larger, drawn above the rest, its held indicator on).
  void showPicked(bool on);
  bool held_ = false;
  // The press in progress is not this piece's: it came while the piece was
  // parked, or the piece was hidden under it and shown again. Its drag and
  // release are ignored; the next press is a new one.
  bool ignoring_ = false;
  bool picked_ = false;
  Vec3 pickedScale_, liftedScale_;
};

class Drag : public DragPiece {
 public:
  bool pattie = false;
  bool spoon = false;
  void start() override;
  static void bind(ClassBuilder<Drag>& c);

 protected:
  void pressSound() override;
  void pressCase() override;
  void pressFace() override;
  void releaseCase() override;

 private:
  SceneObject* batter();
  void spoonPress();
  void spoonRelease();
};

class burgerDrag : public DragPiece {
 public:
  bool burger = false;
  CharacterFaces* mainController = nullptr;
  void start() override;
  static void bind(ClassBuilder<burgerDrag>& c);

 protected:
  void pressFace() override;
  void releaseFace() override;
};

class genaric : public Behaviour {
 public:
  CharacterFaces* mainController = nullptr;
  void start() override;
  void onPointerDown() override;
  void onPointerUp() override;
  bool answersBoxPress() const override { return true; }
};

}  // namespace tc
