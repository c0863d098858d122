// The burger table again: the patty onto the bun, ketchup, a cheese, tomato,
// onion and cucumber in that order, the upper bun; the star trail; the curtain
// to the character, who eats it; and the way back to the dish selection.
#include "frame/game_manager.h"
#include "frame/loading.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/vegetables_manager.h"
#include "platform/prefs.h"

namespace tc {

using namespace burger;

namespace {
constexpr float kBowlAtBun = 527;
}  // namespace

Animator& vegetablesManager::bunAnimator() { return kBunOnPlate(*this); }

void vegetablesManager::platesComing() {
  // Showing the table again woke the triggers of the pieces waiting on it; each
  // is armed in its turn, or the bun coming in past the bowls would take them.
  for (SceneObject* p :
       {&pattie->object(), ketchup_bottle.get(), tomato_bowl.get(), onion_bowl.get(), cucum_bowl.get()})
    kit::need<BoxTrigger>(p).setEnabled(false);
  // The patty is armed last: dropped on the bun while the ketchup slides in, its
  // step would point at a bottle not yet there.
  kit::steps(this)
      .slide(plateOF_pattie, -651)
      .click()
      .show(plate_of_burger)
      .slide(plate_of_burger, 22)
      .call([] { kit::cheer(1); })
      .show(ketchup_bottle)
      .slide(ketchup_bottle, 630)
      .call([this] {
        kit::cheer(1);
        kit::arm(&pattie->object());
        kit::show(pattiehand.get());
      });
}

void vegetablesManager::pattieDone() {
  kit::cheer(0);
  kit::starBurst(starParticles.get(), &pattie_on_Bun->object());
  kit::show(&pattie_on_Bun->object());
  kit::steps(this).slide(plateOF_pattie, -1400, {.delay = 0.5f}).call([this] {
    kit::show(ketchupHand.get());
    kit::arm(ketchup_bottle.get());
    kit::need<BoxTrigger>(bun).setEnabled(true);
  });
}

void vegetablesManager::ketchup_done() {
  kit::cheer(0);
  bunAnimator().setEnabled(false);
  kit::starBurst(starParticles.get(), &pattie_on_Bun->object());
  kit::show(cheese_grid.get());
}

void vegetablesManager::cheese_index(int i) {
  chooseOnGrid(cheese_grid.get(), i, cheese_On_Bun, cheeseImages, btns, starParticles.get(), nextBtn_forGrid.get());
  GameManager::Instance().selected_Cheese = i;
  cheese_for_character->sprite = cheeseImages.at(i);
  cheese_forface->sprite = cheeseImages.at(i);
}

void vegetablesManager::aftercheeseBtn() {
  kit::cheer(1);
  kCheeseOnBun(*this).setLocalScale({1, 1, 1});  // the cheese's pop may have been cut short
  kit::hide(nextBtn_forGrid.get());
  kit::hide(cheese_grid.get());
  kit::slide(plate_of_burger.get(), -280);
  kit::steps(this).slide(tomato_bowl, kBowlAtBun).call([this] {
    kit::need<BoxTrigger>(bun).setEnabled(true);
    kit::arm(tomato_bowl.get());
    kit::show(itemshand.get());
    bunAnimator().setEnabled(false);
  });
}

void vegetablesManager::toppingDone(SceneObject& layer, const Ref<SceneObject>& next, SceneObject& piece, float x) {
  kit::cheer(0);
  kit::starBurst(starParticles.get(), bun.get());
  kit::show(&layer);
  Ref<SceneObject> armed(&piece);
  kit::steps(this).slide(next, x, {.delay = 0.5f}).call([this, armed] {
    kit::need<BoxTrigger>(bun).setEnabled(true);
    kit::arm(armed.get());
    kit::show(itemshand.get());
    bunAnimator().setEnabled(false);
  });
}

void vegetablesManager::finalTomatoDone() { toppingDone(kTomatoLayer(*this), onion_bowl, *onion_bowl, kBowlAtBun); }
void vegetablesManager::finalOnionDone() { toppingDone(kOnionLayer(*this), cucum_bowl, *cucum_bowl, kBowlAtBun); }
void vegetablesManager::finalCucumberDone() {
  toppingDone(kCucumberLayer(*this), plate_of_upperBun, kUpperBunPiece(*this), 600);
}

void vegetablesManager::LastBunDone() {
  kit::cheer(7);
  kit::starBurst(starParticles.get(), bun.get());
  kit::steps(this).slide(plate_of_upperBun, 1800).slide(plate_of_burger, 22, {.delay = 0.5f}).call([this] {
    kit::photo("burger", {plate_of_burger.get()}, {starTrail.get()});
    Animator& a = bunAnimator();
    a.setEnabled(true);
    a.play(clips.at(0)->name);
    kit::starTrail(starTrail.get(), star_of_trail);
    Invoke(&vegetablesManager::btnOpen, 3);
  });
}

void vegetablesManager::btnOpen() { kit::showNext(nextForCharacter.get(), nullptr, false); }

void vegetablesManager::n1() {
  kit::cheer(1);
  kit::hide(nextForCharacter.get());
  kit::curtainWipe(this, blackImage,
                   [this] {
                     kit::interstitial();
                     kit::show(finalbg.get());
                   })
      .show(character)
      .slide(plate_for_character, 0, {.delay = 1})
      .call([this] {
        showFace(1);
        kit::show(characHand.get());
        // The face takes the burger once the plate has stopped: fed on the way,
        // the hand would come after the meal.
        kit::need<BoxTrigger>(characterFace->object()).setEnabled(true);
      });
}

void vegetablesManager::characterDone() {
  kit::cheer(5);
  kit::cheer(8);
  kit::showNext(final_nextbtn.get(), nullptr, false);
}

void vegetablesManager::n2() {
  kit::cheer(1);
  Loading::LoadingScene("Selection");
  engine().prefs().setInt("Level", 1);
}

void vegetablesManager::Home() {
  kit::cheer(1);
  Loading::LoadingScene("MainMenu");
}

}  // namespace tc
