// Table 1, the dough: flour, oil, salt and water into the bowl, then the
// grinder kneads it while the bar fills and the dough changes frame by frame.
#include "kitchens/pizza/pizza_manager.h"

namespace tc {

using namespace pizza;

kit::BatterTable PizzaManager::batter() {
  return kit::batterTableOf(*this, star, kBowlStars(*this), kLooseInBowl(*this));
}

void PizzaManager::start() {
  star_of_trail = kit::trailPoints(trail);
  // Items without an Animator are passed over; the others stand still until their animator is
  // enabled.
  for (auto& item : plateItems)
    if (auto* a = item->get<Animator>()) a->setEnabled(false);
  // At 0.8 a game second lasts 1.25 real ones.
  kit::timeScale(0.8f);
  kit::steps(this).slide(Main_Bowl, 381).click().slide(flour_bag, -550).click().show(itemHand);
}

void PizzaManager::flourDone() { batter().arrive(0, Oil_Bottle); }
void PizzaManager::oilDone() { batter().arrive(1, Salt_bottle); }
void PizzaManager::saltDone() { batter().arrive(0, water_jugs); }

void PizzaManager::waterDone() {
  kit::interstitial();
  kit::BatterTable table = batter();
  table.arrived(1);
  table.bringGrinder(kit::steps(this).slide(Main_Bowl, 0, {.delay = 0.5f}), 0.5f);
}

void PizzaManager::beginDrag() {
  batter().grind(kit::kPizzaDough, [this] { grinderDone(); });
}

void PizzaManager::EndDrag() { batter().stopGrinding(); }

void PizzaManager::grinderDone() {
  // The last two frames stay: the finished dough.
  kit::Steps away = batter().grinderAway({.delay = 0.5f, .keepFrom = 7});
  kit::cheer(2);
  away.call([this] {
        Animator& a = kit::need<Animator>(Main_Bowl);
        a.setEnabled(true);
        a.play(bowlanim->name);
      })
      .then([this] { return kit::starTrail(starTrail.get(), star_of_trail); })
      .showNext(next1);
}

void PizzaManager::n1Work() {
  kit::selectClick();
  kit::hide(next1.get());
  kit::wipeTo(this, blackImage, table1, table2, {.interstitial = true}).call([this] { stoveCome(); });
}

}  // namespace tc
