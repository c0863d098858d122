/*
 * Keeps one app-open ad loaded and shows it on request. start() settles the unit id and begins the
 * first load; closing the ad or failing to open it drops it and loads the next. Ad callbacks carry
 * the manager's entity id and go through onMain, so the manager's fields are changed only in
 * handed-off work that finds it still alive.
 */
#include "ads/app_open_manager.h"

#include "ads/ad_config.h"
#include "ads/ad_controller.h"
#include "ads/ad_policy.h"
#include "platform/ads/runtime.h"
#include "platform/assets.h"

namespace tc {

AppOpenAD_Manager* AppOpenAD_Manager::instance = nullptr;

void AppOpenAD_Manager::start() {
  if (instance) {
    // instance still names the first manager, so this one's onDestroy leaves it alone.
    engine().destroy(&object());
    return;
  }
  instance = this;
  engine().dontDestroyOnLoad(&object());
  try {
    AdIdsConfig ids = loadAdIds();
    Admob_App_Open = ids.appOpenUnit;
    TestAds = TestAds || ids.appOpenTestAds;  // either switch turns the test ad on
  } catch (const DataError& e) {
    engine().log().error(std::string(e.what()) + "; the app-open unit of the scene is used");
  }
  // Comes after the config is read, so the test unit replaces the id from either source.
  if (TestAds) Admob_App_Open = adnet::TestIds::appOpen;
  // Under a policy without app-open ads there is nothing to keep ready.
  if (adPolicy().appOpenAd) LoadAd();
}

void AppOpenAD_Manager::onDestroy() {
  if (instance == this) instance = nullptr;
}

std::chrono::system_clock::time_point AppOpenAD_Manager::utcNow() {
  AdRuntime* rt = AdRuntime::current();
  return rt ? rt->utcNow() : std::chrono::system_clock::now();
}

void AppOpenAD_Manager::onMain(EntityId me, std::function<void(AppOpenAD_Manager&)> fn) {
  AdRuntime::handOff([me, fn = std::move(fn)] {
    // The id is resolved when the work runs; if the manager is gone by then, the cast gives null
    // and the work is dropped.
    if (auto* m = dynamic_cast<AppOpenAD_Manager*>(EntityTable::current().resolve(me))) fn(*m);
  });
}

void AppOpenAD_Manager::showAppOpen() {
  traceAd("controller", "showAppOpen");
  if (!adPolicy().appOpenAd) {
    engine().log().debug("Ads: app-open ad request dropped: no app-open ad under this policy");
    return;
  }
  ShowAdIfAvailable();
}

void AppOpenAD_Manager::LoadAd() {
  engine().log().debug("load");
  EntityId me = id();
  adnet::AppOpenAd::load(Admob_App_Open, adnet::AdRequest{},
                         [me](std::shared_ptr<adnet::AppOpenAd> loaded, std::optional<adnet::AdError> error) {
                           if (error || !loaded) return;  // no retry
                           onMain(me, [loaded](AppOpenAD_Manager& m) {
                             m.ad = loaded;
                             engine().log().debug("App open ad loaded");
                             m.loadTime = utcNow();
                           });
                         });
}

// An ad loaded at 10:00 is available at 13:59 but not at 14:00.
bool AppOpenAD_Manager::IsAdAvailable() const { return ad && utcNow() - loadTime < kMaxAge; }

void AppOpenAD_Manager::ShowAdIfAvailable() {
  engine().log().debug("show");
  if (IsAdAvailable() && !isShowingAd) {
    // Handlers are attached before the show so that no event of it is missed.
    RegisterEventHandlers(ad);
    ad->show();
  }
}

void AppOpenAD_Manager::RegisterEventHandlers(const std::shared_ptr<adnet::AppOpenAd>& shown) {
  // The handlers capture the id, not the shared pointer, so the ad does not keep itself alive
  // through them.
  EntityId me = id();
  shown->onImpression.add([me] {
    onMain(me, [](AppOpenAD_Manager& m) {
      engine().log().debug("Displayed app open ad");
      m.isShowingAd = true;
      engine().log().debug("Recorded ad impression");
    });
  });
  shown->onClosed.add([me] {
    onMain(me, [](AppOpenAD_Manager& m) {
      engine().log().debug("Closed app open ad");
      // Cleared before the load, so no ad counts as available until the new one arrives.
      m.ad = nullptr;
      m.isShowingAd = false;
      m.LoadAd();
    });
  });
  shown->onOpenFailed.add([me](const adnet::AdError&) {
    onMain(me, [](AppOpenAD_Manager& m) {
      m.ad = nullptr;
      m.LoadAd();
    });
  });
}

void AppOpenAD_Manager::bind(ClassBuilder<AppOpenAD_Manager>& c) {
  c.field("TestAds", &AppOpenAD_Manager::TestAds).field("Admob_App_Open", &AppOpenAD_Manager::Admob_App_Open);
  c.method("showAppOpen", &AppOpenAD_Manager::showAppOpen)
      .method("ShowAdIfAvailable", &AppOpenAD_Manager::ShowAdIfAvailable)
      .method("LoadAd", &AppOpenAD_Manager::LoadAd);
}

}  // namespace tc
