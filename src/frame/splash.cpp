/*
 * Prefetches the next scene while a bar fills with frame time, then loads it. The load is asked
 * for in the frame that fills the bar; after that the outer test in update fails, so it is not
 * asked for again.
 */
#include "frame/splash.h"

#include "ads/ad_controller.h"
#include "frame/game_manager.h"
#include "platform/prefs.h"

namespace tc {

int splash::SceneToLoad = 1;

void splash::awake() { engine().prefs().setInt("appOpen", 0); }

void splash::start() {
  const auto& scenes = engine().sceneList();
  // An index outside the list skips the prefetch alone; the bar still runs.
  if (SceneToLoad >= 0 && SceneToLoad < static_cast<int>(scenes.size())) engine().prefetchScene(scenes[SceneToLoad]);
  if (AdController* c = findAdController()) {
    c->show_SmallBanner1();
    c->show_SmallBanner2();
  }
}

void splash::update() {
  if (Bar->fillAmount() < 1) {
    // The image clamps the fill, so the frame that would pass 1 stores exactly 1.
    Bar->setFillAmount(Bar->fillAmount() + 0.2f * engine().time().deltaTime);
    if (Bar->fillAmount() == 1.0f) LoadNextScene();
  }
}

void splash::LoadNextScene() {
  GameManager::Instance().ForUI = false;
  engine().loadScene(SceneToLoad);
}

void splash::bind(ClassBuilder<splash>& c) {
  c.field("Bar", &splash::Bar);
  c.method("LoadNextScene", &splash::LoadNextScene);
}

}  // namespace tc
