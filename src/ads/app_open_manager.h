#pragma once
// The app-open ad: one ad kept ready and shown when the main menu asks (at its
// first start in a run and whenever the game regains focus there). It has its
// own unit and test switch and does not look at the ad-removal preference.
// The first manager started is the one in use; a later one removes itself.
#include <chrono>
#include <memory>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/behaviour.h"

namespace tc {

class AppOpenAD_Manager : public Behaviour {
 public:
  static AppOpenAD_Manager* instance;
  bool TestAds = false;
  std::string Admob_App_Open;
  std::shared_ptr<adnet::AppOpenAd> ad;
  bool isShowingAd = false;
  std::chrono::system_clock::time_point loadTime;

  // An ad this old or older is never shown.
  static constexpr std::chrono::hours kMaxAge{4};

  void start() override;
  void onDestroy() override;
  // What the main menu calls.
  virtual void showAppOpen();
  void ShowAdIfAvailable();
  void LoadAd();
  bool IsAdAvailable() const;
  void RegisterEventHandlers(const std::shared_ptr<adnet::AppOpenAd>& ad);
  static void bind(ClassBuilder<AppOpenAD_Manager>& c);

 private:
  static void onMain(EntityId me, std::function<void(AppOpenAD_Manager&)> fn);
  // The device's UTC clock.
  static std::chrono::system_clock::time_point utcNow();
};

}  // namespace tc
