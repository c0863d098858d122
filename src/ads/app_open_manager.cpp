#include "ads/app_open_manager.h"

#include "ads/ad_controller.h"

namespace tc {

AppOpenAD_Manager* AppOpenAD_Manager::instance = nullptr;

void AppOpenAD_Manager::awake() {
  if (instance) return;
  instance = this;
  engine().dontDestroyOnLoad(&object());
}

void AppOpenAD_Manager::onDestroy() {
  if (instance == this) instance = nullptr;
}

void AppOpenAD_Manager::showAppOpen() { traceAd("controller", "showAppOpen"); }

void AppOpenAD_Manager::bind(ClassBuilder<AppOpenAD_Manager>& c) {
  c.method("showAppOpen", &AppOpenAD_Manager::showAppOpen);
}

}  // namespace tc
