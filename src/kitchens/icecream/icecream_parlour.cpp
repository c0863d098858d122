// Table 3 and the bear: the cup filled at one of three machines that lock each
// other while one pours, candies and a toffee on top, the till with three
// money pieces and the card, and the cup carried to the bear's mouth.
#include <array>

#include "kitchens/icecream/icecream_manager.h"
#include "platform/tween_animation.h"

namespace tc {

using namespace icecream;

namespace {
constexpr std::array<float, 3> kMachineX = {-376, 0, 376};
constexpr std::array<float, 3> kCandyX = {-326, 0, 326};
// Where the cup goes as the bear eats it, on the character table: the bear's
// mouth (the bear sits low enough to leave the bunting clear).
const Vec3 kIntoTheMouth{12, 339, 1};
}  // namespace

void IceCream_Manager::cupEnter() {
  kit::steps(this).slide(cup, 0, {.ease = Ease::OutBack}).click().call([this] {
    // The machines are for the cup that stands before them.
    for (auto& machine : kMachines(*this)) kit::button(machine.get()).setEnabled(true);
    kit::choiceOffered(iceCreamMachines.get());
  });
}

void IceCream_Manager::IceCreamMachineWork(int i) {
  kit::selectClick();
  kit::hide(cream_mainParent.get());
  const std::array<const std::vector<const Sprite*>*, 3> creams = {&all_Creams1, &all_Creams2, &all_Creams3};
  if (i < 0 || i >= static_cast<int>(creams.size())) return;
  kit::choiceMade(iceCreamMachines.get());
  for (size_t k = 0; k < all_Creams1.size(); ++k) creamOnCup.at(k)->sprite = creams[i]->at(k);
  for (auto& layer : creamOnCup) layer->setFillAmount(0);
  // Pressed again while it pours, the machine starts over.
  stopMachineRun();
  for (size_t k = 0; k < Ice_machines_layer.size(); ++k)
    Ice_machines_layer[k]->object().setActive(static_cast<int>(k) == i);
  // Full again: a machine may pour as often as the player likes.
  Ice_machines_layer.at(i)->setFillAmount(1);
  const std::vector<Ref<SceneObject>> machines = kMachines(*this);
  for (int k = 0; k < static_cast<int>(machines.size()); ++k)
    if (k != i) kit::button(machines[static_cast<size_t>(k)].get()).interactable = false;
  kit::steps(this)
      .then([this, i] { return tween::localMoveX(cup.get(), kMachineX[i], kit::kSlideTime); })
      .then([this, i] {
        machineArrived(i);
        return tween::fillAmount(Ice_machines_layer[i].get(), 0, 0.5f).setDelay(2);
      })
      .call([this, machines] {
        for (auto& machine : machines) kit::button(machine.get()).interactable = true;
        kit::starBurst(starParticles.get(), &kCupStars(*this));
        Delay();
      });
}

void IceCream_Manager::machineArrived(int i) {
  kit::show(cream_mainParent.get());
  kit::restartAnimator(kMachines(*this).at(static_cast<size_t>(i)).get());
  kit::restartAnimator(cup.get());
}

void IceCream_Manager::stopMachineRun() {
  engine().tweens().killTarget(cup.get());
  for (auto& layer : Ice_machines_layer) engine().tweens().killTarget(layer.get());
}

void IceCream_Manager::Delay() {
  StartCoroutine(DelayCalling(1, [this] { kit::showNext(next3.get(), nullptr, false); }));
}

Routine IceCream_Manager::DelayCalling(float seconds, std::function<void()> action) {
  co_await WaitSeconds{seconds};
  action();
}

void IceCream_Manager::n3Work() {
  kit::interstitial();
  kit::selectClick();
  kit::hide(next3.get());
  // The machines are done: neither a run still pouring nor a next button still
  // to come follows the cup to the toppings.
  stopMachineRun();
  StopAllCoroutines();
  kit::slide(cup.get(), 0);
  kit::hide(iceCreamMachines.get());
  kit::show(candyMachines.get());
  kit::need<Animator>(cup).setEnabled(false);
  kit::show(cream_mainParent.get());
  for (auto& layer : creamOnCup) layer->setFillAmount(1);
}

void IceCream_Manager::IceCreamCandyWork(int i) {
  kit::choiceMade(candyMachines.get());
  kit::selectClick();
  candies->sprite = allCandies.at(i);
  kit::hide(&candies->object());
  kit::showNext(next4.get(), nullptr, false);
  // The cup goes to the machine pressed last.
  engine().tweens().killTarget(cup.get());
  kit::steps(this)
      .then([this, i] { return tween::localMoveX(cup.get(), kCandyX.at(i), kit::kSlideTime); })
      .call([this, i] { candyArrived(i); });
}

void IceCream_Manager::candyArrived(int i) {
  if (i == 0) kit::click();
  kit::restartAnimator(kCandyMachines(*this).at(static_cast<size_t>(i)).get());
  pieceOnShow(*candies, allCandies, i);
}

void IceCream_Manager::pieceOnShow(Image& picture, const std::vector<const Sprite*>& pictures, int i) {
  picture.sprite = pictures.at(i);
  kit::show(&picture.object());
  picture.setNativeSize();
  kit::replay(&picture.object());
  kit::starBurst(starParticles.get(), &kCupStars(*this));
}

void IceCream_Manager::n4Work() {
  kit::selectClick();
  kit::slide(cup.get(), 0);
  kit::hide(next4.get());
  kit::hide(candyMachines.get());
  kit::show(ToffiesMachines.get());
  for (auto& machine : kCandyMachines(*this)) kit::need<Animator>(machine).setEnabled(false);
}

void IceCream_Manager::IceCreamToffieWork(int i) {
  kit::choiceMade(ToffiesMachines.get());
  kit::showNext(next5.get(), nullptr, false);
  pieceOnShow(*toffies, allToffies, i);
}

void IceCream_Manager::n5work() {
  kit::selectClick();
  kit::hide(next5.get());
  kit::photo("icecream", {cup.get()});
  confetti->play();
  kit::show(CashPanel.get());
}

void IceCream_Manager::CashMachineWOrkDone() {
  kit::cheer(2);
  kit::starBurst(starParticles.get(), &kTillStars(*this));
  moneyHandOn();
  int32_t before = c;
  c += 1;
  if (before != 2) return;
  kit::steps(this).slide(card, 646).call([this] { kit::arm(card.get()); }).show(atmHand);
}

void IceCream_Manager::moneyHandOn() {
  // The hand came on the first piece; it goes on to a piece still to pay with.
  SceneObject* hand = CashPanel->findDescendant("moneyHand");
  if (!hand) return;
  hand->setParent(CashPanel.get(), true);
  for (const char* k : {"1", "2", "3"}) {
    SceneObject* money = CashPanel->findChild(std::string("money") + k);
    if (money && money->activeSelf()) {
      kit::aimHand(hand, money, CashPanel->findChild(std::string("outline") + k));
      kit::show(hand);
      return;
    }
  }
  kit::handDone(hand);
}

void IceCream_Manager::atmDone() {
  kit::interstitial();
  kit::cheer(13);
  confetti->play();
  kit::steps(this)
      .curtainIn(blackImage, 0.5f)
      .then([this] {
        cupToTheBear();
        return tween::localMoveY(cup.get(), -822, 0);
      })
      .call([this] {
        kit::hide(table3.get());
        kit::show(CharacterBg.get());
      })
      .curtainOut(blackImage)
      .then([this] {
        tween::scale(cup.get(), 0.8f, 0.5f).setDelay(0.5f);
        return tween::localMove(cup.get(), {0, -20, 0}, 0.5f).setDelay(0.5f);
      })
      .click()
      // Armed once it stands before the bear: held while it rises, it would be dropped half-way.
      .call([this] { kit::arm(cup.get()); })
      .show(characHand);
}

void IceCream_Manager::cupToTheBear() {
  cup->setParent(CharacterTable.get(), true);
  showFace(1);
  for (auto& topping : kCupToppings(*this)) {
    std::vector<TweenAnimation*> anims;
    topping->getAll(anims);
    for (auto* a : anims) engine().destroy(a);
  }
  kit::makeDraggable(cup.get(), {.colliderOn = false});
}

void IceCream_Manager::characDone() {
  showFace(2);
  kit::steps(this)
      .then([this] {
        tween::scale(cup.get(), 0.0f, 1.5f).setEase(Ease::Linear);
        return tween::localMove(cup.get(), kIntoTheMouth, 1.5f).setEase(Ease::Linear);
      })
      .call([this] {
        kit::cheer(13);
        showFace(1);
        confetti->play();
        kit::showNext(next6.get(), nullptr, false);
      });
}

}  // namespace tc
