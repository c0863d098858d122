// Under the family policy no kitchen shows a banner, not even on its first
// frame: the menus' banners go as the kitchen loads, before it is drawn. Read
// back from headless screenshots of the real game.
#include <SDL.h>
#include <SDL_image.h>

#include "ads/ad_policy.h"
#include "ads/admob_manager.h"
#include "ads_fixture.h"
#include "platform/ads/overlay.h"
#include "platform/assets.h"
#include "platform/window/window.h"

namespace {

using namespace adstest;

class AdsFamilyFirstFrameTest : public AdsTest {
 protected:
  void TearDown() override {
    view.reset();
    tc::applyAdPolicy(saved);
    std::filesystem::remove(shotFile());
    AdsTest::TearDown();
  }
  std::string shotFile() const { return dir + ".png"; }

  // Whether the two small banners' faces are drawn: points inside each banner's
  // rectangle, clear of its outline and its text, in the banner's yellow.
  ::testing::AssertionResult smallBannersDrawn() {
    std::string error;
    if (!view) view = tc::OffscreenView::create(*engine, error);
    if (!view || !view->screenshot(shotFile(), error)) return ::testing::AssertionFailure() << error;
    SDL_Surface* raw = IMG_Load(shotFile().c_str());
    if (!raw) return ::testing::AssertionFailure() << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    int yellow = 0, points = 0;
    std::string seen;
    for (tc::AdPosition pos : {tc::admobManager::kBanner1, tc::admobManager::kBanner2}) {
      tc::AdOverlayBox r = tc::anchoredRect(pos, tc::adnet::sizeInDp(tc::adnet::AdSize::Banner));
      for (float x : {r.x0 + 20, r.x1 - 20})
        for (float y : {r.y0 + 15, r.y1 - 15}) {
          int px = static_cast<int>(s->w / 2 + x), py = static_cast<int>(s->h / 2 - y);
          const Uint8* p = static_cast<const Uint8*>(s->pixels) + py * s->pitch + px * 4;
          ++points;
          // The banner's face, #ffd84d.
          if (std::abs(p[0] - 0xff) < 8 && std::abs(p[1] - 0xd8) < 8 && std::abs(p[2] - 0x4d) < 8) ++yellow;
          seen += " (" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + ")";
        }
    }
    SDL_FreeSurface(s);
    if (yellow == points) return ::testing::AssertionSuccess() << "banner faces at all points";
    return ::testing::AssertionFailure() << yellow << " of " << points << " points in the banner's yellow:" << seen;
  }

  tc::AdPolicy saved = tc::adPolicy();
  std::unique_ptr<tc::OffscreenView> view;
};

TEST_F(AdsFamilyFirstFrameTest, NoKitchenShowsABannerOnItsFirstFrame) {
  startAds({{"defaults", {{"latency", 0.2}, {"outcomes", {"fill"}}}},
            {"formats",
             {{"interstitial", {{"outcomes", {"no_fill"}}}},
              {"rewarded", {{"outcomes", {"no_fill"}}}},
              {"rewarded_interstitial", {{"outcomes", {"no_fill"}}}},
              {"app_open", {{"outcomes", {"no_fill"}}}}}}});
  tc::applyAdPolicy(tc::loadAdPolicy("family"));
  engine->setSceneList(engine->assets().sceneList());
  engine->loadSceneNow("splash");
  auto bannersUp = [] {
    return tc::adOverlayBannerShown("tinychefs/small-banner-1/medium") &&
           tc::adOverlayBannerShown("tinychefs/small-banner-2/medium");
  };
  ASSERT_GT(tickUntil([&] { return engine->sceneName() == "MainMenu" && bannersUp(); }, 900), 0);
  for (std::string kitchen : {"burgerScene", "CakeScene", "IceCream", "PizzaScene"}) {
    SCOPED_TRACE(kitchen);
    // In the menu the banners are drawn: the check sees them.
    EXPECT_TRUE(smallBannersDrawn());
    engine->loadScene(kitchen);
    tick();  // the frame that loads it; the window draws it next
    ASSERT_EQ(engine->sceneName(), kitchen);
    EXPECT_FALSE(smallBannersDrawn());
    EXPECT_FALSE(bannersUp());
    engine->loadScene("MainMenu");
    ASSERT_GT(tickUntil(bannersUp, 120), 0);
  }
}

}  // namespace
