// Table 4, the assembly: the dough rolled while its bar fills, onto the tray,
// the sauce, the cheese grated (a second bar), the three topping bowls, then
// capsicum and tomato cut over the pizza with two more bars.
#include "interaction/pointer_controls.h"
#include "kitchens/pizza/pizza_manager2.h"

namespace tc {

using namespace pizza;

namespace {
constexpr float kShrinkTime = 5.6f;  // a tool's piece shrinks while its bar runs
// Where the grater and the cutters rest: clear of the home and settings
// buttons and the bunting, over the pizza while they work, low enough that the
// tool they hold, moved as far as it goes, keeps its hit area clear of the
// banners.
const Vec3 kGraterWaits{600, 110, 1};
const Vec3 kGraterOverPizza{33, 90, 1};
const Vec3 kCutterOverPizza{0, 120, 0};

// A tool's drag and the bar its drag events work, off (or on again).
void disableControl(SceneObject* o, bool off = true) {
  if (auto* d = o->get<newDrag>()) d->setEnabled(!off);
  if (auto* e = o->get<EventTrigger>()) e->setEnabled(!off);
}
void playConfetti(const Ref<SceneObject>& confetti) { kit::need<ParticleEffect>(confetti).play(); }
}  // namespace

void pizzaManager2::start() {
  star_of_trail = kit::trailPoints(trail);
  // PizzaManager ran its tables at time scale 0.8; from here on, waits and tweens count in full
  // seconds.
  kit::timeScale(1);
  kit::steps(this).slide(doughBowl, -627).click().show(hand1);
}

void pizzaManager2::dough_shadowDone() {
  kit::cheer(20);
  kit::starBurst(star.get(), shadow.get());
  tween::scale(&kDoughLump(*this), 1, 0.5f).setEase(Ease::OutBack);
  StartCoroutine(rollerComing());
}

Routine pizzaManager2::rollerComing() {
  // Lets the half-second scaling started by dough_shadowDone finish before the bowl slides away.
  co_await WaitSeconds{0.5f};
  kit::steps(this)
      .slide(doughBowl, -2000)
      .show(roller)
      .slide(shadow, 0)
      .then([this] {
        kit::show(LoadingBack.get());
        return tween::localMoveY(roller.get(), -161, kit::kSlideTime);
      })
      .click()  // once: the loop source is for the sounds that loop
      .show(rollerHand);
}

void pizzaManager2::beginDrag() {
  kit::beginFill(*this, {fill, val, Counter, loadingBar.get(), Framing}, kit::kPizzaRoller,
                 {.afterStep =
                      [this] {
                        if (Counter == 1) kit::hide(&kDoughLump(*this));
                      },
                  .done = [this] { rolled(); }});
}

void pizzaManager2::EndDrag() { kit::endFill(fill); }

void pizzaManager2::rolled() {
  kit::cheer(21);
  kit::starBurst(star.get(), dough_afterRoller.get());
  kit::handDone(rollerHand.get());
  disableControl(roller.get());
  kit::hide(LoadingBack.get());
  kit::steps(this)
      .then([this] { return tween::localMoveY(roller.get(), -1000, kit::kSlideTime).setDelay(1); })
      .hide(roller)
      .hide(shadow)
      .call([this] {
        kit::show(dough_afterRoller.get());
        tween::color(&kit::need<Image>(dough_afterRoller), {0, 0, 0, 0}, 0.5f);
        tween::color(&kit::need<Image>(dough_for_pizaTray), {1, 1, 1, 1}, 0.5f);
      })
      .slide(dough_afterRoller, -515)
      .click()
      .hide(dough_afterRoller)
      .slide(pizaTray, 500)
      .click()
      .show(doughhand)
      .call([this] { kit::arm(dough_for_pizaTray.get()); });
}

void pizzaManager2::pizzaDoughDone() {
  kit::cheer(22);
  kit::starBurst(star.get(), pizaTray.get());
  tween::scale(&kTrayBase(*this), 1, 0.5f).setEase(Ease::OutBack);
  kit::steps(this).slide(tomatoBowl, -550).click().show(doughhand).call([this] {
    kit::need<BoxTrigger>(pizaTray).setEnabled(true);
  });
}

void pizzaManager2::tomatoSauceDone() {
  // "Super!" and the clicks once each: on the loop source they would repeat until the oven.
  kit::cheer(4);
  kit::starBurst(star.get(), pizaTray.get());
  tween::scale(pizaTray.get(), 1.5f, 0.5f).setDelay(0.5f);
  kit::steps(this)
      .slide(pizaTray, -550, {.delay = 0.5f})
      .click()
      .slide(cheese_plate, 183)
      .click()
      .then([this] {
        kit::show(cheeseCutter.get());
        return tween::localMove(cheeseCutter.get(), kGraterWaits, kit::kSlideTime);
      })
      .click()
      .call([this] {
        kCheese(*this).setEnabled(true);
        kit::show(cheese_hand.get());
      });
}

void pizzaManager2::cheeseCOl_Done() {
  kit::cheer(23);
  kit::starBurst(ColorFulStars.get(), cheeseCutter.get());
  // Grated only once over the pizza, with its hand: a rub on the way stopped
  // the block's growing, and the grater then never came over the pizza.
  disableControl(&kGraterBlock(*this));
  kit::steps(this)
      .then([this] { return tween::scale(&kGraterBlock(*this), 0.7f, 0.5f).setEase(Ease::OutBack); })
      .then([this] { return tween::localMove(cheeseCutter.get(), kGraterOverPizza, 0.5f); })
      .call([this] { disableControl(&kGraterBlock(*this), false); })
      .show(cutterHand);
  kit::steps(this)
      .slide(cheese_plate, 2000)
      .then([this] {
        tween::scale(pizaTray.get(), 1.7f, 0.5f);
        return kit::slide(pizaTray.get(), 0);
      })
      .call([this] {
        loadingBar->setFillAmount(0);
        kit::show(LoadingBack.get());
      });
}

void pizzaManager2::beginToolFill(bool& started, int32_t& counter, std::vector<Ref<SceneObject>>& framing,
                                  const kit::FillSpec& spec, SceneObject& piece, float size,
                                  std::function<void()> done) {
  Ref<SceneObject> shrinking(&piece);
  kit::beginFill(*this, {fill, started, counter, loadingBar.get(), framing}, spec,
                 {.done = std::move(done),
                  .onPlay =
                      [shrinking, size] {
                        // A fresh shrink from where the last one was paused.
                        engine().tweens().killTarget(shrinking.get());
                        tween::scale(shrinking.get(), size, kShrinkTime);
                      },
                  .onPause = [shrinking] { engine().tweens().pauseTarget(shrinking.get()); }});
}

void pizzaManager2::beginDragForCheese() {
  beginToolFill(cheseVal, CheeseCounter, CheeseFraming, kit::kPizzaCheese, kGraterBlock(*this), 0.25f,
                [this] { cheeseGrated(); });
}
void pizzaManager2::EndDragForCheese() { kit::endFill(fill); }

void pizzaManager2::cheeseGrated() {
  kit::cheer(1);
  playConfetti(ConfettiBrust);
  kit::handDone(cutterHand.get());
  disableControl(&kGraterBlock(*this));
  kit::hide(LoadingBack.get());
  kit::steps(this)
      .then([this] {
        return tween::localMove(cheeseCutter.get(), {2000, kGraterOverPizza.y, 1}, kit::kSlideTime).setDelay(1);
      })
      .hide(cheeseCutter)
      .showNext(nextPizza_btn);
}

void pizzaManager2::nextPizzaBtnWork() {
  kit::interstitial();
  kit::selectClick();
  kit::hide(nextPizza_btn.get());
  kit::hide(pizaTray.get());
  kit::steps(this).slide(New_Pizza, -400).slide(mashroomBowl, 550).show(pizaHand);
}

void pizzaManager2::toppingPlaced(int cheer, SceneObject& topping, SceneObject& mark, bool rearm) {
  kit::cheer(cheer);
  kit::starBurst(ColorFulStars.get(), New_Pizza.get());
  if (rearm) kit::need<BoxTrigger>(New_Pizza).setEnabled(true);
  kit::show(&topping);
  kit::hide(&mark);
}

void pizzaManager2::mashroomDone() {
  toppingPlaced(0, kMushrooms(*this), kMarkMushroom(*this), true);
  kit::steps(this).slide(oliveBowl, 550).click().show(pizaHand);
}

void pizzaManager2::oliveDone() {
  toppingPlaced(1, kOlives(*this), kMarkOlive(*this), true);
  kit::steps(this).slide(kababBowl, 550).click().show(pizaHand);
}

void pizzaManager2::kababDone() {
  tween::scale(&kMarkKabab(*this), 0.0f, 0);
  toppingPlaced(3, kKababs(*this), kMarkKabab(*this), false);
  kit::steps(this)
      .slide(capsicumCutter, 233)
      .slide(capsicumBowl, 674)
      .click()
      .call([this] { kCapsicumInBowl(*this).setEnabled(true); })
      .show(CapsicumHAND);
}

void pizzaManager2::vegetableArrived(int cheer, const Cutter& cutter, SceneObject& bowl) {
  kit::cheer(cheer);
  kit::starBurst(ColorFulStars.get(), &cutter.tool);
  kit::show(LoadingBack.get());
  loadingBar->setFillAmount(0);
  Ref<SceneObject> tool(&cutter.tool), piece(&cutter.piece), hand(&cutter.hand), b(&bowl);
  // Cut only once over the pizza, with its hand (as the cheese is grated).
  disableControl(piece.get());
  kit::steps(this)
      .then([piece] { return tween::scale(piece.get(), 1, 0.5f).setEase(Ease::OutBack); })
      .then([this, tool, b] {
        tween::localMoveX(b.get(), 2000, kit::kSlideTime);  // the bowl was emptied and hidden: it only leaves
        kit::slide(New_Pizza.get(), 0);
        return tween::localMove(tool.get(), kCutterOverPizza, kit::kSlideTime);
      })
      .click()
      .call([piece] { disableControl(piece.get(), false); })
      .show(hand);
}

void pizzaManager2::vegetableCut(int cheer, const Cutter& cutter) {
  kit::cheer(cheer);
  playConfetti(ConfettiBrust);
  kit::hide(&cutter.hand);
  disableControl(&cutter.piece);
  kit::hide(LoadingBack.get());
}

pizzaManager2::Cutter pizzaManager2::capsicum() {
  return {*capsicumCutter, kCapsicumPiece(*this), kCapsicumHand(*this)};
}
pizzaManager2::Cutter pizzaManager2::tomato() { return {*tomatoCutter, kTomatoPiece(*this), kTomatoHand(*this)}; }

void pizzaManager2::capsicumDone() { vegetableArrived(4, capsicum(), *capsicumBowl); }

void pizzaManager2::tomatoDone() {
  kit::interstitial();
  vegetableArrived(5, tomato(), *tomatoBowl2);
}

void pizzaManager2::beginDragForCAPSICUM() {
  beginToolFill(cap_val, cap_counter, cap_Framing, kit::kPizzaCapsicum, kCapsicumPiece(*this), 0.4f,
                [this] { capsicumCut(); });
}
void pizzaManager2::EndDragForCAPSICUM() { kit::endFill(fill); }

void pizzaManager2::capsicumCut() {
  vegetableCut(0, capsicum());
  kit::steps(this)
      .slide(capsicumCutter, 2000, {.delay = 0.5f})
      .call([this] { kit::slide(New_Pizza.get(), -400); })
      .slide(tomatoCutter, 233)
      .slide(tomatoBowl2, 674)
      .call([this] { kTomatoInBowl(*this).setEnabled(true); })
      .show(CapsicumHAND);
}

void pizzaManager2::beginDragForTomato() {
  beginToolFill(tom_val, tom_Counter, Tom_Framing, kit::kPizzaTomato, kTomatoPiece(*this), 0.75f,
                [this] { tomatoCut(); });
}
void pizzaManager2::EndDragForTomato() { kit::endFill(fill); }

void pizzaManager2::tomatoCut() {
  vegetableCut(1, tomato());
  kit::slide(tomatoCutter.get(), 2000, {.delay = 0.5f});
  kit::showNext(nextAfterTomatoBtn.get(), nullptr, false);
}

}  // namespace tc
