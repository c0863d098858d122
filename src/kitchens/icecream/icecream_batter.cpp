// Table 1, the batter: the bowl, seven ingredients (two behind caps), a sauce
// from the grid, the grinder, and the curtain to the cupcake table.
#include "frame/game_manager.h"
#include "interaction/pointer_controls.h"
#include "kitchens/icecream/icecream_manager.h"

namespace tc {

using namespace icecream;

kit::BatterTable IceCream_Manager::batter() {
  return kit::batterTableOf(*this, starParticles, kBowlSauce(*this).object(), kLooseInBowl(*this));
}

void IceCream_Manager::start() {
  kit::steps(this).slide(Main_Bowl, 381).click().slide(sugarBottle, -550).click().call([this] {
    kit::show(&kCapHint(*this));
    // The cap is for this step: pressed while the bottle slides in, it would open too early.
    kit::button(sugarcap.get()).setEnabled(true);
  });
}

void IceCream_Manager::capWorking() { capPressed(*sugarcap, capHand.get(), &IceCream_Manager::capDone); }

void IceCream_Manager::capDone() {
  kit::timeScale(0.8f);
  kit::capOff(sugarcap.get(), sugarBottle.get(), itemHand.get());
}

// Off at once, like the sugar's cap: a second press must not open it twice.
void IceCream_Manager::milkCapBtnWork() { capPressed(*milkCap, milkcapHand.get(), &IceCream_Manager::McapDone); }

void IceCream_Manager::McapDone() {
  kit::starBurst(starParticles.get(), milk_bottle.get());
  kit::capOff(milkCap.get(), milk_bottle.get(), milkHand.get());
}

void IceCream_Manager::capPressed(SceneObject& cap, SceneObject* hand, MethodName done) {
  kit::cheer(4);
  batter().openCap(cap, hand, done);
}

void IceCream_Manager::sugarDone() { batter().arrive(0, flour_bag); }
void IceCream_Manager::flourDone() { batter().arrive(1, Oil_Bottle); }

void IceCream_Manager::oilDone() {
  batter().arrive(2, egg_bowl, {.arrived = [this] { kEggTwinkle(*this).setEnabled(true); }});
}

void IceCream_Manager::eggDone() {
  kit::BatterTable table = batter();
  table.arrived(3);
  table.bringNext(kit::steps(this).then([this] {
    Tween out = kit::slide(egg_bowl.get(), -2000);
    // The empty bowl leaves: shown again it would be a piece to drop in once more.
    kit::need<BoxTrigger>(egg_bowl).setEnabled(false);
    return out;
  }),
                  Salt_bottle);
}

void IceCream_Manager::saltDone() {
  kit::interstitial();
  batter().arrived(0);
  kit::steps(this).slide(Main_Bowl, -315, {.delay = 0.5f}).click().slide(milk_bottle, 550).call([this] {
    kit::show(milkcapHand.get());
    kit::button(milkCap.get()).setEnabled(true);
  });
}

void IceCream_Manager::milkDone() { batter().arrive(2, butterCube_Bowl, {.x = 550, .hand = milkHand}); }

void IceCream_Manager::butterCubeDone() {
  kit::cheer(0);
  // The home button is at the top left here, clear of the sauce grid: it does not move aside.
  kit::steps(this).slide(Main_Bowl, 0).show(KetchupGrid);
}

void IceCream_Manager::KetchupIndex(int i) {
  kit::choose(KetchupGrid.get(), i, {.next = next1.get()});
  ketcup->sprite = all_ketcup_Bottle_layers.at(i);
  ketchupLayer->sprite = all_ketcup_layers.at(i);
  ketcupInBowl->sprite = all_ketcup_layers.at(i);
  ketchupDropLayer->sprite = all_ketchup_dropLayer.at(i);
  GameManager::Instance().selectedCone = i;
  const Color batter = batterColours.at(i);
  for (auto& picture : batterPictures) picture->color = batter;
  kit::restartAnimator(&kBowlSauce(*this).object());
  kit::timeScale(1);
}

void IceCream_Manager::next1Work() {
  kit::selectClick();
  kit::hide(next1.get());
  // The sauce is chosen: the leaving grid takes no more presses (each would bring next1 back).
  for (SceneObject* b : KetchupGrid->children())
    if (auto* button = b->get<Button>()) button->setEnabled(false);
  kit::need<Animator>(Main_Bowl).setEnabled(false);
  kit::starBurst(starParticles.get(), &kBowlSauce(*this).object());
  kit::show(&kSauceInBowl(*this));
  kit::hide(&kSauceLayer(*this));
  batter().bringGrinder(kit::steps(this).slide(KetchupGrid, 3000).call([this] {
    kit::hide(KetchupGrid.get());
    kit::need<BoxTrigger>(Main_Bowl).setEnabled(true);
  }),
                        0.5f);
}

void IceCream_Manager::beginDrag() {
  batter().grind(kit::kIceCreamMixer, [this] { grinderDone(); });
}

void IceCream_Manager::EndDrag() { batter().stopGrinding(); }

void IceCream_Manager::grinderDone() {
  kit::cheer(13);
  confetti->play();
  kit::BatterTable table = batter();
  // The batter's last pictures stay, the turning one (8) and its animated one (7).
  kit::Steps away = table.grinderAway({.keepFrom = 7});
  kit::need<Animator>(Framing.at(7)).setEnabled(true);
  away.showNext(next2);
}

void IceCream_Manager::next2Work() {
  kit::selectClick();
  // Gone with its table in the middle of the wipe; until then a second press would wipe twice.
  kit::hide(next2.get());
  kit::wipeTo(this, blackImage, table1, table2, {.interstitial = true}).call([this] { itemsComing(); });
}

}  // namespace tc
