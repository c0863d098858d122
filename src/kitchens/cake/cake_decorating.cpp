// Decorating: the curtain to the decorating table, two cream layers, dots,
// puffs, candles and sprinkles, the star trail and the way out.
#include "frame/game_manager.h"
#include "frame/loading.h"
#include "kitchens/cake/cake_manager.h"

namespace tc {

void CakeManager::n2Work() {
  kit::selectClick();
  // Once: a second press would wipe again and bring the first grid back after it.
  kit::hide(n2.get());
  kit::curtainWipe(this, blackImage, [this] {
    kit::interstitial();
    kit::hide(table2.get());
    kit::show(table3.get());
  }).call([this] {
    kit::slide(cakePlate.get(), 0).onComplete(this, kit::click);
    kit::show(grid1.get());
  });
}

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

void CakeManager::creamChosen(int i, Image& bag, ParticleEffect& particles, std::vector<Ref<Image>>& strokes,
                              Image& layer, SceneObject& mainLayer, SceneObject& layerObject, SceneObject& next) {
  kit::selectClick();
  bag.sprite = allCones.at(i);
  particles.startColor = particlesColor.at(i);
  if (const auto* pics = strokesFor(i))
    for (size_t k = 0; k < strokes.size(); ++k) strokes[k]->sprite = pics->at(k);
  layer.sprite = allConeLayers.at(i);
  mainLayer.get<Image>()->sprite = allConeLayers.at(i);
  GameManager::Instance().selectedCone = i;
  // The layer animation plays from its start each time a cream is chosen.
  kit::restartAnimator(&layerObject);
  kit::showNext(&next, nullptr, false);
}

void CakeManager::cone_index(int i) {
  kit::choiceMade(grid1.get());
  creamChosen(i, *cone, *cone1_particl, choco_layers_cream, *coneLayer, *mainConeLayer, *cakePlate->child(0), *n3);
}

void CakeManager::cone2_index(int i) {
  kit::choiceMade(grid2.get());
  creamChosen(i, *coneupper, *cone2_particle, cone2, *conelayer2, *mainConeLayer2, *cakePlate->child(1), *n4);
}

void CakeManager::n3Work() {
  kit::selectClick();
  gridCounter += 1;
  if (gridCounter != 1) return;
  kit::hide(n3.get());
  SceneObject* layer = cakePlate->child(0);
  layer->get<Animator>()->setEnabled(false);
  kit::show(mainConeLayer.get());
  mainConeLayer->get<Image>()->setNativeSize();
  layer->child(1)->setActive(false);
  layer->child(2)->setActive(false);
  kit::hide(grid1.get());
  // The stand takes the second layer only once its plate has stopped: on the
  // way the plate carries the layer across the stand.
  kit::steps(this).slide(lastCakePlate, -666).call([this] {
    lastCakePlate->child(1)->setActive(true);
    cakePlate->get<BoxTrigger>()->setEnabled(true);
  });
}

void CakeManager::cake2Done() {
  kit::cheer(6);
  cakePlate->child(1)->setActive(true);
  kit::slide(lastCakePlate.get(), -2000, {.delay = 0.5f});
  kit::show(grid2.get());
}

void CakeManager::n4Work() {
  kit::interstitial();
  kit::selectClick();
  kit::hide(grid2.get());
  kit::show(grid3.get());
  kit::hide(n4.get());
  SceneObject* layer = cakePlate->child(1);
  layer->get<Animator>()->setEnabled(false);
  kit::show(mainConeLayer2.get());
  mainConeLayer2->get<Image>()->setNativeSize();
  layer->child(1)->setActive(false);
}

void CakeManager::dots_index(int i) {
  kit::choiceMade(grid3.get());
  kit::selectClick();
  kit::cheer(5);
  for (auto& d : dots_items) {
    d->sprite = alldots.at(i);
    kit::replay(&d->object());
  }
  kit::show(dot_group.get());
  kit::showNext(n5.get(), nullptr, false);
}

void CakeManager::puff_index(int i) {
  kit::choiceMade(grid4.get());
  kit::selectClick();
  kit::cheer(9);
  for (auto& p : puff_items) {
    p->sprite = allpuffs.at(i);
    kit::replay(&p->object());
  }
  kit::show(puff_group.get());
  kit::showNext(n6.get(), nullptr, false);
}

void CakeManager::candle_index(int i) {
  kit::choiceMade(grid5.get());
  kit::selectClick();
  kit::cheer(5);
  for (Image* c : {candle.get(), candle2.get()}) {
    if (!c) throw MissingReference("a candle is not set");
    c->sprite = all_candles.at(i);
    kit::show(&c->object());
    kit::replay(&c->object());
  }
  kit::showNext(n7.get(), nullptr, false);
}

void CakeManager::sprinkle_index(int i) {
  kit::choiceMade(grid6.get());
  kit::cheer(8);
  kit::selectClick();
  sprinkle->sprite = all_sprinkles.at(i);
  kit::show(&sprinkle->object());
  sprinkle->setNativeSize();
  kit::replay(&sprinkle->object());
  kit::showNext(n8.get(), nullptr, false);
}

void CakeManager::n5Work() {
  kit::selectClick();
  kit::hide(grid3.get());
  kit::hide(n5.get());
  kit::show(grid4.get());
}

void CakeManager::n6Work() {
  kit::selectClick();
  kit::hide(grid4.get());
  kit::hide(n6.get());
  kit::show(grid5.get());
}

void CakeManager::n7Work() {
  kit::interstitial();
  kit::selectClick();
  kit::hide(grid5.get());
  kit::hide(n7.get());
  kit::show(grid6.get());
}

void CakeManager::n8Work() {
  kit::selectClick();
  kit::hide(grid6.get());
  kit::hide(n8.get());
  kit::cheer(11);
  kit::steps(this).then([this] { return kit::starTrail(starTrail.get(), star_of_trail); }).call([this] {
    kit::photo("cake", {cakePlate.get()}, {starTrail.get()});
    kit::show(finalCakeParticles.get());
    Invoke("abc", 2);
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
