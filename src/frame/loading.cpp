#include "frame/loading.h"

#include "ads/ads_calling.h"
#include "frame/game_manager.h"
#include "sound/sound_manager.h"

namespace tc {

std::string Loading::SceneToLoad;

void Loading::LoadingScene(const std::string& sceneNumber) {
  SceneToLoad = sceneNumber;
  engine().prefetchScene(sceneNumber);  // while the bar fills
  engine().loadScene("Loading");
}

// Every way out of a kitchen but the settings panel's (which restores it
// itself) comes here: the loading screen and the scenes after it run in real
// time, whatever speed the kitchen had set. Set on creation, before the first
// frame of the loading screen is timed.
void Loading::awake() { engine().setTimeScale(1); }

void Loading::start() {
  ads::showBanner();
  Invoke(&Loading::ShowInterstitial, 1.5f);
  ads::bigBanner_bottomLeft();
}

void Loading::ShowInterstitial() { ads::ShowInterstitial(); }

void Loading::update() {
  if (Bar->fillAmount() < 1) {
    Bar->setFillAmount(Bar->fillAmount() + 0.4f * engine().time().deltaTime);
    if (Bar->fillAmount() == 1.0f) {
      ads::hide_bigBanner();
      LoadNextScene();
    }
  }
}

void Loading::LoadNextScene() {
  GameManager::Instance().ForUI = false;
  engine().loadScene(SceneToLoad);
}

void home::Home() {
  if (SoundManager::instance) sounds().playCheer(1);
  Loading::LoadingScene("MainMenu");
}

void home::bind(ClassBuilder<home>& c) { c.method("Home", &home::Home); }

}  // namespace tc
