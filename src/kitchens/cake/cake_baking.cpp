// Baking: three scoops of batter into the tin, the tin into the oven, the
// switch, five seconds of baking, and the cake out.
#include "interaction/drag.h"
#include "kitchens/cake/cake_manager.h"
#include "kitchens/cake/cake_receivers.h"

namespace tc {

namespace {
Button* buttonOf(SceneObject* o) {
  Button* b = o ? o->get<Button>() : nullptr;
  if (!b) throw MissingReference("no button on " + (o ? o->path() : std::string("an empty reference")));
  return b;
}
}  // namespace

void CakeManager::doughDone(int cheer) {
  kit::cheer(cheer);
  kit::starBurst(starParticles.get(), plate.get());
  kit::show(spoon.get());
  kit::show(firstHand.get());
  plate->get<BoxTrigger>()->setEnabled(true);
}

void CakeManager::dough1Done() { doughDone(5); }
void CakeManager::dough2Done() { doughDone(6); }

void CakeManager::dough3Done() {
  kit::cheer(5);
  kit::starBurst(starParticles.get(), plate.get());
  kit::show(spoon.get());
  spoon->setParent(Bowl.get(), true);
  Ref<CakeManager> self(this);
  kit::slide(Bowl.get(), -2000, 0.5f).onComplete([self] {
    if (!self) return;
    kit::hide(self->Bowl.get());
    kit::hide(self->spoon.get());
    kit::slide(self->plate.get(), -500).onComplete([self] {
      if (!self) return;
      kit::click();
      kit::slide(self->oven.get(), 413).onComplete([self] {
        if (!self) return;
        kit::click();
        SceneObject* tin = self->plate.get();
        tin->get<BoxTrigger>()->setEnabled(false);
        engine().destroy(tin->get<Animator>());
        engine().destroy(tin->get<cakeCol>());
        // From here the tin is a piece to carry, not a receiver.
        tin->add<Drag>();
        tin->add<Body2D>()->kinematic = true;
        self->oven->child(3)->setActive(true);
      });
    });
  });
}

void CakeManager::oven_CloseDoor_toOpen() {
  kit::selectClick();
  ovenCounter += 1;
  if (ovenCounter == 1) {
    kit::show(plateHand.get());
    oven->child(3)->setActive(false);
    oven->child(1)->setActive(true);
    oven->child(2)->setActive(false);
    buttonOf(oven->child(2))->setEnabled(false);
    kit::arm(plate.get());
  } else if (ovenCounter == 2) {
    oven->child(2)->setActive(false);
    oven->child(1)->setActive(true);
    oven->child(3)->setActive(false);
    for (int k : {5, 6})
      if (auto* p = oven->child(k)->getInChildren<ParticleEffect>()) p->play();
    buttonOf(ovenSwitch.get())->setEnabled(false);
    Invoke("CakeComeOut", 0.5f);
  }
}

void CakeManager::PlateCollided() {
  kit::starBurst(starParticles.get(), oven.get());
  kit::hide(plateHand.get());
  SceneObject* tin = plate.get();
  tin->setParent(oven.get(), true);
  tween::localMove(tin, {-22, -18, 0}, 1);
  Ref<CakeManager> self(this);
  tween::scale(tin, 0.5f, 1).onComplete([self] {
    if (!self) return;
    kit::cheer(5);
    buttonOf(self->oven->child(1))->setEnabled(true);
    self->oven->child(4)->setActive(true);
  });
}

void CakeManager::oven_OpenDoor_toClose() {
  kit::selectClick();
  oven->child(4)->setActive(false);
  oven->child(1)->setActive(false);
  oven->child(2)->setActive(true);
  tween::localMoveX(oven.get(), 0, 0.5f);
  Ref<CakeManager> self(this);
  tween::scale(oven.get(), 1.5f, 0.5f).onComplete([self] {
    if (!self) return;
    kit::show(self->ovenswitchHand.get());
    buttonOf(self->ovenSwitch.get())->setEnabled(true);
    kit::interstitial();
  });
}

void CakeManager::ovenSwitchWork() {
  kit::hit();
  kit::hide(ovenswitchHand.get());
  kit::show(timer.get());
  buttonOf(ovenSwitch.get())->setEnabled(false);
  kit::loopCheer(13);
  Ref<CakeManager> self(this);
  tween::localRotate(ovenSwitch.get(), {0, 0, 90}, 0.5f).setEase(Ease::Linear).onComplete([self] {
    if (!self) return;
    constexpr float kBake = 5.0f;
    tween::localRotate(self->timebar.get(), {0, 0, -360}, kBake).setRelative().setEase(Ease::Linear);
    tween::localRotate(self->ovenSwitch.get(), {0, 0, 0}, kBake).setEase(Ease::Linear).onComplete([] {
      kit::stopLoop();
      kit::cheer(12);
    });
    SceneObject* tin = self->plate.get();
    tween::color(tin->child(0)->get<Image>(), {0, 0, 0, 0}, kBake).setEase(Ease::Linear);
    tween::color(tin->child(1)->get<Image>(), {1, 1, 1, 1}, kBake).setEase(Ease::Linear).onComplete([self] {
      if (!self) return;
      kit::hide(self->timer.get());
      tween::scale(self->oven.get(), Vec3{1.2f, 1.2f, 1}, 0.5f);
      tween::localMove(self->oven.get(), {413, 197, 0}, 0.5f).onComplete([self] {
        if (!self) return;
        buttonOf(self->oven->child(2))->setEnabled(true);
        self->oven->child(3)->setActive(true);
      });
    });
  });
}

void CakeManager::CakeComeOut() {
  SceneObject* tin = plate.get();
  tween::localMove(tin, {-852, -176, 0}, 1);
  Ref<CakeManager> self(this);
  tween::scale(tin, 1.0f, 1).onComplete([self] {
    if (!self) return;
    kit::cheer(11);
    self->confetti->play();
    kit::show(self->n2.get());
  });
}

}  // namespace tc
