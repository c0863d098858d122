// The vegetable table: each vegetable from the basket to the tray, cut with the
// knife (three cuts for the onion and the cucumber, two for the tomato), then
// dragged into its bowl; the next button clears the table.
#include "frame/game_manager.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

namespace {
constexpr kit::Slide kBounceIn{.ease = Ease::OutBack};
constexpr float kBasketIn = -670, kBasketOut = -1800;
constexpr float kTrayIn = 118;
constexpr float kBowlIn = 722, kBowlOut = 1400;
constexpr float kKnifeIn = -624, kKnifeOut = -1400;
}  // namespace

void vegetablesManager::start() {
  const Sprite* patty = pattiesImages.at(GameManager::Instance().selected_Pattie);
  for (Image* i : {pattie.get(), pattie_on_Bun.get(), pattie_for_character.get(), pattie_forface.get()}) {
    if (!i) throw MissingReference("a patty picture of vegetablesManager is not set");
    i->sprite = patty;
  }
  star_of_trail = kit::trailPoints(trail);
  for (auto& item : basketItems) item->get<Animator>()->setEnabled(false);
  kit::steps(this)
      .slide(basket, kBasketIn, kBounceIn)
      .click()
      .slide(tray, kTrayIn, kBounceIn)
      .click()
      .slide(onionBowl, kBowlIn, kBounceIn)
      .click()
      .call([this] { kit::aimHand(baskethand.get(), basketItems.at(0).get(), tray.get()); })
      .show(baskethand)
      .call([this] { kit::arm(basketItems.at(0).get(), {.animator = true}); });
}

// ---- to the tray ------------------------------------------------------------------

void vegetablesManager::onTray(SceneObject& vegetable) {
  kit::cheer(4);
  kit::show(&vegetable);
  kit::starBurst(star.get(), &vegetable);
  // The knife is armed with its hand: its first press makes its home, and one
  // while it slides in would make that a spot near the edge.
  kit::steps(this)
      .slide(basket, kBasketOut, {.delay = 0.5f})
      .call([this] {
        kit::show(knife.get());
        knife->get<BoxTrigger>()->setEnabled(false);
      })
      .slide(knife, kKnifeIn)
      .click()
      .show(KnifeHand)
      .call([this] { kit::arm(knife.get()); });
}

void vegetablesManager::b_Onion() { onTray(*Onion); }
void vegetablesManager::b_cucumber() { onTray(*Cucumber); }
void vegetablesManager::b_tomato() { onTray(*Tomato); }

// ---- cuts ------------------------------------------------------------------------

void vegetablesManager::cutDone(SceneObject& vegetable) {
  kit::starBurst(star.get(), &vegetable);
  kit::show(knife.get());
  kit::show(KnifeHand.get());
  vegetable.child(0)->get<BoxTrigger>()->setEnabled(true);
}

void vegetablesManager::lastCut(SceneObject& vegetable, const char* piece, SceneObject& bowl) {
  kit::starBurst(star.get(), &vegetable);
  kit::show(bowlsHand.get());
  // The knife stays hidden on its way out; the next vegetable shows it again.
  tween::localMoveX(knife.get(), kKnifeOut, kit::kSlideTime);
  tween::localMoveX(tray.get(), 0, kit::kSlideTime);
  // The cut vegetable, with its last picture, is now the piece for the bowl: no
  // more cuts, as its receiver goes.
  kit::makeDraggable(vegetable.child(0), {.rename = piece, .solid = true});
  bowl.get<BoxTrigger>()->setEnabled(true);
}

void vegetablesManager::onion1Done() { cutDone(*Onion); }
void vegetablesManager::onion2Done() { cutDone(*Onion); }
void vegetablesManager::onion3Done() { lastCut(*Onion, "onionforBowl", *onionBowl); }
void vegetablesManager::cucmber1Done() { cutDone(*Cucumber); }
void vegetablesManager::cucmber2Done() { cutDone(*Cucumber); }
void vegetablesManager::cucmber3Done() { lastCut(*Cucumber, "cucmberforBowl", *cucumberbowl); }

void vegetablesManager::tomato1Done() {
  kit::cheer(0);
  cutDone(*Tomato);
}

void vegetablesManager::tomato2Done() {
  kit::cheer(0);
  lastCut(*Tomato, "tomatoforBowl", *tomatoBowl);
}

// ---- bowls -------------------------------------------------------------------------

void vegetablesManager::bowlFilled(SceneObject& bowl, const Ref<SceneObject>& nextBowl, SceneObject& nextItem) {
  kit::cheer(0);
  kit::starBurst(bufParticles.get(), &bowl);
  kit::slide(tray.get(), kTrayIn);
  Ref<SceneObject> item(&nextItem);
  kit::steps(this)
      .slide(basket, kBasketIn)
      .click()
      .slide(&bowl, kBowlOut, {.delay = 0.5f})
      .slide(nextBowl, kBowlIn)
      .click()
      // The basket's hand points at the vegetable whose turn it is.
      .call([this, item] { kit::aimHand(baskethand.get(), item.get(), tray.get()); })
      .show(baskethand)
      .call([this, item] {
        kit::arm(item.get(), {.animator = true});
        tray->get<BoxTrigger>()->setEnabled(true);
      });
}

void vegetablesManager::onion_Bowl_done() { bowlFilled(*onionBowl, cucumberbowl, *basketItems.at(1)); }
void vegetablesManager::cucumber_Bowl_done() { bowlFilled(*cucumberbowl, tomatoBowl, *basketItems.at(2)); }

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
    Invoke("platesComing", 1);
  });
}

}  // namespace tc
