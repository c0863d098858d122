/*
 * Works out a named rectangle for each banner by anchoring its size, converted to dp, at its
 * position on the screen.
 */
#include "ads/banner_areas.h"

#include "ads/admob_manager.h"
#include "ads/ads_calling.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/overlay.h"
#include "platform/engine.h"

namespace tc::ads {

namespace {
BannerArea area(const std::string& name, AdPosition pos, adnet::AdSize size) {
  AdOverlayBox b = anchoredRect(pos, adnet::sizeInDp(size));
  return {name + " (" + adPositionName(pos) + ")", {b.x0, b.y0, b.x1, b.y1}};
}
}  // namespace

std::vector<BannerArea> bannerAreas() {
  AdPosition one = admobManager::kBanner1, two = admobManager::kBanner2;
  // Without an admobManager in the engine, the two small banners are still reported, at the
  // default anchors kBanner1 and kBanner2 that were set above.
  if (auto* m = engine().findObjectOfType<admobManager>(true)) {
    one = m->banner1;
    two = m->banner2;
  }
  std::vector<BannerArea> out{area("small banner 1", one, adnet::AdSize::Banner),
                              area("small banner 2", two, adnet::AdSize::Banner)};
  if (bigBannerWanted()) out.push_back(area("the big banner", AdPosition::BottomLeft, adnet::AdSize::MediumRectangle));
  return out;
}

}  // namespace tc::ads
