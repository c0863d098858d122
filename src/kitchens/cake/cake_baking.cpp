// Baking: three scoops of batter into the tin, the tin into the oven, the
// switch, five seconds of baking, and the cake out.
#include "kitchens/cake/cake_manager.h"

namespace tc {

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
  kit::steps(this)
      .slide(Bowl, -2000, {.delay = 0.5f})
      .hide(Bowl)
      .hide(spoon)
      .slide(plate, -500)
      .click()
      .slide(oven, 413)
      .click()
      .call([this] { ovenArrived(); });
}

void CakeManager::ovenArrived() {
  // From here the tin is a piece to carry, not a receiver; it is armed when the door opens.
  kit::makeDraggable(plate.get(), {.colliderOn = false, .canvasFollow = false});
  oven->child(3)->setActive(true);
  kit::button(oven->child(2)).setEnabled(true);
}

void CakeManager::oven_CloseDoor_toOpen() {
  kit::selectClick();
  ovenCounter += 1;
  // Each press is the one its step expects: the door's button goes off at once.
  kit::button(oven->child(2)).setEnabled(false);
  if (ovenCounter == 1) {
    kit::show(plateHand.get());
    oven->child(3)->setActive(false);
    oven->child(1)->setActive(true);
    oven->child(2)->setActive(false);
    kit::arm(plate.get());
  } else if (ovenCounter == 2) {
    oven->child(2)->setActive(false);
    oven->child(1)->setActive(true);
    oven->child(3)->setActive(false);
    for (int k : {5, 6})
      if (auto* p = oven->child(k)->getInChildren<ParticleEffect>()) p->play();
    kit::button(ovenSwitch.get()).setEnabled(false);
    Invoke("CakeComeOut", 0.5f);
  }
}

void CakeManager::PlateCollided() {
  kit::starBurst(starParticles.get(), oven.get());
  kit::handDone(plateHand.get());
  plate->setParent(oven.get(), true);
  kit::steps(this)
      .then([this] {
        return kit::carry(plate.get(), {-22, -18, 0}, 0.5f, 1);
      })
      .call([this] {
        kit::cheer(5);
        kit::button(oven->child(1)).setEnabled(true);
        oven->child(4)->setActive(true);
      });
}

void CakeManager::oven_OpenDoor_toClose() {
  kit::selectClick();
  // Closed once, for the bake: the open door shown after it takes no press.
  kit::button(oven->child(1)).setEnabled(false);
  oven->child(4)->setActive(false);
  oven->child(1)->setActive(false);
  oven->child(2)->setActive(true);
  kit::steps(this)
      .then([this] {
        tween::localMoveX(oven.get(), 0, 0.5f);
        return tween::scale(oven.get(), 1.5f, 0.5f);
      })
      .call([this] {
        kit::show(ovenswitchHand.get());
        kit::button(ovenSwitch.get()).setEnabled(true);
        kit::interstitial();
      });
}

void CakeManager::ovenSwitchWork() {
  kit::hit();
  kit::handDone(ovenswitchHand.get());
  kit::show(timer.get());
  kit::button(ovenSwitch.get()).setEnabled(false);
  kit::loopCheer(13);
  kit::steps(this)
      .then([this] {
        return tween::localRotate(ovenSwitch.get(), {0, 0, 90}, 0.5f).setEase(Ease::Linear);
      })
      .then([this] { return bake(); })
      .hide(timer)
      .then([this] {
        // Back to where it stood on the worktop (the close-up only moved it sideways).
        tween::scale(oven.get(), Vec3{1.2f, 1.2f, 1}, 0.5f);
        return tween::localMove(oven.get(), {413, oven->localPosition().y, 0}, 0.5f);
      })
      .call([this] {
        kit::button(oven->child(2)).setEnabled(true);
        oven->child(3)->setActive(true);
      });
}

Tween CakeManager::bake() {
  // Four tweens together; the baked cake's fade-in carries the chain on. Seen
  // through the door's glass, the batter darkens as it goes and the cake
  // rises out of the tin from half its height, its bottom staying in the tin.
  constexpr float kBake = 5.0f;
  SceneObject* cake = plate->child(1);
  Vec3 risen = cake->localPosition();
  float half = cake->size().y * 0.25f;
  cake->setLocalScale({1, 0.5f, 1});
  cake->setLocalPosition({risen.x, risen.y - half, risen.z});
  tween::scale(cake, Vec3{1, 1, 1}, kBake).setEase(Ease::OutQuad);
  tween::localMove(cake, risen, kBake).setEase(Ease::OutQuad);
  tween::localRotate(timebar.get(), {0, 0, -360}, kBake).setRelative().setEase(Ease::Linear);
  tween::localRotate(ovenSwitch.get(), {0, 0, 0}, kBake).setEase(Ease::Linear).onComplete(this, [] {
    kit::stopLoop();
    kit::cheer(12);
  });
  tween::color(plate->child(0)->get<Image>(), {0, 0, 0, 0}, kBake).setEase(Ease::Linear);
  return tween::color(plate->child(1)->get<Image>(), {1, 1, 1, 1}, kBake).setEase(Ease::Linear);
}

void CakeManager::CakeComeOut() {
  kit::steps(this)
      .then([this] {
        return kit::carry(plate.get(), {-852, -176, 0}, 1.0f, 1);
      })
      .call([this] {
        kit::cheer(11);
        confetti->play();
        kit::showNext(n2.get(), nullptr, false);
      });
}

}  // namespace tc
