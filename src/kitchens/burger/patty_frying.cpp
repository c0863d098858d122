// The stove table: oil, the stove on, the patty chosen and fried, the stove
// off, the cooked patty onto its plate; then the fake loading panel.
#include "frame/game_manager.h"
#include "frame/loading.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

namespace {
constexpr kit::Slide kBounceIn{.ease = Ease::OutBack};
constexpr kit::Slide kClearAway{.time = 0.7f, .ease = Ease::InBack};
constexpr float kFryTime = 5;  // the bar, the raw patty's fade and the cooked one's
}  // namespace

void BurgerManager::start() {
  kit::showBanners();
  // The jug is armed with its hand: its first press makes its home, and one
  // while it slides in would make that a spot near the edge.
  kit::steps(this)
      .slide(stove, 314, kBounceIn)
      .click()
      .slide(pan, 400, kBounceIn)
      .click()
      .slide(oil_jug, -595, kBounceIn)
      .click()
      .show(oilJug_hand)
      .call([this] { kit::arm(oil_jug.get()); });
}

Button& BurgerManager::switchButton() {
  Button* b = stoveSwitch->get<Button>();
  if (!b) throw MissingReference("no button on " + stoveSwitch->path());
  return *b;
}

void BurgerManager::oilDone() {
  switchButton().setEnabled(true);
  kit::show(stoveSwitch->child(2));
  kit::hit();
}

void BurgerManager::stove_switch_work() {
  kit::cheer(1);
  if (switchCount == 0)
    switchOn();
  else if (switchCount == 1)
    switchOff();
}

void BurgerManager::switchOn() {
  kit::cheer(3);
  kit::show(oilParticles.at(0).get());
  kit::show(oilParticles.at(1).get());
  kit::show(steam.get());
  fire->play();
  kit::show(stove->child(1));
  kit::hide(stoveSwitch->child(2));
  kit::show(stoveSwitch->child(1));
  switchButton().setEnabled(false);
  kit::steps(this).slide(plate, -412, kBounceIn).click().show(grid);
}

void BurgerManager::switchOff() {
  kit::stopEffects();
  kit::hide(oilParticles.at(0).get());
  kit::hide(oilParticles.at(1).get());
  kit::hide(steam.get());
  kit::hide(&fire->object());
  fire->stop();
  kit::hide(loadingback.get());
  kit::hide(stoveSwitch->child(2));
  kit::hide(stoveSwitch->child(1));
  kit::hide(stove->child(1));
  switchButton().setEnabled(false);
  kit::show(baked_pattie_hand.get());
  kit::arm(baked_kabab_in_Pan.get());
  plate->get<BoxTrigger>()->setEnabled(true);
  if (auto* r = plate->get<kit::DropReceiver>()) r->setEnabled(true);
}

void BurgerManager::index(int i) {
  kit::choiceMade(grid.get());
  kit::cheer(1);
  item_pattie->sprite = Item_Image_ch1.at(i);
  kit::show(&item_pattie->object());
  kit::replay(&item_pattie->object());
  kit::markChoice(btns, i);
  GameManager::Instance().selected_Pattie = i;
  kit::starBurst(star.get(), btns.at(i).get());
  kit::showNext(nextBtn_forGrid.get(), nullptr, false);
}

void BurgerManager::nextbtn_work() {
  kit::cheer(1);
  // The button is not in the grid that leaves: a second press would re-arm the pan.
  kit::hide(nextBtn_forGrid.get());
  // The patty is chosen: a button of the leaving grid tapped before it has
  // moved would bring that button back (and the patty would fry twice).
  for (auto& b : btns) kit::button(b.get()).setEnabled(false);
  kit::starBurst(star.get(), plate.get());
  pan->get<BoxTrigger>()->setEnabled(true);
  kit::arm(&item_pattie->object());
  int k = GameManager::Instance().selected_Pattie;
  kabab_in_Pan->sprite = Item_Image_ch1.at(k);
  kabab_pan_wala->get<Image>()->sprite = Item_Image_ch1.at(k);
  baked_kabab_in_Pan->get<Image>()->sprite = backedKababs.at(k);
  baked_kabab_in_plate->get<Image>()->sprite = backedKababs.at(k);
  kit::steps(this).then([this] { return tween::moveX(grid.get(), -1000, kit::kSlideTime); }).show(kabab_hand);
}

void BurgerManager::kababInPanDone() {
  smokePuff->play();
  kit::show(kabab_pan_wala.get());
  kit::wrong();  // this kitchen's "wrong" is the sizzle of the patty
  kit::show(loadingback.get());
  kit::show(baked_kabab_in_Pan.get());
  kit::steps(this).then([this] { return fry(); }).call([this] { cooked(); });
}

Tween BurgerManager::fry() {
  // The raw patty darkens as it fades, the cooked one comes in over it; the bar carries the chain on.
  tween::color(kabab_pan_wala->get<Image>(), {0, 0, 0, 0}, kFryTime).onComplete(this, [this] {
    kit::hide(kabab_pan_wala.get());
  });
  tween::color(baked_kabab_in_Pan->get<Image>(), {1, 1, 1, 1}, kFryTime);
  return tween::fillAmount(bar->get<Image>(), 1, kFryTime).setEase(Ease::Linear);
}

void BurgerManager::cooked() {
  kit::starBurst(star.get(), pan.get());
  switchCount += 1;
  kit::show(stoveSwitch->child(2));
  switchButton().setEnabled(true);
}

void BurgerManager::PattieToOpen() {
  kit::cheer(0);
  kit::show(plate->child(1));
  kit::starBurst(star.get(), plate.get());
  kit::hit();
  Invoke("sceneClear", 1);
}

void BurgerManager::sceneClear() {
  kit::steps(this)
      .slide(plate, -1800, kClearAway)
      .slide(pan, 2000, kClearAway)
      .slide(stove, 2000, kClearAway)
      .call([this] { kit::showNext(final_nextBtn.get(), finalParticles.get(), false); });
}

void BurgerManager::nextBtnForVegetables() {
  kit::interstitial();
  kit::cheer(1);
  // Hidden with its table it would come back with it for the assembly, and a
  // press there would bring the vegetable table back.
  kit::hide(final_nextBtn.get());
  kit::hide(table_burger.get());
  kit::show(table_veg.get());
  kit::show(FakeLoading_Panel.get());
}

void BurgerManager::fake() {
  kit::hide(FakeLoading_Panel.get());
  setEnabled(false);
  vegetablesManager* next = object().get<vegetablesManager>();
  if (!next) throw MissingReference("no vegetablesManager on " + object().path());
  next->setEnabled(true);
}

void BurgerManager::Home() {
  kit::cheer(1);
  Loading::LoadingScene("MainMenu");
}

}  // namespace tc
