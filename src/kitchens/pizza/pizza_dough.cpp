// Table 1, the dough: flour, oil, salt and water into the bowl, then the
// grinder kneads it while the bar fills and the dough changes frame by frame.
#include "interaction/pointer_controls.h"
#include "kitchens/pizza/pizza_manager.h"

namespace tc {

void PizzaManager::start() {
  star_of_trail = kit::trailPoints(trail);
  for (auto& item : plateItems)
    if (auto* a = item->get<Animator>()) a->setEnabled(false);
  kit::timeScale(0.8f);
  kit::steps(this).slide(Main_Bowl, 381).click().slide(flour_bag, -550).click().show(itemHand);
}

void PizzaManager::doughIngredientArrived(int cheer) {
  kit::cheer(cheer);
  kit::starBurst(star.get(), Main_Bowl->child(0));
  Main_Bowl->get<BoxTrigger>()->setEnabled(true);
}

void PizzaManager::doughIngredientDone(int cheer, const Ref<SceneObject>& next) {
  doughIngredientArrived(cheer);
  kit::steps(this).slide(next, -550).click().show(itemHand);
}

void PizzaManager::flourDone() { doughIngredientDone(0, Oil_Bottle); }
void PizzaManager::oilDone() { doughIngredientDone(1, Salt_bottle); }
void PizzaManager::saltDone() { doughIngredientDone(0, water_jugs); }

void PizzaManager::waterDone() {
  kit::interstitial();
  doughIngredientArrived(1);
  kit::steps(this)
      .slide(Main_Bowl, 0, {.delay = 0.5f})
      .show(Grinder)
      .slide(loadingback, 750)
      .slide(Grinder, -200, {.delay = 0.5f})
      .click()
      .show(rotateArrows)
      .call([this] { kit::toolOffered(Grinder.get()); });
}

void PizzaManager::beginDrag() {
  kit::beginFill({fill, val, Counter, loadingBar.get(), Framing}, kit::kPizzaDough,
                 {.owner = this, .afterStep = [this] { doughKneaded(); }, .done = [this] { grinderDone(); }});
}

void PizzaManager::EndDrag() { kit::endFill(fill); }

void PizzaManager::doughKneaded() {
  // The loose ingredients are dough now.
  for (int k = 1; k <= 5; ++k) Main_Bowl->child(k)->setActive(false);
}

void PizzaManager::grinderDone() {
  // The last two frames stay: the finished dough.
  for (size_t k = 0; k <= 6 && k < Framing.size(); ++k) kit::hide(Framing[k].get());
  kit::hide(rotateArrows.get());
  kit::toolDone(Grinder.get());
  if (auto* d = Grinder->get<newDrag>()) d->setEnabled(false);
  kit::hide(loadingback.get());
  kit::cheer(2);
  kit::steps(this)
      .slide(Grinder, -2000, {.delay = 0.5f})
      .call([this] {
        Animator* a = Main_Bowl->get<Animator>();
        a->setEnabled(true);
        a->play(bowlanim->name);
      })
      .then([this] { return kit::starTrail(starTrail.get(), star_of_trail); })
      .showNext(next1);
}

void PizzaManager::n1Work() {
  kit::selectClick();
  kit::hide(next1.get());
  kit::curtainWipe(this, blackImage, [this] {
    kit::interstitial();
    kit::hide(table1.get());
    kit::show(table2.get());
  }).call([this] { stoveCome(); });
}

}  // namespace tc
