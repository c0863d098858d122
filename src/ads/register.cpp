/*
 * Fills the shared type registry with the advertising components, each under a text name. There is
 * no guard against a second run here; registerAllTypes returns early before it would call this
 * again.
 */
#include "ads/register.h"

#include "ads/ad_controller.h"
#include "ads/admob_manager.h"
#include "ads/ads_calling.h"
#include "ads/ads_log.h"
#include "ads/app_open_manager.h"
#include "ads/gdpr.h"
#include "ads/loading_ads.h"
#include "ads/sample_ad.h"
#include "platform/registry.h"

namespace tc {

void registerAdTypes() {
  Registry& r = Registry::get();
  r.add<AdController>("AdController");
  r.add<admobManager, AdController>("admobManager");
  r.add<AdsCalling>("AdsCalling");
  r.add<LoadingAds>("LoadingAds");
  r.add<Larkspurmint_SampleAD>("Larkspurmint_SampleAD");
  r.add<AdsTestPanel>("AdsTestPanel");
  r.add<AppOpenAD_Manager>("AppOpenAD_Manager");
  r.add<Larkspurmint_GDPR>("Larkspurmint_GDPR");
  r.add<adsLogger_Admob>("adsLogger_Admob");
}

}  // namespace tc
