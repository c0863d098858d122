// The stove table: oil, the stove on, the patty chosen and fried, the stove
// off, the cooked patty onto its plate; then the fake loading panel.
#include "frame/game_manager.h"
#include "frame/loading.h"
#include "kitchens/burger/burger_manager.h"
#include "kitchens/burger/vegetables_manager.h"

namespace tc {

using namespace burger;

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

void BurgerManager::oilDone() {
  kit::button(stoveSwitch.get()).setEnabled(true);
  kit::show(&kSwitchHint(*this));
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
  kit::show(&kFlames(*this));
  kit::hide(&kSwitchHint(*this));
  kit::show(&kSwitchOn(*this));
  kit::button(stoveSwitch.get()).setEnabled(false);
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
  kit::hide(&kSwitchHint(*this));
  kit::hide(&kSwitchOn(*this));
  kit::hide(&kFlames(*this));
  kit::button(stoveSwitch.get()).setEnabled(false);
  kit::show(baked_pattie_hand.get());
  kit::arm(baked_kabab_in_Pan.get());
  kit::need<BoxTrigger>(plate).setEnabled(true);
  if (auto* r = plate->get<kit::DropReceiver>()) r->setEnabled(true);
}

void burger::chooseOnGrid(SceneObject* grid, int i, const Ref<Image>& picture,
                          const std::vector<const Sprite*>& pictures, const std::vector<Ref<SceneObject>>& buttons,
                          SceneObject* stars, SceneObject* next) {
  kit::choose(
      grid, i,
      {.click = false, .cheer = 1, .pictures = {picture}, .sprites = &pictures, .rings = &buttons, .next = next});
  kit::starBurst(stars, buttons.at(static_cast<size_t>(i)).get());
}

void BurgerManager::index(int i) {
  chooseOnGrid(grid.get(), i, item_pattie, Item_Image_ch1, btns, star.get(), nextBtn_forGrid.get());
  GameManager::Instance().selected_Pattie = i;
}

void BurgerManager::nextbtn_work() {
  kit::cheer(1);
  // The button is not in the grid that leaves: a second press would re-arm the pan.
  kit::hide(nextBtn_forGrid.get());
  // The patty is chosen: a button of the leaving grid tapped before it has
  // moved would bring that button back (and the patty would fry twice).
  for (auto& b : btns) kit::button(b.get()).setEnabled(false);
  kit::starBurst(star.get(), plate.get());
  kit::need<BoxTrigger>(pan).setEnabled(true);
  kit::arm(&item_pattie->object());
  int k = GameManager::Instance().selected_Pattie;
  kabab_in_Pan->sprite = Item_Image_ch1.at(k);
  kit::need<Image>(kabab_pan_wala).sprite = Item_Image_ch1.at(k);
  kit::need<Image>(baked_kabab_in_Pan).sprite = backedKababs.at(k);
  kit::need<Image>(baked_kabab_in_plate).sprite = backedKababs.at(k);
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
  tween::color(&kit::need<Image>(kabab_pan_wala), {0, 0, 0, 0}, kFryTime).onComplete(this, [this] {
    kit::hide(kabab_pan_wala.get());
  });
  tween::color(&kit::need<Image>(baked_kabab_in_Pan), {1, 1, 1, 1}, kFryTime);
  return tween::fillAmount(&kit::need<Image>(bar), 1, kFryTime).setEase(Ease::Linear);
}

void BurgerManager::cooked() {
  kit::starBurst(star.get(), pan.get());
  switchCount += 1;
  kit::show(&kSwitchHint(*this));
  kit::button(stoveSwitch.get()).setEnabled(true);
}

void BurgerManager::PattieToOpen() {
  kit::cheer(0);
  kit::show(&kCookedOnPlate(*this));
  kit::starBurst(star.get(), plate.get());
  kit::hit();
  Invoke(&BurgerManager::sceneClear, 1);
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
  kit::need<vegetablesManager>(object()).setEnabled(true);
}

void BurgerManager::Home() {
  kit::cheer(1);
  Loading::LoadingScene("MainMenu");
}

}  // namespace tc
