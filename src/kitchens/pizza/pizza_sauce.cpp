// Table 2, the sauce: the stove is lit, six ingredients go into the pan, the
// sauce takes its colour, the fire goes out, and the pan jumps off the stove
// to be poured into the yellow bowl.
#include "kitchens/pizza/pizza_manager.h"

namespace tc {

using namespace pizza;

void PizzaManager::stoveCome() {
  kit::steps(this).slide(stove, 281).click().call([this] { stoveOnInd(); });
}

void PizzaManager::stoveOnInd() {
  kit::button(stoveSwitch.get()).setEnabled(true);
  kit::show(&kSwitchHint(*this));
}

void PizzaManager::stove_switch_work() {
  kit::selectClick();
  kit::button(stoveSwitch.get()).setEnabled(false);
  if (switchCount == 0) {
    fire->play();
    for (auto& burning : kStoveBurning(*this)) kit::show(burning.get());
    kit::hide(&kSwitchHint(*this));
    kit::show(&kSwitchOn(*this));
    kit::steps(this)
        .slide(pan, 193, {.delay = 0.5f})
        .slide(oil_botle, -550)
        .call([this] { switchCount += 1; })
        .show(hand1);
    return;
  }
  kit::stopLoop();
  for (auto& p : oilParticles) kit::hide(p.get());
  kit::hide(steam.get());
  for (auto& burning : kStoveBurning(*this)) kit::hide(burning.get());
  fire->object().setActive(false);
  fire->stop();
  kit::hide(&kSwitchHint(*this));
  kit::hide(&kSwitchOn(*this));
  Invoke(&PizzaManager::foryellowBowl, 1);
}

void PizzaManager::foryellowBowl() {
  kit::steps(this)
      .then([this] {
        return tween::localJump(pan.get(), {-542, 77, 0}, 200, 1, 1.5f, true);
      })
      .click()
      .slide(stove, 2000)
      .call([this] {
        kit::hide(stove.get());
        panToPiece();
      })
      .slide(yellowBowl, 500)
      .call([this] { kit::aimHand(hand1.get(), pan.get(), yellowBowl.get()); })
      .show(hand1);
}

void PizzaManager::panToPiece() {
  // From here the pan is only a piece named "pan", carried to the yellow bowl.
  // Its own canvas stays (only the raycaster goes): held, it is lifted above
  // the yellow bowl like every piece; let go, it draws in its place again.
  engine().destroy(pan->get<GraphicRaycaster>());
  kit::makeDraggable(pan.get(), {.solid = true});
}

void PizzaManager::panIngredientDone(int cheer, const Ref<SceneObject>& next, const std::function<void()>& extra) {
  kit::cheer(cheer);
  kit::starBurst(star.get(), &kPanStars(*this));
  if (extra) extra();
  kit::steps(this).slide(next, -550, {.ease = Ease::OutBack}).click().call([this] {
    kit::need<BoxTrigger>(pan).setEnabled(true);
    kit::show(hand1.get());
  });
}

void PizzaManager::panOil_Done() {
  kit::loopCheer(14);  // the sizzling, until the fire goes out
  panIngredientDone(3, garlic_bowl, [this] {
    for (auto& p : oilParticles) kit::show(p.get());
    kit::show(steam.get());
  });
}

void PizzaManager::garlicDone() { panIngredientDone(4, ketchup); }

void PizzaManager::ketchupDone() {
  kit::interstitial();
  panIngredientDone(0, salt, [this] {
    for (auto& first : kFirstInPan(*this)) kit::hide(first.get());
    kit::show(all_data_inPan.get());
  });
}

void PizzaManager::salt_inPan_Done() { panIngredientDone(1, black_pepper); }
void PizzaManager::black_pepperDone() { panIngredientDone(5, red_chilli); }

void PizzaManager::last_Tomato_Look() {
  kit::cheer(0);
  kit::starBurst(star.get(), &kPanStars(*this));
  // The pan stays closed: the switch is the next step.
  kit::steps(this)
      .then([this] {
        return tween::color(&kit::need<Image>(finalPanLook), {1, 1, 1, 1}, 2).setDelay(0.5f).setEase(Ease::Linear);
      })
      .click()
      .hide(all_data_inPan)
      .call([this] { stoveOnInd(); });
}

void PizzaManager::Lastred_chilli_Done() {
  kit::cheer(2);
  kit::steps(this)
      .slide(yellowBowl, 0)
      .then([this] { return kit::starTrail(starTrail.get(), star_of_trail); })
      .showNext(Next2);
}

void PizzaManager::n2Work() {
  kit::interstitial();
  kit::selectClick();
  kit::hide(Next2.get());
  kit::wipeTo(this, blackImage, table2, table3).call([this] { veg_plate(); });
}

}  // namespace tc
