// Baking: three scoops of batter into the tin, the tin into the oven, the
// switch, five seconds of baking, and the cake out.
#include "kitchens/cake/cake_manager.h"

namespace tc {

using namespace cake;

void CakeManager::doughDone(int cheer) {
  kit::cheer(cheer);
  kit::starBurst(starParticles.get(), plate.get());
  kit::show(spoon.get());
  kit::show(firstHand.get());
  kit::need<BoxTrigger>(plate).setEnabled(true);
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
  kit::show(&kOpenHint(*this));
  kDoorClosed(*this).setEnabled(true);
}

void CakeManager::oven_CloseDoor_toOpen() {
  kit::selectClick();
  ovenCounter += 1;
  // Each press is the one its step expects: the door's button goes off at once.
  Button& closed = kDoorClosed(*this);
  closed.setEnabled(false);
  if (ovenCounter == 1) {
    kit::show(plateHand.get());
    kit::hide(&kOpenHint(*this));
    kit::show(&kDoorOpen(*this).object());
    kit::hide(&closed.object());
    kit::arm(plate.get());
  } else if (ovenCounter == 2) {
    kit::hide(&closed.object());
    kit::show(&kDoorOpen(*this).object());
    kit::hide(&kOpenHint(*this));
    kOvenSteam(*this).play();
    kOvenSmoke(*this).play();
    kit::button(ovenSwitch.get()).setEnabled(false);
    Invoke(&CakeManager::CakeComeOut, 0.5f);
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
        kDoorOpen(*this).setEnabled(true);
        kit::show(&kCloseHint(*this));
      });
}

void CakeManager::oven_OpenDoor_toClose() {
  kit::selectClick();
  // Closed once, for the bake: the open door shown after it takes no press.
  kit::closeDoor(kDoorOpen(*this), kCloseHint(*this), kDoorClosed(*this).object());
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
        kDoorClosed(*this).setEnabled(true);
        kit::show(&kOpenHint(*this));
      });
}

Tween CakeManager::bake() {
  // Four tweens together; the baked cake's fade-in carries the chain on. Seen
  // through the door's glass, the batter darkens as it goes and the cake
  // rises out of the tin from half its height, its bottom staying in the tin.
  constexpr float kBake = 5.0f;
  Image& baked = kTinCake(*this);
  SceneObject* cake = &baked.object();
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
  tween::color(&kTinBatter(*this), {0, 0, 0, 0}, kBake).setEase(Ease::Linear);
  return tween::color(&baked, {1, 1, 1, 1}, kBake).setEase(Ease::Linear);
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
