#pragma once
// The loading screen through which nearly every scene change passes: banners,
// an interstitial 1.5 s in, and a bar that fills in 2.5 s before the next scene.
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

class Loading : public Behaviour {
 public:
  static std::string SceneToLoad;
  Ref<Image> Bar;

  // Remembers the scene and loads "Loading" at once.
  static void LoadingScene(const std::string& sceneNumber);
  void awake() override;
  void start() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void ShowInterstitial();
  void LoadNextScene();
  template <class C>
  static constexpr void bind(C& c) {
    c.field("Bar", &Loading::Bar);
    c.method("ShowInterstitial", &Loading::ShowInterstitial).method("LoadNextScene", &Loading::LoadNextScene);
  }
};

// The home button of a scene: a cheer, then the main menu through the loading screen.
class home : public Behaviour {
 public:
  void Home();
  static void bind(ClassBuilder<home>& c);
};

}  // namespace tc
