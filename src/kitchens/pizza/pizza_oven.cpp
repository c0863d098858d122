// The oven, the cutter and the bear: the raw pizza is carried into the oven,
// the door closed, the switch turned; five seconds of baking; two cuts; then
// the bear on table 5 eats the four slices.
#include "frame/loading.h"
#include "kitchens/pizza/pizza_receivers.h"

namespace tc {

using namespace pizza;

namespace {
constexpr float kBake = 5.0f;
const Vec3 kHearth{-38.99997f, -38, 1};
// The oven up close while the pizza bakes, and back on the table: below the
// bunting and the banners' areas, and on the table below the home button.
const Vec3 kOvenUpClose{0, 60, 1};
const Vec3 kOvenOnTable{469, 25, 1};
}  // namespace

void pizzaManager2::nextWorkFor_Oven() {
  kit::selectClick();
  kit::hide(nextAfterTomatoBtn.get());
  kit::hide(New_Pizza.get());
  kit::show(ovenPizza.get());
  tween::scale(ovenPizza.get(), 1.3f, kit::kSlideTime);
  kit::steps(this).slide(ovenPizza, -500).click().slide(Oven, 469).click().show(OvenHand);
}

void pizzaManager2::ovenCollisionWork() {
  kit::cheer(1);
  ovenPizza->setParent(Oven.get(), true);
  kit::steps(this)
      .then([this] { return kit::carry(ovenPizza.get(), kHearth, 0.5f, 1); })
      .then([this] { return kit::carry(Oven.get(), kOvenUpClose, 1.5f, 1); })
      .call([this] {
        kOvenDoor(*this).setEnabled(true);
        kit::show(OvenDoorHand.get());
      });
}

void pizzaManager2::ovenOpenDoorWork() {
  kit::selectClick();
  kit::interstitial();
  kit::handDone(OvenDoorHand.get());
  Button& door = kOvenDoor(*this);
  kit::hide(&door.object());
  door.setEnabled(false);
  kit::show(&kOvenClosed(*this));
  kit::show(&kOvenSwitchHint(*this));
  kit::button(ovenSwitch.get()).setEnabled(true);
}

void pizzaManager2::ovenSwitchWOrk() {
  kit::loopCheer(17);  // the oven's hum, until the bell
  kit::button(ovenSwitch.get()).setEnabled(false);
  kit::hide(&kOvenSwitchHint(*this));
  kit::show(&kOvenGlow(*this));
  kit::show(&kOvenLamp(*this));
  tween::fade(&kit::need<CanvasGroup>(ovenPizza), 0, kBake).setDelay(0.5f).setEase(Ease::Linear);
  tween::fade(&kit::need<CanvasGroup>(BakedPizza), 1, kBake).setDelay(0.5f).setEase(Ease::Linear);
  tween::localRotate(ovenSwitch.get(), {0, 0, -90}, kBake)
      .setDelay(0.5f)
      .setEase(Ease::Linear)
      .onComplete(this, [this] {
        kit::stopLoop();
        kit::cheer(18);
        kit::hide(&kOvenLamp(*this));
      });
  StartCoroutine(pizaDone());
}

Routine pizzaManager2::pizaDone() {
  co_await WaitSeconds{kBake};
  kit::starBurst(smok.get(), Oven.get());
  kit::hide(&kOvenGlow(*this));
  kit::steps(this)
      .then([this] { return kit::carry(Oven.get(), kOvenOnTable, 1, 1); })
      .call([this] {
        kit::show(&kOvenDoor(*this).object());  // its button stays off
        kit::hide(&kOvenClosed(*this));
        BakedPizza->setParent(items.get(), true);
      })
      .then([this] {
        return kit::carry(BakedPizza.get(), {0, 0, 1}, 1.5f, 1);
      })
      .slide(Oven, 2000)
      .call([this] {
        BoxTrigger& box = kit::need<BoxTrigger>(BakedPizza);
        box.setEnabled(true);
        box.isTrigger = true;
        kit::need<OvenCOLIDE>(BakedPizza).setEnabled(true);
      })
      .slide(pizza_cutter, -700)
      .click()
      .show(Pizza_cutterHand);
}

void pizzaManager2::pizzaCutting() {
  pizaCounter += 1;
  if (pizaCounter == 1) {
    kit::cheer(3);
    kit::starBurst(ColorFulStars.get(), BakedPizza.get());
    kit::need<BoxTrigger>(BakedPizza).setEnabled(true);
    kit::show(pizza_cutter.get());
    kit::show(Pizza_cutterHand.get());
  }
  if (pizaCounter == 2) {
    kit::cheer(2);
    kit::photo("pizza", {BakedPizza.get()}, {&kBakedPizzaCutter(*this)});
    kit::steps(this)
        .then([this] { return kit::starTrail(starTrail.get(), star_of_trail); })
        .showNext(final_nextBtnBeforeEating);
  }
}

void pizzaManager2::finalNext() {
  kit::selectClick();
  kit::hide(final_nextBtnBeforeEating.get());
  kit::wipeTo(this, blackImage, table4, table5, {.interstitial = true})
      .show(character)
      .show(plate_for_character)
      .slide(plate_for_character, 0, {.delay = 1})
      .click()  // once: the loop source is for the sounds that loop
      .call([this] {
        showFace(1);
        aimAtSlice();
      })
      .show(characHand);
}

void pizzaManager2::aimAtSlice() {
  // The hand points at a slice still on the plate; "4", which ends the meal, comes last.
  for (const char* name : {"1", "2", "3", "4"})
    if (SceneObject* slice = plate_for_character->findChild(name); slice && slice->activeSelf()) {
      kit::aimHand(characHand.get(), slice, &characterFace->object());
      return;
    }
}

void pizzaManager2::characterDone() {
  kit::cheer(2);
  kit::need<ParticleEffect>(ConfettiBrust).play();
  kit::showNext(ComplitionButton.get(), nullptr, false);
}

void pizzaManager2::lastBtnWork() {
  kit::selectClick();
  // Keeps a second tap from loading the scene twice.
  kit::button(ComplitionButton.get()).setEnabled(false);
  Loading::LoadingScene("Selection");
}

}  // namespace tc
