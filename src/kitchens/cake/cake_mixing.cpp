// Mixing: the bowl, six ingredients (two behind caps), the grinder and the
// fake loading panel that leads to the baking table.
#include "interaction/drag.h"
#include "interaction/pointer_controls.h"
#include "kitchens/cake/cake_manager.h"

namespace tc {

void CakeManager::start() {
  star_of_trail = kit::trailPoints(trail);
  kit::timeScale(0.8f);
  Ref<CakeManager> self(this);
  kit::slide(Main_Bowl.get(), 381).onComplete([self] {
    if (!self) return;
    kit::click();
    kit::slide(self->sugarBottle.get(), -550).onComplete([self] {
      if (!self) return;
      kit::click();
      self->sugarcap->child(0)->setActive(true);
    });
  });
}

void CakeManager::capWorking() {
  kit::cheer(0);
  sugarcap->get<Button>()->setEnabled(false);
  sugarcap->get<Animator>()->setEnabled(true);
  kit::hide(capHand.get());
  Invoke("capDone", 2.2f);
}

void CakeManager::capDone() {
  kit::starBurst(starParticles.get(), sugarBottle.get());
  sugarcap->setActive(false);
  sugarcap->get<Animator>()->setEnabled(false);
  sugarcap->get<Button>()->setEnabled(false);
  kit::show(itemHand.get());
  kit::arm(sugarBottle.get());
}

void CakeManager::milkCapBtnWork() {
  // The button stays on until the cap is off: a second press cheers and schedules again.
  kit::cheer(0);
  milkCap->get<Animator>()->setEnabled(true);
  kit::hide(milkcapHand.get());
  Invoke("McapDone", 2.2f);
}

void CakeManager::McapDone() {
  kit::starBurst(starParticles.get(), milk_bottle.get());
  milkCap->setActive(false);
  milkCap->get<Animator>()->setEnabled(false);
  milkCap->get<Button>()->setEnabled(false);
  kit::show(milkHand.get());
  kit::arm(milk_bottle.get());
}

void CakeManager::ingredientArrived(int cheer) {
  kit::cheer(cheer);
  kit::starBurst(starParticles.get(), Main_Bowl->child(0));
  Main_Bowl->get<BoxTrigger>()->setEnabled(true);
}

void CakeManager::sugarDone() {
  ingredientArrived(5);
  kit::slideInAndPoint(flour_bag.get(), -550, itemHand.get());
}

void CakeManager::flourDone() {
  ingredientArrived(6);
  kit::slideInAndPoint(Oil_Bottle.get(), -550, itemHand.get());
}

void CakeManager::oilDone() {
  ingredientArrived(5);
  kit::timeScale(1.2f);
  kit::slideInAndPoint(egg_bowl.get(), -550, itemHand.get());
}

void CakeManager::eggDone() {
  kit::interstitial();
  ingredientArrived(8);
  Ref<CakeManager> self(this);
  kit::slide(egg_bowl.get(), -2000).onComplete([self] {
    if (!self) return;
    kit::timeScale(0.8f);
    kit::slideInAndPoint(self->Salt_bottle.get(), -550, self->itemHand.get());
  });
}

void CakeManager::saltDone() {
  ingredientArrived(5);
  Ref<CakeManager> self(this);
  kit::slide(Main_Bowl.get(), -315, 0.5f).onComplete([self] {
    if (self) kit::slideInAndPoint(self->milk_bottle.get(), 550, self->milkcapHand.get());
  });
}

void CakeManager::milkDone() {
  ingredientArrived(9);
  Ref<CakeManager> self(this);
  kit::slide(Main_Bowl.get(), 0, 0.5f).onComplete([self] {
    if (!self) return;
    self->Grinder->setActive(true);
    kit::slide(self->loadingback.get(), 750).onComplete([self] {
      if (self) kit::slideInAndPoint(self->Grinder.get(), -200, self->rotateArrows.get(), 0.2f);
    });
  });
}

void CakeManager::beginDrag() {
  Ref<CakeManager> self(this);
  kit::beginFill({fill, val, Counter, loadingBar.get(), Framing}, kit::kCakeGrinder,
                 {.afterStep =
                      [self] {
                        if (!self) return;
                        for (int k = 1; k <= 5; ++k) self->Main_Bowl->child(k)->setActive(false);
                      },
                  .done =
                      [self] {
                        if (!self) return;
                        self->confetti->play();
                        kit::hide(self->rotateArrows.get());
                        if (auto* d = self->Grinder->get<newDrag>()) d->setEnabled(false);
                        kit::hide(self->loadingback.get());
                        kit::slide(self->Grinder.get(), -2000, 0.5f).onComplete([self] {
                          if (self) kit::showNext(self->next1.get());
                        });
                      }});
}

void CakeManager::EndDrag() { kit::endFill(fill); }

void CakeManager::n1() {
  kit::timeScale(1);
  kit::hide(next1.get());
  kit::show(fakeLoading.get());
  kit::hide(table1.get());
}

void CakeManager::fake() {
  kit::hide(fakeLoading.get());
  kit::show(table2.get());
  kit::show(Bowl.get());
  kit::slide(spoon.get(), -661);
  Ref<CakeManager> self(this);
  kit::slide(Bowl.get(), -502).onComplete([self] {
    if (!self) return;
    kit::click();
    kit::slide(self->plate.get(), 413).onComplete([self] {
      if (!self) return;
      kit::click();
      kit::show(self->firstHand.get());
    });
  });
}

}  // namespace tc
