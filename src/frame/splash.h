#pragma once
// The first scene: fills its bar in 5 s and loads the main menu.
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

class splash : public Behaviour {
 public:
  static int SceneToLoad;  // position in the scene list of the scene after the splash
  Ref<Image> Bar;

  void awake() override;
  void start() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void LoadNextScene();
  static void bind(ClassBuilder<splash>& c);
};

}  // namespace tc
