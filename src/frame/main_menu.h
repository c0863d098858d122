#pragma once
// The main menu: Play (after 1 s, to the dish selection), rate, background
// toggle, links; asks for the app-open ad once per launch and on focus gain,
// but never over the parental gate, the settings panel or the parents' corner:
// then the ad waits until they are closed. Rate and links open only once a
// grown-up has passed the parental gate.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/particles.h"
#include "platform/ui.h"

namespace tc {

class _1MainMenu : public Behaviour {
 public:
  static _1MainMenu* instance;
  Ref<Button> PlayBtn;
  Ref<ParticleEffect> selectParticle;
  Ref<Button> RateusBtn;
  std::vector<const Sprite*> bgs;
  Ref<Image> single_bg;
  int32_t a = 0;
  // Shown for a few seconds when the rate button is pressed with no network:
  // the store could not be reached (instead of nothing happening).
  Ref<SceneObject> rateOffline;

  void awake() override;
  void onDestroy() override;
  void start() override;
  void onApplicationFocus(bool focused) override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void PlayBtnPress();
  void RateUs();
  void bg_btnWork();
  void Link(const std::string& Url);
  void openStoreOrSayOffline();
  void hideRateOffline();
  Routine forLoadingScene();
  // The store's app-details page of the running app.
  static std::string storePageUrl();
  template <class C>
  static constexpr void bind(C& c) {
    c.field("PlayBtn", &_1MainMenu::PlayBtn)
        .field("selectParticle", &_1MainMenu::selectParticle)
        .field("RateusBtn", &_1MainMenu::RateusBtn)
        .field("bgs", &_1MainMenu::bgs)
        .field("single_bg", &_1MainMenu::single_bg)
        .field("a", &_1MainMenu::a)
        .field("rateOffline", &_1MainMenu::rateOffline);
    c.method("PlayBtnPress", &_1MainMenu::PlayBtnPress)
        .method("RateUs", &_1MainMenu::RateUs)
        .method("bg_btnWork", &_1MainMenu::bg_btnWork)
        .method("Link", &_1MainMenu::Link)
        .method("hideRateOffline", &_1MainMenu::hideRateOffline);
  }

 private:
  // Asks the app-open manager for its ad now, or once nothing is open over the menu.
  void askAppOpen();
  bool appOpenWaiting_ = false;
};

}  // namespace tc
