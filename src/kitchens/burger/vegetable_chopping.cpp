// The vegetable table: each vegetable from the basket to the tray, cut with the
// knife (three cuts for the onion and the cucumber, two for the tomato), then
// dragged into its bowl; the next button clears the table.
#include "frame/game_manager.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

using namespace burger;

kit::ChoppingStation vegetablesManager::chopping() {
  return {*this, {basket, tray, knife, baskethand, KnifeHand, bowlsHand, star}};
}

// Each vegetable: in the basket, on the tray, its cut receiver, the chopped pieces' name, its bowl.
kit::ChopPiece vegetablesManager::vegetable(Vegetable v) {
  if (v == kOnion) return {basketItems.at(0), Onion, kOnionCut.find(*this), "onionforBowl", onionBowl};
  if (v == kCucumber) return {basketItems.at(1), Cucumber, kCucumberCut.find(*this), "cucmberforBowl", cucumberbowl};
  return {basketItems.at(2), Tomato, kTomatoCut.find(*this), "tomatoforBowl", tomatoBowl};
}

void vegetablesManager::start() {
  const Sprite* patty = pattiesImages.at(GameManager::Instance().selected_Pattie);
  for (Image* i : {pattie.get(), pattie_on_Bun.get(), pattie_for_character.get(), pattie_forface.get()}) {
    if (!i) throw MissingReference("a patty picture of vegetablesManager is not set");
    i->sprite = patty;
  }
  star_of_trail = kit::trailPoints(trail);
  chopping().setOut(basketItems, vegetable(kOnion));
}

// ---- to the tray ------------------------------------------------------------------

void vegetablesManager::onTray(Vegetable v) { chopping().onTray(vegetable(v), {.cheer = 4, .stars = star}); }

void vegetablesManager::b_Onion() { onTray(kOnion); }
void vegetablesManager::b_cucumber() { onTray(kCucumber); }
void vegetablesManager::b_tomato() { onTray(kTomato); }

// ---- cuts ------------------------------------------------------------------------
// The cut vegetable, with its last picture, becomes the piece for the bowl and
// loses its receiver: no more cuts.

void vegetablesManager::onion1Done() { chopping().cut(vegetable(kOnion)); }
void vegetablesManager::onion2Done() { chopping().cut(vegetable(kOnion)); }
void vegetablesManager::onion3Done() { chopping().lastCut(vegetable(kOnion), {.handAtOnce = true}); }
void vegetablesManager::cucmber1Done() { chopping().cut(vegetable(kCucumber)); }
void vegetablesManager::cucmber2Done() { chopping().cut(vegetable(kCucumber)); }
void vegetablesManager::cucmber3Done() { chopping().lastCut(vegetable(kCucumber), {.handAtOnce = true}); }

void vegetablesManager::tomato1Done() { chopping().cut(vegetable(kTomato), 0); }

void vegetablesManager::tomato2Done() { chopping().lastCut(vegetable(kTomato), {.cheer = 0, .handAtOnce = true}); }

// ---- bowls -------------------------------------------------------------------------

void vegetablesManager::bowlFilled(Vegetable v) {
  const kit::ChopPiece full = vegetable(v);
  kit::cheer(0);
  kit::starBurst(bufParticles.get(), full.bowl.get());
  chopping().nextPiece(full.bowl, vegetable(static_cast<Vegetable>(v + 1)));
}

void vegetablesManager::onion_Bowl_done() { bowlFilled(kOnion); }
void vegetablesManager::cucumber_Bowl_done() { bowlFilled(kCucumber); }

void vegetablesManager::Tomato_Bowl_done() {
  kit::cheer(0);
  kit::starBurst(bufParticles.get(), tomatoBowl.get());
  kit::showNext(firstNextBtn.get(), nullptr, false);
}

void vegetablesManager::nextBtnWork() {
  kit::interstitial();
  kit::hide(firstNextBtn.get());
  kit::cheer(1);
  kit::steps(this).slide(tray, -1800).hide(tray).slide(tomatoBowl, 1800, {.delay = 0.5f}).call([this] {
    for (auto* b : {cucumberbowl.get(), onionBowl.get(), tomatoBowl.get(), tableveg.get()}) kit::hide(b);
    kit::show(tableburger.get());
    Invoke(&vegetablesManager::platesComing, 1);
  });
}

}  // namespace tc
