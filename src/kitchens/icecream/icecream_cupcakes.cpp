// Table 2, the cupcakes: five paper cups onto the tray, five scoops of batter,
// the tray into the freezer, the door and the switch, the cupcakes rising, and
// their jumps to five places, of which the player picks one.
#include <array>

#include "kitchens/icecream/icecream_manager.h"
#include "platform/prefs.h"

namespace tc {

using namespace icecream;

namespace {
// The freezer up close while the cupcakes bake: low and no larger than its
// switch's hit area allows, clear of the banners above.
const Vec3 kFreezerUpClose{0, -75, 0};
constexpr float kFreezerUpCloseScale = 1.25f;
}  // namespace

void IceCream_Manager::itemsComing() {
  kit::steps(this).slide(mainTray, 0).click().show(cup_cakeGrid).call([this] {
    suggestions->text = "Select all the Cups";
    kit::show(&suggestions->object());
  });
}

void IceCream_Manager::CupCake_Index(int i) {
  kit::hit();
  kit::cheer(0);
  SceneObject* onTray = cupcakesIntray.at(i).get();
  kit::starBurst(starParticles.get(), onTray);
  kit::show(onTray);
  SceneObject* b = gridBtns.at(i).get();
  kit::button(b).interactable = false;
  kit::show(&kCupTick(*this, i));
  kit::starBurst(starShine.get(), b);
  // Every cup is to be chosen: the grid's hand goes on to one still left.
  for (auto& cup : gridBtns)
    if (kit::button(cup.get()).interactable) {
      kit::pointHand(cup_cakeGrid->findChild("hand"), cup.get());
      return;
    }
  kit::choiceMade(cup_cakeGrid.get());
  kit::steps(this)
      .slide(cup_cakeGrid, 2000, {.delay = 0.5f})
      .call([this] {
        kit::hide(cup_cakeGrid.get());
        // The hint belongs to the grid; "Select any one Cup" uses it again later.
        kit::hide(&suggestions->object());
      })
      .slide(mainTray, -500)
      .click()
      .slide(AtaBowl, 600)
      .click()
      .show(ataBowl_Hand);
}

void IceCream_Manager::scoopDone(int cheer, int k) {
  kit::cheer(cheer);
  kit::starBurst(starParticles.get(), kTrayPlaces(*this).at(static_cast<size_t>(k)).get());
  kit::need<BoxTrigger>(mainTray).setEnabled(true);
  // Its press put the spoon's canvas on the drag layer, and hidden before its
  // release it stayed there.
  engine().destroy(spoon->get<Canvas>());
  kit::show(spoon.get());
  kit::need<BoxTrigger>(spoon).setEnabled(true);
  kit::show(ataBowl_Hand.get());
}

void IceCream_Manager::cup_cake_Filling() { scoopDone(0, 0); }
void IceCream_Manager::cup_cake_Filling1() { scoopDone(1, 1); }
void IceCream_Manager::cup_cake_Filling2() { scoopDone(2, 2); }
void IceCream_Manager::cup_cake_Filling3() { scoopDone(3, 3); }

void IceCream_Manager::cup_cake_Filling4() {
  kit::interstitial();
  kit::cheer(0);
  kit::starBurst(starParticles.get(), kTrayPlaces(*this).at(4).get());
  kit::show(spoon.get());
  // Shown again it would be a piece; its work is done and it leaves with the bowl.
  kit::need<BoxTrigger>(spoon).setEnabled(false);
  kit::show(tray_For_Freezer.get());
  kit::hide(mainTray.get());
  kit::steps(this)
      .slide(AtaBowl, 2000, {.delay = 0.5f})
      .slide(Freezer, 517)
      .click()
      // The tray is carried in once the freezer stands still.
      .call([this] { kit::arm(tray_For_Freezer.get()); })
      .show(freezerHand);
}

void IceCream_Manager::ovenCollision() {
  kit::cheer(1);
  tray_For_Freezer->setParent(Freezer.get(), true);
  kit::steps(this)
      .then([this] {
        return kit::carry(tray_For_Freezer.get(), {-25, -10, 0}, 0.4f, 1, Ease::Linear);
      })
      .then([this] {
        tween::scale(Freezer.get(), kFreezerUpCloseScale, 1).setEase(Ease::Linear);
        return tween::localMove(Freezer.get(), kFreezerUpClose, 1);
      })
      .call([this] {
        kFreezerDoor(*this).setEnabled(true);
        kit::show(&kFreezerDoorHint(*this));
      });
}

void IceCream_Manager::Freezer_OpenDoorWork() {
  kit::selectClick();
  kit::closeDoor(kFreezerDoor(*this), kFreezerDoorHint(*this), kFreezerClosed(*this));
  kit::button(freezerSwitch.get()).setEnabled(true);
  kit::show(&kSwitchHint(*this));
}

void IceCream_Manager::FreezerSwicthWork() {
  kit::selectClick();
  kit::loopCheer(14);
  kit::button(freezerSwitch.get()).setEnabled(false);
  kit::hide(&kSwitchHint(*this));
  kit::steps(this)
      .then([this] {
        return tween::localRotate(freezerSwitch.get(), {0, 0, 90}, 0.1f);
      })
      .then([this] { return bake(); })
      .then([this] { return freezerOpens(); })
      .then([this] {
        tray_For_Freezer->setParent(items.get(), true);
        return kit::carry(tray_For_Freezer.get(), {-419, -67, 0}, 1, 1, Ease::Linear);
      })
      .call([this] {
        kit::cheer(13);
        kit::hide(tray_For_Freezer.get());
        kit::show(finalTray.get());
        confetti->play();
      })
      .slide(Freezer, 2000, {.delay = 0.5f})
      .call([this] {
        kit::hide(Freezer.get());
        Invoke(&IceCream_Manager::cupsArrangement, 0.5f);
      });
}

Tween IceCream_Manager::bake() {
  // The cupcakes rise and brighten one after the other while the switch turns
  // back; the switch's turn carries the chain on.
  constexpr std::array<float, 5> kStarts = {0, 0.3f, 0.5f, 0.7f, 0.9f};
  for (size_t k = 0; k < kStarts.size(); ++k)
    tween::color(bakedCakes.at(k).get(), Color{1, 1, 1, 1}, 5).setDelay(kStarts[k]).setEase(Ease::Linear);
  return tween::localRotate(freezerSwitch.get(), {0, 0, 0}, 5.9f).setEase(Ease::Linear);
}

Tween IceCream_Manager::freezerOpens() {
  kit::stopLoop();
  kit::cheer(15);
  kit::show(&kFreezerDoor(*this).object());
  kit::hide(&kFreezerClosed(*this));
  tween::scale(Freezer.get(), 1.2f, 1).setEase(Ease::Linear);
  return tween::localMoveX(Freezer.get(), 517, 1);
}

Tween IceCream_Manager::jumpCupcake(int k) {
  SceneObject* cupcake = last_cup_Cakes.at(k).get();
  SceneObject* place = emptySpaces.at(k).get();
  cupcake->setParent(place, true);
  // The landing point takes the place's world x and y: a few canvas units from its middle.
  Vec3 w = place->position();
  return tween::localJump(cupcake, {w.x, w.y, 0}, 500, 1, 1);
}

void IceCream_Manager::cupsArrangement() {
  auto jump = [this](int k) { return [this, k] { return jumpCupcake(k); }; };
  kit::steps(this)
      .then(jump(0))
      .call(kit::selectClick)
      .then(jump(1))
      .call(kit::selectClick)
      .slide(finalTray, 0)
      .then(jump(2))
      .call(kit::selectClick)
      .slide(finalTray, 739)
      .then(jump(3))
      .call(kit::selectClick)
      .slide(finalTray, 1059)
      .then(jump(4))
      .call([this] {
        kit::selectClick();
        for (auto& cupcake : last_cup_Cakes) kit::button(cupcake.get()).setEnabled(true);
        kit::choiceOffered(items.get());
        suggestions->text = "Select any one Cup";
        kit::show(&suggestions->object());
      })
      .slide(finalTray, 2000);
}

void IceCream_Manager::cupSelection(int i) {
  kit::choiceMade(items.get());
  kit::wrong();
  kit::starBurst(starParticles.get(), last_cup_Cakes.at(i).get());
  // One choice: the others take no press while the curtain closes.
  for (auto& cupcake : last_cup_Cakes) kit::button(cupcake.get()).setEnabled(false);
  Prefs& prefs = engine().prefs();
  prefs.setInt("cup", i);
  cupfront->sprite = allCuptFronts.at(prefs.getInt("cup"));
  kit::wipeTo(this, blackImage, table2, table3, {.delay = 0.5f}).call([this] { cupEnter(); });
}

}  // namespace tc
