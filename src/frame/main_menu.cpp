#include "frame/main_menu.h"

#include <regex>

#include "ads/ads_calling.h"
#include "ads/app_open_manager.h"
#include "frame/game_manager.h"
#include "frame/loading.h"
#include "frame/parent_gate.h"
#include "frame/parents_corner.h"
#include "frame/setting_popup.h"
#include "platform/ads/overlay.h"
#include "platform/app_services.h"
#include "platform/assets.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"

namespace tc {

_1MainMenu* _1MainMenu::instance = nullptr;

void _1MainMenu::awake() { instance = this; }

void _1MainMenu::onDestroy() {
  // Another menu may have put itself in instance before this one is destroyed, so it is cleared
  // only if it still points here.
  if (instance == this) instance = nullptr;
}

void _1MainMenu::start() {
  Prefs& prefs = engine().prefs();
  GameManager& gm = GameManager::Instance();
  if (prefs.getInt("appOpen") == 0) {
    askAppOpen();
    prefs.setInt("appOpen", 1);
  }
  prefs.setInt("Level", 0);
  gm.ForUI = false;
  engine().app().setSleepTimeout(SleepTimeout::NeverSleep);
  engine().app().setMultiTouch(false);
  gm.mainmenu = true;
  PlayBtn->addListener([this] { PlayBtnPress(); });
  RateusBtn->addListener([this] { RateUs(); });
  if (prefs.getInt("IsFirst") == 0) {
    prefs.setInt("IsFirst", 1);
    prefs.setInt("Level1", 1);
  }
  ads::showBanner();
}

void _1MainMenu::onApplicationFocus(bool focused) {
  if (focused) askAppOpen();
}

namespace {
// What a grown-up may be answering or setting over the menu; an ad over it
// would swallow their presses.
bool panelOpenOverMenu() {
  for (ParentGate* g : engine().findObjectsOfType<ParentGate>(true))
    if (g->shown()) return true;
  for (SettingPopup* s : engine().findObjectsOfType<SettingPopup>())
    if (s->SettingPanelPopup && s->SettingPanelPopup->activeInHierarchy()) return true;
  for (ParentsCorner* c : engine().findObjectsOfType<ParentsCorner>(true))
    if (c->isOpen()) return true;
  return false;
}
}  // namespace

void _1MainMenu::askAppOpen() {
  if (!AppOpenAD_Manager::instance) return;
  if (panelOpenOverMenu()) {
    if (!appOpenWaiting_) engine().log().debug("Ads: the app-open ad waits until the open panel is closed");
    appOpenWaiting_ = true;
    return;
  }
  AppOpenAD_Manager::instance->showAppOpen();
}

void _1MainMenu::update() {
  if (!appOpenWaiting_ || panelOpenOverMenu()) return;
  appOpenWaiting_ = false;
  // Closing the settings panel may have brought an interstitial: one ad is enough.
  if (!adOverlayFullScreenFormat().empty()) {
    engine().log().debug("Ads: the waiting app-open ad is dropped: another full-screen ad is on screen");
    return;
  }
  askAppOpen();
}

void _1MainMenu::PlayBtnPress() {
  GameManager& gm = GameManager::Instance();
  // A second press during the one-second wait ends here, so only one coroutine and one scene load
  // follow.
  if (gm.ForUI) return;
  selectParticle->object().setActive(true);
  gm.ForUI = true;
  sounds().PlayEffect(sounds().LetsPlay);
  // The second before the loading screen draws its pictures and the selection's.
  engine().prefetchScene("Loading");
  engine().prefetchScene("Selection");
  StartCoroutine(forLoadingScene());
}

Routine _1MainMenu::forLoadingScene() {
  co_await WaitSeconds{1.0f};
  GameManager::Instance().ForUI = false;
  Loading::LoadingScene("Selection");
}

namespace {
const char* kDefaultStoreHost = "https://play.google.com";

// A scheme and a host (and a port), nothing after: the page's path is ours.
bool isStoreHost(const std::string& s) {
  // The whole string must match. A host with a port such as :8080 passes, but a trailing slash is
  // refused, because storePageUrl() adds a path that begins with its own.
  static const std::regex host(R"(https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?)");
  return std::regex_match(s, host);
}

// The host from config/store.json; a missing or broken file costs an error
// line and the default host, so the button still opens the store.
std::string storeHost() {
  Assets& assets = engine().assets();
  std::string path = assets.dir() + "/config/store.json";
  try {
    const auto& cfg = assets.config("store");
    if (!cfg.is_object() || !cfg.contains("host")) {
      engine().log().error(path + ": expected an object with \"host\"; " + kDefaultStoreHost + " applies");
      return kDefaultStoreHost;
    }
    const auto& h = cfg["host"];
    if (!h.is_string() || !isStoreHost(h.get<std::string>())) {
      engine().log().error(path + ": host: expected a web host such as \"" + kDefaultStoreHost + "\", found " +
                           h.dump() + "; " + kDefaultStoreHost + " applies");
      return kDefaultStoreHost;
    }
    return h.get<std::string>();
  } catch (const DataError& e) {
    engine().log().error(std::string(e.what()) + "; " + kDefaultStoreHost + " applies");
    return kDefaultStoreHost;
  }
}
}  // namespace

std::string _1MainMenu::storePageUrl() { return storeHost() + "/store/apps/details?id=" + engine().app().identifier(); }

// Both leave the game, so a grown-up answers the gate first.
void _1MainMenu::RateUs() {
  sounds().PlayEffect(sounds().SelectClick);
  ParentGate::ask(*this, [this] { openStoreOrSayOffline(); });
}

// With no network the store cannot open: say so for a few seconds (to the
// grown-up who passed the gate) instead of doing nothing.
void _1MainMenu::openStoreOrSayOffline() {
  if (!engine().app().networkReachable()) {
    engine().log().debug("rate: the store could not be reached (no network)");
    if (rateOffline) {
      rateOffline->setActive(true);
      CancelInvoke(&_1MainMenu::hideRateOffline);
      Invoke(&_1MainMenu::hideRateOffline, 3);
    }
    return;
  }
  engine().app().openUrl(storePageUrl());
}

void _1MainMenu::hideRateOffline() {
  if (rateOffline) rateOffline->setActive(false);
}

void _1MainMenu::Link(const std::string& Url) {
  sounds().PlayEffect(sounds().SelectClick);
  // Url is captured by value, as the answer comes after this call has returned.
  ParentGate::ask(*this, [Url] { engine().app().openUrl(Url); });
}

void _1MainMenu::bg_btnWork() {
  sounds().PlayEffect(sounds().SelectClick);
  // a is the index of the background the next press shows: starting from 0, presses give bgs 0, 1,
  // 0 and so on. Other values change nothing, and at() throws if bgs is too short.
  if (a == 0) {
    single_bg->sprite = bgs.at(0);
    a = 1;
  } else if (a == 1) {
    single_bg->sprite = bgs.at(1);
    a = 0;
  }
}

}  // namespace tc
