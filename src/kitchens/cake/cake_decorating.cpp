// Decorating: the curtain to the decorating table, two cream layers, dots,
// puffs, candles and sprinkles, the star trail and the way out.
#include "frame/game_manager.h"
#include "frame/loading.h"
#include "kitchens/cake/cake_manager.h"

namespace tc {

using namespace cake;

void CakeManager::n2Work() {
  kit::selectClick();
  // Once: a second press would wipe again and bring the first grid back after it.
  kit::hide(n2.get());
  kit::wipeTo(this, blackImage, table2, table3, {.interstitial = true}).call([this] {
    // The slide is only started here: grid1 appears at once, while the plate is still moving, and
    // the click waits for the plate to arrive.
    kit::slide(cakePlate.get(), 0).onComplete(this, kit::click);
    kit::show(grid1.get());
  });
}

// Returns the address of a member list, not a copy, so a choice of 2 gives the manager's own
// all_red_layers.
const std::vector<const Sprite*>* CakeManager::strokesFor(int i) const {
  switch (i) {
    case 0:
      return &all_choco_layers;
    case 1:
      return &all_yellow_layers;
    case 2:
      return &all_red_layers;
    case 3:
      return &all_white_layers;
    default:
      return nullptr;
  }
}

// Both layers come through here. One index reads allCones, particlesColor and allConeLayers, so
// the three lists must keep the same order, and at() throws if one is too short. A choice of 4
// gets null from strokesFor, so the strokes keep the sprites they had.
void CakeManager::creamChosen(int i, const CreamLayer& l) {
  l.bag.sprite = allCones.at(i);
  l.particles.startColor = particlesColor.at(i);
  if (const auto* pics = strokesFor(i))
    for (size_t k = 0; k < l.strokes.size(); ++k) l.strokes[k]->sprite = pics->at(k);
  l.picture.sprite = allConeLayers.at(i);
  // The finished picture is set with the choice, so n3Work or n4Work only has to show it and size
  // it.
  kit::need<Image>(l.finished).sprite = allConeLayers.at(i);
  // Both layers write this one value: cream 1 below and cream 3 on top leave 3.
  GameManager::Instance().selectedCone = i;
  // The layer animation plays from its start each time a cream is chosen.
  kit::restartAnimator(&l.layer);
}

void CakeManager::cone_index(int i) {
  kit::choose(grid1.get(), i, {.next = n3.get()});
  creamChosen(i, {*cone, *cone1_particl, choco_layers_cream, *coneLayer, *mainConeLayer, kLayer1(*this).object()});
}

// Uses the same sprite and colour lists as cone_index, so equal indexes give equal creams; only
// the objects being changed differ.
void CakeManager::cone2_index(int i) {
  kit::choose(grid2.get(), i, {.next = n4.get()});
  creamChosen(i, {*coneupper, *cone2_particle, cone2, *conelayer2, *mainConeLayer2, kLayer2(*this).object()});
}

void CakeManager::n3Work() {
  kit::selectClick();
  gridCounter += 1;
  // The first press raises the count from 0 to 1 and goes on; a later one makes it 2 and stops
  // here, after the click but before a second slide.
  if (gridCounter != 1) return;
  kit::hide(n3.get());
  kLayer1(*this).setEnabled(false);
  kit::show(mainConeLayer.get());
  kit::need<Image>(mainConeLayer).setNativeSize();
  kit::hide(&kLayer1Bag(*this));
  kit::hide(&kLayer1Strokes(*this));
  kit::hide(grid1.get());
  // The stand takes the second layer only once its plate has stopped: on the
  // way the plate carries the layer across the stand.
  kit::steps(this).slide(lastCakePlate, -666).call([this] {
    // cakeCol hides this hint again when the second layer is taken by the stand.
    kit::show(&kSecondLayerHint(*this));
    kit::need<BoxTrigger>(cakePlate).setEnabled(true);
  });
}

// Layer 2 appears on the stand before its plate starts to leave, half a second later; grid2 does
// not wait for that slide.
void CakeManager::cake2Done() {
  kit::cheer(6);
  kit::show(&kLayer2(*this).object());
  kit::slide(lastCakePlate.get(), -2000, {.delay = 0.5f});
  kit::show(grid2.get());
}

void CakeManager::gridDone(const Ref<SceneObject>& grid, const Ref<SceneObject>& next,
                           const Ref<SceneObject>& nextGrid) {
  kit::selectClick();
  kit::hide(grid.get());
  kit::hide(next.get());
  kit::show(nextGrid.get());
}

void CakeManager::n4Work() {
  kit::interstitial();
  gridDone(grid2, n4, grid3);
  kLayer2(*this).setEnabled(false);
  kit::show(mainConeLayer2.get());
  kit::need<Image>(mainConeLayer2).setNativeSize();
  kit::hide(&kLayer2Bag(*this));
}

void CakeManager::dots_index(int i) {
  kit::choose(grid3.get(), i,
              {.cheer = 5, .pictures = dots_items, .sprites = &alldots, .group = dot_group.get(), .next = n5.get()});
}

void CakeManager::puff_index(int i) {
  kit::choose(grid4.get(), i,
              {.cheer = 9, .pictures = puff_items, .sprites = &allpuffs, .group = puff_group.get(), .next = n6.get()});
}

void CakeManager::candle_index(int i) {
  kit::choose(grid5.get(), i, {.cheer = 5, .pictures = {candle, candle2}, .sprites = &all_candles, .next = n7.get()});
}

void CakeManager::sprinkle_index(int i) {
  kit::choose(grid6.get(), i,
              {.cheer = 8,
               .cheerFirst = true,
               .pictures = {sprinkle},
               .sprites = &all_sprinkles,
               .nativeSize = true,
               .next = n8.get()});
}

void CakeManager::n5Work() { gridDone(grid3, n5, grid4); }
void CakeManager::n6Work() { gridDone(grid4, n6, grid5); }

void CakeManager::n7Work() {
  kit::interstitial();
  gridDone(grid5, n7, grid6);
}

// There is no seventh grid to bring, so this hides its own grid and button instead of using
// gridDone.
void CakeManager::n8Work() {
  kit::selectClick();
  kit::hide(grid6.get());
  kit::hide(n8.get());
  kit::cheer(11);
  // The call step follows the star trail, so the photo is asked for before the final particles are
  // shown, and n9 comes after a further delay of 2.
  kit::steps(this).then([this] { return kit::starTrail(starTrail.get(), star_of_trail); }).call([this] {
    kit::photo("cake", {cakePlate.get()}, {starTrail.get()});
    kit::show(finalCakeParticles.get());
    Invoke(&CakeManager::abc, 2);
  });
}

void CakeManager::abc() { kit::showNext(n9.get(), nullptr, false); }

void CakeManager::n9Work() {
  kit::selectClick();
  Loading::LoadingScene("Selection");
}

void CakeManager::home() {
  kit::selectClick();
  Loading::LoadingScene("MainMenu");
}

}  // namespace tc
