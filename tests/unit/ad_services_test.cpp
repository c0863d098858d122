// The ad network, consent and analytics services the game runs on: answers
// come later, on their own thread, as the profile says; state reaches the game
// only through the hand-off, which goes on while a full-screen ad pauses the game.
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include <sys/stat.h>

#include "ads_fixture.h"
#include "full_disk.h"
#include "obey_file_modes.h"
#include "platform/ads/analytics.h"
#include "platform/ads/consent.h"
#include "platform/ads/overlay.h"
#include "platform/ads/runtime.h"
#include "platform/app_services.h"
#include "platform/headless/script.h"

namespace {

using namespace adstest;
using tc::AdRuntime;
namespace adnet = tc::adnet;
namespace consent = tc::consent;

// These tests run the simulated ad, consent and analytics services against a small JSON profile,
// and check both what they report and what appears on the overlay. A device test starts the
// services with startAds, makes a request, then moves device time with tick, seconds or tickUntil.
// Answers arrive in callbacks off the main thread, so a callback passes its result through
// AdRuntime::handOff into a local or a member that the test reads afterwards. That is why some
// ticks stand between a cause and its check. The profile and script parser tests need no device
// and call the parser directly.
class AdServicesTest : public AdsTest {};

// Compares the thread a callback runs on with the test's own, then counts the frames until the
// handed-off closure has run. The latency of 0.5 s is 30 frames at 60 a second, which gives the
// lower bound; the upper one leaves three frames for the hand-off and rounding.
TEST_F(AdServicesTest, CallbacksComeOnTheNetworksThreadAndReachTheGameThroughTheHandOff) {
  startAds({{"defaults", {{"latency", 0.5}}}});
  auto view = adnet::BannerView::create("unit/a", adnet::AdSize::Banner, tc::AdPosition::Top);
  std::thread::id main = std::this_thread::get_id();
  std::thread::id seen;
  // Starts as the wrong answer, so a callback that never came cannot pass the check below.
  bool onMainThread = true;
  // No frame has a negative number, so -1 means that the closure has not run yet.
  int handedAtFrame = -1;
  // The listener is added before load, so the event cannot come before anyone listens.
  view->onLoaded.add([&] {
    seen = std::this_thread::get_id();
    onMainThread = AdRuntime::onMainThread();
    AdRuntime::handOff([&] { handedAtFrame = static_cast<int>(engine->time().frame); });
  });
  view->load({});
  int frames = tickUntil([&] { return handedAtFrame >= 0; });
  // Stops here when the hand-off never ran, because the checks below read what the callback wrote.
  ASSERT_GT(frames, 0);
  EXPECT_NE(seen, main);
  EXPECT_FALSE(onMainThread);
  // Half a second of device time, then one frame for the hand-off.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 33);
}

// Without a thread of their own (the browser build) the services run the same
// work in the same frames and order: the ad controller's start-up, its banners
// and an interstitial shown and closed, traced frame by frame.
TEST_F(AdServicesTest, WithoutAThreadTheServicesRunTheSameWorkInTheSameFrames) {
  // Plays one whole session from start to teardown and returns its trace, each line prefixed with
  // the frame it came in. Equal vectors therefore mean the same work, in the same order and in the
  // same frames. The lambda ends by putting a new engine in place, so that the second call starts
  // from the same state as the first.
  auto play = [this](bool ownThread) {
    std::vector<std::string> seen;
    engine->trace().listen([&](const nlohmann::json& l) {
      std::string kind = l.value("kind", "");
      // Only these four kinds are compared; other trace lines are left out of the result.
      if (kind == "log" || kind == "error" || kind == "event" || kind == "ad")
        seen.push_back(std::to_string(engine->time().frame) + " " + l.dump());
    });
    startAds(
        {{"defaults", {{"latency", 0.3}, {"close_after", 1}}}, {"consent", {{"status", "required"}, {"latency", 0.2}}}},
        3, ownThread);
    // Set to true so that the check fails if the banner's callback never comes. It must turn false
    // in both modes: even without a thread of its own, a service callback does not count as being
    // on the main thread.
    bool onMain = true;
    auto view = adnet::BannerView::create("unit/a", adnet::AdSize::Banner, tc::AdPosition::Top);
    view->onLoaded.add([&] { onMain = AdRuntime::onMainThread(); });
    view->load({});
    tc::admobManager* ctrl = controller();
    seconds(2);
    ctrl->show_InterstitialAD();
    // The close button comes after 1 s (close_after), and a new ad ignores presses in its first
    // second, so 1.5 s is past both limits when the press below is made.
    seconds(1.5);
    tc::adOverlayPress({680, 360});  // the close button
    seconds(1);
    EXPECT_FALSE(onMain) << (ownThread ? "own thread" : "main thread");
    // Teardown runs from user to owner: the view, then the services, then the engine. The trace
    // listener holds a reference to the local seen, so the engine goes before this lambda returns.
    view.reset();
    services.reset();
    engine.reset();
    // The controller keeps state for the whole process, which would otherwise carry over from the
    // first run into the second and make the traces differ.
    tc::admobManager::resetProcessState();
    makeEngine();
    return seen;
  };
  std::vector<std::string> threaded = play(true);
  std::vector<std::string> here = play(false);
  // Two empty traces would also be equal, so this makes sure that something was recorded.
  EXPECT_GT(threaded.size(), 10u);
  EXPECT_EQ(here, threaded);
}

// Sends five requests to a unit whose profile lists four outcomes. Requests one to four take them
// in order, and the fifth gets the last one, fill, again.
TEST_F(AdServicesTest, AUnitAnswersItsRequestsInTheProfilesOrderTheLastRepeating) {
  startAds({{"units", {{"unit/i", {{"latency", 0.1}, {"outcomes", {"no_fill", "load_error", "null", "fill"}}}}}}});
  struct Answer {
    // Kept apart from the code because the "null" outcome gives neither an ad nor an error, which
    // the error code alone could not tell from a fill.
    bool ad;
    int code;  // -1: no error
  };
  std::vector<Answer> answers;
  for (int i = 0; i < 5; ++i) {
    adnet::InterstitialAd::load("unit/i", {},
                                [&](std::shared_ptr<adnet::InterstitialAd> ad, std::optional<adnet::AdError> e) {
                                  // The ad and the error are reduced to plain values inside the
                                  // callback, and the closure takes those by value. Only the
                                  // vector is held by reference, and it is changed on the main
                                  // thread alone.
                                  AdRuntime::handOff([&answers, has = ad != nullptr, code = e ? e->code : -1] {
                                    answers.push_back({has, code});
                                  });
                                });
  }
  tickUntil([&] { return answers.size() == 5; }, 60);
  ASSERT_EQ(answers.size(), 5u);
  // In profile order: no_fill is code 3, load_error is code 0, null has no ad and no error, then
  // come two fills.
  const Answer expected[] = {{false, 3}, {false, 0}, {false, -1}, {true, -1}, {true, -1}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(answers[i].ad, expected[i].ad);
    EXPECT_EQ(answers[i].code, expected[i].code);
  }
}

// Outcomes drawn by rate: the same seed gives the same answers.
std::vector<tc::LoadOutcome> drawn(unsigned seed) {
  // Both outcomes have weight 1, so about 20 of the 40 draws should be fills.
  tc::AdProfile p = tc::AdProfile::parse({{"defaults", {{"rates", {{"fill", 1}, {"no_fill", 1}}}}}}, "rates");
  // A runtime and a network are built anew on each call, so the seed is the only thing that
  // differs between two results.
  tc::AdRuntime rt(tc::AdServices::simulatedEpoch());
  adnet::AdNetwork net(rt, p, seed);
  std::vector<tc::LoadOutcome> out;
  for (int i = 0; i < 40; ++i) out.push_back(net.decide("u", "banner").outcome);
  return out;
}

// Draws twice with seed 7 and once with seed 8. The first two must match and the third must
// differ, which shows that the seed is really used.
TEST_F(AdServicesTest, RatesDrawTheSameAnswersForTheSameSeed) {
  auto a = drawn(7), b = drawn(7), c = drawn(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  int fills = static_cast<int>(std::count(a.begin(), a.end(), tc::LoadOutcome::Fill));
  // Wide bounds around the expected 20 of 40: they catch a draw that nearly always picks one
  // outcome, not a slight bias.
  EXPECT_GT(fills, 5);
  EXPECT_LT(fills, 35);
}

// Follows one ad along device time with close_after at 2 s. At 1 s the game is frozen and a press
// on the close button's place does nothing; at 2.1 s the same press closes the ad, and the game's
// frames go on.
TEST_F(AdServicesTest, AFullScreenAdPausesTheGameUntilItsCloseButtonIsPressed) {
  startAds({{"defaults", {{"latency", 0.2}, {"close_after", 2}}}});
  std::shared_ptr<adnet::InterstitialAd> ad;
  adnet::InterstitialAd::load("unit/i", {},
                              [&](std::shared_ptr<adnet::InterstitialAd> a, std::optional<adnet::AdError>) {
                                // Captures the shared pointer by value, so the ad stays alive
                                // between the end of the callback and the hand-off.
                                AdRuntime::handOff([&ad, a] { ad = a; });
                              });
  ASSERT_GT(tickUntil([&] { return ad != nullptr; }, 60), 0);
  bool opened = false, closed = false;
  ad->onOpened.add([&] { AdRuntime::handOff([&] { opened = true; }); });
  ad->onClosed.add([&] { AdRuntime::handOff([&] { closed = true; }); });
  ASSERT_TRUE(ad->canShow());
  ad->show();
  // An ad can be shown once, so canShow turns false as soon as show is called, without waiting for
  // a frame.
  EXPECT_FALSE(ad->canShow());
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "interstitial");
  // Both the clock and the frame number are saved, since a paused game must stop its time as well
  // as its frame count.
  double gameTime = engine->time().unscaledTime;
  uint64_t frame = engine->time().frame;
  seconds(1);
  EXPECT_EQ(engine->time().unscaledTime, gameTime);
  EXPECT_EQ(engine->time().frame, frame);
  EXPECT_TRUE(opened);  // the hand-off goes on under the ad; only the game stands still
  EXPECT_TRUE(tc::adOverlayCoversGame());
  EXPECT_FALSE(services->network().closeFullScreen());  // no close button yet
  EXPECT_TRUE(tc::adOverlayPress({680, 360}));          // taken by the ad, though its close button is not there yet
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "interstitial");
  // Together with the second above this makes 2.1 s on screen, just past close_after.
  seconds(1.1);
  EXPECT_TRUE(tc::adOverlayPress({680, 360}));  // the close button
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "");
  // Gives the closed event its hand-off and lets the game run again, so the frame number can rise
  // above the saved one.
  tick(2);
  EXPECT_TRUE(opened);
  EXPECT_TRUE(closed);
  EXPECT_GT(engine->time().frame, frame);
}

// Loads five ads and makes each show fail for its own reason: destroyed, open_failure from the
// profile, expired, another ad on screen, and already shown. unit/b opens once in between, because
// the last two reasons need an ad that did open.
TEST_F(AdServicesTest, ShowFailsToOpenForEachReasonAndNothingCoversTheGame) {
  startAds({{"defaults", {{"latency", 0.1}, {"expires_after", 60}}},
            {"units", {{"unit/broken", {{"outcomes", {"open_failure"}}}}}}});
  std::map<std::string, std::shared_ptr<adnet::InterstitialAd>> ads;
  for (std::string u : {"unit/a", "unit/b", "unit/c", "unit/broken", "unit/other"})
    adnet::InterstitialAd::load(u, {},
                                [&ads, u](std::shared_ptr<adnet::InterstitialAd> a, std::optional<adnet::AdError>) {
                                  AdRuntime::handOff([&ads, u, a] { ads[u] = a; });
                                });
  tickUntil([&] { return ads.size() == 5; }, 60);
  // The lookups below use operator[], which would insert a null pointer for a missing unit, so the
  // test stops unless all five ads arrived.
  ASSERT_EQ(ads.size(), 5u);
  std::map<std::string, std::string> failures;
  for (auto& [u, ad] : ads)
    ad->onOpenFailed.add([&failures, u = u](const adnet::AdError& e) {
      // The unit name and the message are copied, because the hand-off runs after the callback,
      // and its reference to the error, are gone. The init capture u = u is needed since a
      // structured binding cannot be captured directly in C++17.
      AdRuntime::handOff([&failures, u, m = e.message] { failures[u] = m; });
    });
  ads["unit/a"]->destroy();
  ads["unit/a"]->show();
  ads["unit/broken"]->show();
  // Expiry goes by the wall clock: 61 s is just past the 60 s of expires_after. No frame runs, so
  // the other ads are not affected in any other way.
  services->runtime().advanceWallClock(std::chrono::seconds(61));
  ads["unit/c"]->show();
  tick(3);
  // Checked after three failed shows and before the one that succeeds, so a cover here could only
  // come from an ad that failed to open.
  EXPECT_FALSE(tc::adOverlayCoversGame());
  // Moves the clock back by the same 61 s, so unit/b and unit/other are within their 60 s again
  // and fail only for the reasons meant for them.
  services->runtime().advanceWallClock(std::chrono::seconds(-61));
  ads["unit/b"]->show();  // this one opens
  ads["unit/other"]->show();
  seconds(5.1);
  services->network().closeFullScreen();
  ads["unit/b"]->show();
  tick(3);
  EXPECT_EQ(failures["unit/a"], "The ad was destroyed.");
  EXPECT_EQ(failures["unit/broken"], "The ad could not be shown.");
  EXPECT_EQ(failures["unit/c"], "The ad has expired.");
  EXPECT_EQ(failures["unit/other"], "Another full-screen ad is already showing.");
  EXPECT_EQ(failures["unit/b"], "The ad has already been shown.");
}

// Steps to both sides of the 3 s close_after: at 2.9 s the ad cannot be closed, at 3.1 s it can,
// and the reward has the amount and type given in the profile.
TEST_F(AdServicesTest, ARewardComesWhenTheCloseButtonShows) {
  startAds({{"defaults", {{"latency", 0.1}, {"close_after", 3}}}, {"reward", {{"amount", 2.5}, {"type", "gems"}}}});
  std::shared_ptr<adnet::RewardedAd> ad;
  adnet::RewardedAd::load("unit/r", {}, [&](std::shared_ptr<adnet::RewardedAd> a, std::optional<adnet::AdError>) {
    AdRuntime::handOff([&ad, a] { ad = a; });
  });
  ASSERT_GT(tickUntil([&] { return ad != nullptr; }, 60), 0);
  std::optional<adnet::Reward> reward;
  // The reward is copied into the closure, as the reference passed to the callback need not
  // outlive it.
  ad->show([&](const adnet::Reward& r) { AdRuntime::handOff([&reward, r] { reward = r; }); });
  seconds(2.9);
  EXPECT_TRUE(services->network().presenting().has_value());
  EXPECT_FALSE(services->network().presenting()->closable);
  seconds(0.2);
  // Returns true only when the ad could be closed, so this also checks that the button came in
  // time.
  ASSERT_TRUE(services->network().closeFullScreen());
  tick(2);
  ASSERT_TRUE(reward.has_value());
  EXPECT_EQ(reward->amount, 2.5);
  EXPECT_EQ(reward->type, "gems");
}

// Checks that a banner needs both a loaded ad and a call to show before it is drawn. Positions are
// in canvas units with the origin in the middle of the screen and y pointing up, so the top-left
// corner is (-960, 540).
TEST_F(AdServicesTest, BannersAreDrawnAtTheirAnchorsOnlyWhileShownWithAnAd) {
  startAds({{"defaults", {{"latency", 0.2}}}});
  auto small = adnet::BannerView::create("unit/small", adnet::AdSize::Banner, tc::AdPosition::TopLeft);
  auto big = adnet::BannerView::create("unit/big", adnet::AdSize::MediumRectangle, tc::AdPosition::BottomLeft);
  small->load({});
  big->load({});
  small->show();
  EXPECT_FALSE(tc::adOverlayBannerShown("unit/small"));  // nothing to draw before the ad arrives
  seconds(0.3);
  EXPECT_TRUE(tc::adOverlayBannerShown("unit/small"));
  EXPECT_FALSE(tc::adOverlayBannerShown("unit/big"));  // loaded hidden
  big->show();
  // The anchor can change while the banner is on screen; the box read next is already at the new
  // place.
  big->moveTo(tc::AdPosition::Center);
  auto boxes = tc::adOverlay();
  ASSERT_EQ(boxes.size(), 2u);
  // 320 x 50 dp at the top-left corner, 300 x 250 dp in the middle.
  EXPECT_FLOAT_EQ(boxes[0].x0, -960);
  EXPECT_FLOAT_EQ(boxes[0].y1, 540);
  EXPECT_FLOAT_EQ(boxes[0].x1 - boxes[0].x0, 320 * tc::kCanvasUnitsPerDp);
  // Left and right edges that add up to zero mean the box is centred across, whatever the scale
  // from dp to canvas units.
  EXPECT_FLOAT_EQ(boxes[1].x0 + boxes[1].x1, 0);
  EXPECT_FLOAT_EQ(boxes[1].y1 - boxes[1].y0, 250 * tc::kCanvasUnitsPerDp);
  EXPECT_NE(boxes[0].text.find("TEST AD"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("unit/small"), std::string::npos);
  small->hide();
  EXPECT_FALSE(tc::adOverlayBannerShown("unit/small"));
  // A press on a banner is the banner's: its page opens and closes.
  std::vector<std::string> seen;
  big->onClicked.add([&] { AdRuntime::handOff([&] { seen.push_back("clicked"); }); });
  big->onOpened.add([&] { AdRuntime::handOff([&] { seen.push_back("opened"); }); });
  big->onClosed.add([&] { AdRuntime::handOff([&] { seen.push_back("closed"); }); });
  // The middle of the screen, where the big banner was moved. Its three events must arrive in the
  // order clicked, opened, closed.
  EXPECT_TRUE(tc::adOverlayPress({0, 0}));
  EXPECT_FALSE(tc::adOverlayPress({-900, 500}));  // where the hidden banner was
  tick(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"clicked", "opened", "closed"}));
}

// A full-screen ad of every format as it comes on screen: the presses of its
// first second (a second tap meant for the game) neither click nor close it.
class AdFullScreenTest : public AdsTest {
 protected:
  // Loads an ad of the given format, waits for it and shows it, returning it through the common
  // base class. Returns null when no ad came, so callers assert on the result before using it.
  std::shared_ptr<adnet::FullScreenAd> loadAndShow(adnet::Format f) {
    std::shared_ptr<adnet::FullScreenAd> ad;
    // A generic lambda, since each load passes a pointer to a different ad class; all of them
    // convert to the base pointer kept here.
    auto keep = [&ad](auto a, std::optional<adnet::AdError>) { AdRuntime::handOff([&ad, a] { ad = a; }); };
    switch (f) {
      case adnet::Format::Interstitial:
        adnet::InterstitialAd::load("unit/f", {}, keep);
        break;
      case adnet::Format::Rewarded:
        adnet::RewardedAd::load("unit/f", {}, keep);
        break;
      case adnet::Format::RewardedInterstitial:
        adnet::RewardedInterstitialAd::load("unit/f", {}, keep);
        break;
      case adnet::Format::AppOpen:
        adnet::AppOpenAd::load("unit/f", {}, keep);
        break;
    }
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has one to return.
    EXPECT_GT(tickUntil([&] { return ad != nullptr; }, 60), 0);
    if (!ad) return nullptr;
    // The base pointer is cast back because show differs by class: the two rewarded kinds take a
    // reward callback, here null as no reward is looked at.
    if (auto i = std::dynamic_pointer_cast<adnet::InterstitialAd>(ad)) i->show();
    if (auto r = std::dynamic_pointer_cast<adnet::RewardedAd>(ad)) r->show(nullptr);
    if (auto r = std::dynamic_pointer_cast<adnet::RewardedInterstitialAd>(ad)) r->show(nullptr);
    if (auto o = std::dynamic_pointer_cast<adnet::AppOpenAd>(ad)) o->show();
    return ad;
  }
};

// The base is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test.
class AdFullScreenGuardTest : public AdFullScreenTest, public ::testing::WithParamInterface<adnet::Format> {};

// With close_after at 0.5 s the close button shows before the first second is over, so being
// closable and taking presses can be told apart. At 0.6 s presses are swallowed; after two ticks
// and 0.4 s more, about 1.03 s, they work.
TEST_P(AdFullScreenGuardTest, PressesInTheFirstSecondOnScreenDoNothing) {
  startAds({{"defaults", {{"latency", 0.1}, {"close_after", 0.5}}}});
  auto ad = loadAndShow(GetParam());
  ASSERT_TRUE(ad);
  int clicks = 0;
  ad->onClicked.add([&] { AdRuntime::handOff([&] { ++clicks; }); });
  ASSERT_EQ(tc::adOverlayFullScreenFormat(), adnet::formatName(GetParam()));
  seconds(0.6);  // the close button shows already
  ASSERT_TRUE(services->network().presenting()->closable);
  EXPECT_FALSE(services->network().presenting()->takesPresses);
  EXPECT_TRUE(tc::adOverlayPress({0, 0}));      // taken, not passed to the game ...
  EXPECT_TRUE(tc::adOverlayPress({680, 360}));  // ... the close button too
  tick(2);
  EXPECT_EQ(clicks, 0);
  // Besides the game's callback count, the recorded calls must show that the network was not told
  // of a click.
  EXPECT_EQ(calls("network click"), 0);
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), adnet::formatName(GetParam()));
  seconds(0.4);
  EXPECT_TRUE(services->network().presenting()->takesPresses);
  EXPECT_TRUE(tc::adOverlayPress({0, 0}));
  tick(2);
  EXPECT_EQ(clicks, 1);
  // The click before did not close the ad, so it is still there for the close button to end.
  EXPECT_TRUE(tc::adOverlayPress({680, 360}));
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "");
}

INSTANTIATE_TEST_SUITE_P(AdFormats, AdFullScreenGuardTest,
                         ::testing::Values(adnet::Format::Interstitial, adnet::Format::Rewarded,
                                           adnet::Format::RewardedInterstitial, adnet::Format::AppOpen),
                         [](const auto& info) { return std::string(adnet::formatName(info.param)); });

// The app's tap gate: a tap on an ad is held until the gate answers, and only a
// pass tells the network; a full-screen ad steps aside while it asks.
TEST_F(AdFullScreenTest, ATapGateHoldsTheTapUntilItAnswers) {
  startAds({{"defaults", {{"latency", 0.1}, {"close_after", 5}}}});
  std::vector<std::function<void(bool)>> asked;
  // The gate only stores the answer function, so the test decides when and how each tap is
  // answered. asked[n] belongs to the tap numbered n + 1, counting only taps that reached the
  // gate.
  adnet::setTapGate([&](std::function<void(bool)> done) { asked.push_back(std::move(done)); });
  auto banner = adnet::BannerView::create("unit/b", adnet::AdSize::Banner, tc::AdPosition::TopLeft);
  banner->load({});
  banner->show();
  seconds(0.2);
  int bannerClicks = 0;
  banner->onClicked.add([&] { AdRuntime::handOff([&] { ++bannerClicks; }); });
  EXPECT_TRUE(tc::adOverlayPress({-900, 500}));
  EXPECT_TRUE(tc::adOverlayPress({-900, 500}));  // asking already: ignored
  ASSERT_EQ(asked.size(), 1u);
  // A refusal drops the tap, and the banner can ask again on the next press, as the second entry
  // in asked shows.
  asked[0](false);
  tick(2);
  EXPECT_EQ(bannerClicks, 0);
  EXPECT_EQ(calls("network BannerView.click"), 0);
  tc::adOverlayPress({-900, 500});
  ASSERT_EQ(asked.size(), 2u);
  asked[1](true);
  asked[1](true);  // answered once only
  tick(2);
  EXPECT_EQ(bannerClicks, 1);

  auto ad = loadAndShow(adnet::Format::Interstitial);
  ASSERT_TRUE(ad);
  int clicks = 0;
  ad->onClicked.add([&] { AdRuntime::handOff([&] { ++clicks; }); });
  // Passes the first second, in which a press would be swallowed before reaching the gate.
  seconds(1.1);
  EXPECT_TRUE(tc::adOverlayCoversGame());
  tc::adOverlayPress({0, 0});
  ASSERT_EQ(asked.size(), 3u);
  // Aside: not drawn, not covering, so the game (and its gate) runs and takes presses.
  EXPECT_FALSE(tc::adOverlayCoversGame());
  EXPECT_FALSE(engine->mainThread().covered());
  EXPECT_EQ(tc::adOverlayFullScreenFormat(), "interstitial");
  EXPECT_EQ(tc::adOverlay().size(), 1u);  // the banner only
  // With the ad aside, a press in the middle hits neither it nor the banner at the top left, so it
  // is left to the game.
  EXPECT_FALSE(tc::adOverlayPress({0, 0}));
  // The ad is still the one being presented, as its format above shows, but it cannot be closed
  // while the gate is asking.
  EXPECT_FALSE(services->network().closeFullScreen());
  // The game must run while the gate asks, so each of the three ticks has to count as a game
  // frame.
  uint64_t frame = engine->time().frame;
  tick(3);
  EXPECT_EQ(engine->time().frame, frame + 3);
  asked[2](false);
  EXPECT_TRUE(tc::adOverlayCoversGame());
  EXPECT_FALSE(services->network().presenting()->takesPresses);  // back: a second without presses again
  tc::adOverlayPress({0, 0});
  // The press just after the ad's return is swallowed before the gate is asked, so the count stays
  // at three.
  EXPECT_EQ(asked.size(), 3u);
  seconds(1.05);
  tc::adOverlayPress({0, 0});
  ASSERT_EQ(asked.size(), 4u);
  asked[3](true);
  tick(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(calls("network click"), 1);
  // Without a gate a tap is a click at once again.
  adnet::setTapGate(nullptr);
  // The ad also came back when the gate passed the tap, so its second without presses has to go by
  // again.
  seconds(1.05);
  tc::adOverlayPress({0, 0});
  tick(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(asked.size(), 4u);
}

// The adapters are listed in the profile against alphabetical order, so a map sorted by name would
// give a.First first and fail here.
TEST_F(AdServicesTest, AnAdapterMapComesInTheProfilesOrder) {
  startAds({{"initialization",
             {{"latency", 0.1},
              {"adapters", {{{"class", "b.Second"}, {"ready", false}}, {{"class", "a.First"}, {"ready", true}}}}}}});
  std::vector<std::pair<std::string, bool>> got;
  adnet::initialize([&](const adnet::AdapterStatusMap& map) {
    // The map is copied into plain pairs within the callback, since only a reference to it is
    // passed in and the hand-off runs later.
    std::vector<std::pair<std::string, bool>> copy;
    for (auto& [name, st] : map) copy.push_back({name, st.state == adnet::AdapterState::Ready});
    AdRuntime::handOff([&got, copy] { got = copy; });
  });
  tickUntil([&] { return !got.empty(); }, 30);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"b.Second", false}, {"a.First", true}}));
}

// One profile key has to reach both sides: the game's own reachability query and the ad load,
// which fails with code 2.
TEST_F(AdServicesTest, AnOfflineDeviceGetsNetworkErrors) {
  startAds({{"network", "unreachable"}});
  EXPECT_FALSE(engine->app().networkReachable());
  std::optional<adnet::AdError> error;
  adnet::AppOpenAd::load("unit/o", {}, [&](std::shared_ptr<adnet::AppOpenAd>, std::optional<adnet::AdError> e) {
    AdRuntime::handOff([&error, e] { error = e; });
  });
  tickUntil([&] { return error.has_value(); }, 60);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, 2);
}

// Two clocks are told apart: now() counts device time that was ticked, while utcNow() also takes
// in time added by advanceWallClock. After one second and a jump of four hours, now() is still 1
// s, while utcNow() has moved by another 14400 s.
TEST_F(AdServicesTest, TheWallClockMovesWithTheDeviceAndWhileItIsAway) {
  startAds(json::object());
  auto t0 = services->runtime().utcNow();
  EXPECT_EQ(t0, tc::AdServices::simulatedEpoch());
  seconds(1);
  auto t1 = services->runtime().utcNow();
  EXPECT_NEAR(std::chrono::duration<double>(t1 - t0).count(), 1.0, 1e-6);
  services->runtime().advanceWallClock(std::chrono::hours(4));
  EXPECT_NEAR(services->runtime().now(), 1.0, 1e-6);  // no frame ran
  EXPECT_NEAR(std::chrono::duration<double>(services->runtime().utcNow() - t1).count(), 4 * 3600.0, 1e-6);
}

// The JSON is well formed but breaks a rule of the profile, and where is text that the error must
// contain.
struct BadProfile {
  const char* json;
  const char* where;
};

class BadProfileTest : public ::testing::TestWithParam<BadProfile> {};

// Each error has to name both the file and the place in it, so that whoever edits a profile can
// find the mistake. An exception of another type is not caught here and fails the test.
TEST_P(BadProfileTest, NamesTheKey) {
  try {
    tc::AdProfile::parse(nlohmann::json::parse(GetParam().json), "p.json");
    FAIL() << "accepted " << GetParam().json;
  } catch (const tc::ProfileError& e) {
    EXPECT_NE(std::string(e.what()).find("p.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find(GetParam().where), std::string::npos) << e.what();
  }
}

// Places are written as dotted paths with the unit's id kept whole, as in units.u/1.latency. The
// last case checks for the expected type instead of a key. A single rate of 0 is refused because
// nothing would be left to draw from.
INSTANTIATE_TEST_SUITE_P(
    Profiles, BadProfileTest,
    ::testing::Values(BadProfile{R"({"netwrk": "reachable"})", "netwrk"},
                      BadProfile{R"({"network": "maybe"})", "network"},
                      BadProfile{R"({"defaults": {"outcomes": ["fills"]}})", "defaults.outcomes"},
                      BadProfile{R"({"units": {"u/1": {"latency": -1}}})", "units.u/1.latency"},
                      BadProfile{R"({"formats": {"video": {}}})", "video"},
                      BadProfile{R"({"defaults": {"rates": {"fill": 0}}})", "defaults.rates"},
                      BadProfile{R"({"consent": {"status": "maybe"}})", "consent.status"},
                      BadProfile{R"({"initialization": {"adapters": [{"ready": true}]}})", "initialization.adapters"},
                      BadProfile{R"({"initialization": {"adapters": [{"class": "a", "ready": "yes"}]}})", "boolean"}));

// Loads the JSON files lying directly in the two directories; subdirectories are not entered. A
// missing directory makes the iterator throw, which fails the test as well.
TEST(AdProfiles, TheShippedAndFixtureProfilesParse) {
  namespace fs = std::filesystem;
  int n = 0;
  for (fs::path dir : {fs::path(TC_BUILD_ASSETS_DIR) / "config/ads_profiles", fs::path(TC_TEST_FIXTURES) / "ads"})
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".json") {
        SCOPED_TRACE(e.path().string());
        EXPECT_NO_THROW(tc::AdProfile::load(e.path().string()));
        ++n;
      }
  // Without a lower bound the test would pass on empty directories, having parsed nothing.
  EXPECT_GE(n, 3);
}

// ---- analytics --------------------------------------------------------------

TEST_F(AdServicesTest, EventsAreAppendedAsJsonLinesWithTheirNamesUnchanged) {
  startAds(json::object());
  const std::string odd = "Interstitial ad paid 1500 USD. {0} \"quoted\"";
  tc::Analytics::logEvent("first");
  // The join makes sure the call has finished, so the event missing in the next check is waiting
  // for the frame and not for the thread.
  std::thread([&] { tc::Analytics::logEvent(odd); }).join();  // from another thread: written in the next frame
  EXPECT_EQ(events, (std::vector<std::string>{"first"}));
  tick();
  EXPECT_EQ(events, (std::vector<std::string>{"first", odd}));
  // Read while the services still run, so each line has to be in the file by now and not just when
  // the services close it.
  std::ifstream in(dir + "/events.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["name"], odd);
  // Logged before any frame ran, so it bears the time at which the simulated clock starts.
  EXPECT_EQ(lines[0]["time"], "2025-01-01T08:00:00.000Z");
}

// ---- consent ------------------------------------------------------------------

class ConsentStoreTest : public AdServicesTest {
 protected:
  static inline const nlohmann::json kRequired = {{"consent", {{"status", "required"}, {"latency", 0.1}}}};

  // Asks for a consent update, waits up to 30 frames for the answer and returns the status after
  // it. With the latency of 0.1 s, about 6 frames, that leaves room to spare.
  consent::ConsentStatus updateStatus() {
    // The outer optional tells whether the callback came, the inner one whether it brought an
    // error. With a single optional, success would look like no answer yet.
    std::optional<std::optional<consent::FormError>> updated;
    consent::ConsentInformation::update(
        {}, [&](std::optional<consent::FormError> e) { AdRuntime::handOff([&updated, e] { updated = e; }); });
    tickUntil([&] { return updated.has_value(); }, 30);
    return consent::ConsentInformation::consentStatus();
  }
  // Loads and shows the form; true when it is on screen.
  bool showForm() {
    std::shared_ptr<consent::ConsentForm> form;
    consent::ConsentForm::load([&](std::shared_ptr<consent::ConsentForm> f, std::optional<consent::FormError>) {
      AdRuntime::handOff([&form, f] { form = f; });
    });
    tickUntil([&] { return form != nullptr; }, 30);
    if (!form) return false;
    // The closure sets a member and not a local, because the form is dismissed long after this
    // method has returned.
    form->show([this](std::optional<consent::FormError>) { AdRuntime::handOff([this] { dismissed = true; }); });
    return tc::adOverlayConsentFormShown();
  }
  bool dismissed = false;
};

// Answers the form in one run and starts the services again on the same directory. The profile
// still says required, so the Obtained status in the second run can only come from the stored
// answer.
TEST_F(ConsentStoreTest, TheConsentAnswerIsKeptInTheDataDirForTheNextRun) {
  startAds(kRequired);
  EXPECT_EQ(updateStatus(), consent::ConsentStatus::Required);
  ASSERT_TRUE(showForm());
  EXPECT_TRUE(tc::adOverlayPress({-270, -190}));  // the "Consent" button
  tick(2);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(consent::ConsentInformation::consentStatus(), consent::ConsentStatus::Obtained);

  // The next run, on the same data dir.
  services.reset();
  startAds(kRequired);
  // The stored answer is there right after the start, before any update is asked for.
  EXPECT_EQ(services->consent().storedAnswer(), "consent");
  EXPECT_EQ(updateStatus(), consent::ConsentStatus::Obtained);
}

// A disk with no room left: the answer counts for this run and the error log
// says it could not be kept; no empty or cut-short file is left in its place.
TEST_F(ConsentStoreTest, AnAnswerThatCannotBeWrittenIsReportedAndLeavesNoBrokenFile) {
  startAds(kRequired);
  EXPECT_EQ(updateStatus(), consent::ConsentStatus::Required);
  ASSERT_TRUE(showForm());
  {
    // Held in its own block, so the limit is lifted before the second run starts and before later
    // output is written.
    tctest::FileSizeLimit full(8);  // less than any answer
    ASSERT_TRUE(full.ok());
    EXPECT_TRUE(tc::adOverlayPress({270, -190}));  // "Do not consent"
    tick(2);
  }
  EXPECT_TRUE(dismissed);
  // Obtained means that the user has answered, not that they agreed: a refusal ends in the same
  // status.
  EXPECT_EQ(consent::ConsentInformation::consentStatus(), consent::ConsentStatus::Obtained);
  EXPECT_FALSE(std::filesystem::exists(dir + "/consent.json"));
  // The answer is written to a .tmp file next to the real one first. That file must be gone after
  // a failure too, not just the final name.
  EXPECT_FALSE(std::filesystem::exists(dir + "/consent.json.tmp"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("consent.json.tmp"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("the answer is kept for this run only"), std::string::npos) << errors[0];

  // The next run asks again, quietly: nothing broken was left behind.
  services.reset();
  errors.clear();
  startAds(kRequired);
  // With nothing stored, the profile's required status holds again, as it would on a first run.
  EXPECT_EQ(updateStatus(), consent::ConsentStatus::Required);
  EXPECT_TRUE(errors.empty());
}

// A symlinked answer file stays a link: the answer goes to the file it names.
TEST_F(ConsentStoreTest, AnAnswerIsWrittenThroughASymlink) {
  std::filesystem::create_directories(dir + "/kept");
  // The link's target is relative to the directory holding the link. The target does not exist
  // yet, so the start also meets a dangling link, and the empty error list at the end shows that
  // this is not reported.
  std::filesystem::create_symlink("kept/consent.json", dir + "/consent.json");
  startAds(kRequired);
  EXPECT_EQ(updateStatus(), consent::ConsentStatus::Required);
  ASSERT_TRUE(showForm());
  EXPECT_TRUE(tc::adOverlayPress({-270, -190}));  // "Consent"
  tick(2);
  // Renaming a finished file over the link would leave a plain file here and nothing in kept.
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/consent.json"));
  std::ifstream in(dir + "/kept/consent.json");
  EXPECT_EQ(nlohmann::json::parse(in)["answer"], "consent");
  EXPECT_TRUE(errors.empty());
}

// An answer file that is there but cannot be read is not taken for no
// answer: the form is asked again and this run's answer is not written over
// it, so the stored one is back once it can be read. A FIFO never blocks the start.
struct UnreadableAnswer {
  const char* name;
  // Puts the unreadable entry at the given path. It runs before the services start, as the answer
  // is read at the start.
  void (*make)(const std::string& file);
  // Part of the error that the start must log for this kind of entry.
  const char* reason;
  void (*unmake)(const std::string& file);  // null: nothing to read
};
// GoogleTest finds this by name and uses it to print the parameter; without it, a failure would
// show the struct as raw bytes.
void PrintTo(const UnreadableAnswer& c, std::ostream* os) { *os << c.name; }

class UnreadableConsentAnswer : public ConsentStoreTest, public ::testing::WithParamInterface<UnreadableAnswer> {};

// Starts on an entry that cannot be read, answers the form, then checks that the entry on disk is
// still the same one. Where the entry can be made readable again, a further start must find the
// old answer.
TEST_P(UnreadableConsentAnswer, IsAskedAgainAndNotWrittenOver) {
  const UnreadableAnswer& c = GetParam();
  // Root may read files whatever their mode, which would make the mode-zero case readable. The
  // object lives to the end of the test, so modes count in both runs.
  tctest::ObeyFileModes modes;
  if (!modes.ok()) GTEST_SKIP() << "file modes cannot be made to apply to root here: " << modes.why();
  std::string file = dir + "/consent.json";
  c.make(file);
  // lstat describes the entry itself without opening it, so it neither waits on a FIFO nor needs
  // read permission.
  struct stat before{};
  ASSERT_EQ(::lstat(file.c_str(), &before), 0);
  startAds(kRequired);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
  EXPECT_EQ(updateStatus(), consent::ConsentStatus::Required);
  ASSERT_TRUE(showForm());
  EXPECT_TRUE(tc::adOverlayPress({-270, -190}));  // "Consent"
  tick(2);
  EXPECT_EQ(consent::ConsentInformation::consentStatus(), consent::ConsentStatus::Obtained) << "for this run";
  struct stat after{};
  ASSERT_EQ(::lstat(file.c_str(), &after), 0);
  // A file renamed into place would have the same name but another inode, so the inode number
  // shows a replacement that the name would hide.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  if (c.unmake) {
    c.unmake(file);
    services.reset();
    startAds(kRequired);
    // The old answer is no_consent and the one given in this run was consent, so reading
    // no_consent proves that it was not overwritten.
    EXPECT_EQ(services->consent().storedAnswer(), "no_consent") << "the answer stored before";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Consent, UnreadableConsentAnswer,
    ::testing::Values(UnreadableAnswer{"ModeZero",
                                       [](const std::string& f) {
                                         // The temporary stream closes at the end of this
                                         // statement, so the text is in the file before its
                                         // permissions are taken away.
                                         std::ofstream(f) << R"({"answer": "no_consent"})";
                                         std::filesystem::permissions(f, std::filesystem::perms::none);
                                       },
                                       "cannot be read (Permission denied)",
                                       [](const std::string& f) {
                                         std::filesystem::permissions(f, std::filesystem::perms::owner_all);
                                       }},
                      UnreadableAnswer{"AFifo", [](const std::string& f) { ::mkfifo(f.c_str(), 0644); },
                                       "is a FIFO, not a file", nullptr},
                      UnreadableAnswer{"ADirectory",
                                       [](const std::string& f) { std::filesystem::create_directory(f); },
                                       "is a directory, not a file", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct Geography {
  consent::DebugGeography debug;
  // Whether this device's hashed id is put in the request's list of test devices.
  bool listed;
  consent::ConsentStatus expected;
};

class ConsentGeographyTest : public AdsTest, public ::testing::WithParamInterface<Geography> {};

// The profile says not_required, so a Required result can come only from the debug geography in
// the request. Sending EEA both with and without the listed id shows that the id is what makes it
// count.
TEST_P(ConsentGeographyTest, TheDebugGeographyCountsOnlyOnAListedTestDevice) {
  startAds({{"consent", {{"status", "not_required"}, {"latency", 0.1}}}});
  consent::ConsentRequestParameters p;
  p.debugSettings.debugGeography = GetParam().debug;
  if (GetParam().listed) p.debugSettings.testDeviceHashedIds = {consent::ConsentService::kDeviceHashedId};
  bool done = false;
  consent::ConsentInformation::update(
      p, [&](std::optional<consent::FormError>) { AdRuntime::handOff([&] { done = true; }); });
  tickUntil([&] { return done; }, 30);
  EXPECT_EQ(consent::ConsentInformation::consentStatus(), GetParam().expected);
}

// EEA from an unlisted device changes nothing, and from a listed one it turns the status to
// Required. NotEEA and Disabled keep not_required even on a listed device.
INSTANTIATE_TEST_SUITE_P(
    Consent, ConsentGeographyTest,
    ::testing::Values(Geography{consent::DebugGeography::EEA, false, consent::ConsentStatus::NotRequired},
                      Geography{consent::DebugGeography::EEA, true, consent::ConsentStatus::Required},
                      Geography{consent::DebugGeography::NotEEA, true, consent::ConsentStatus::NotRequired},
                      Geography{consent::DebugGeography::Disabled, true, consent::ConsentStatus::NotRequired}));

}  // namespace

// ---- the script language's ad commands -------------------------------------------

namespace {

// One script line and whether the parser has to accept it; a refused line must throw SyntaxError
// and no other type.
struct ScriptLine {
  const char* text;
  bool ok;
};

class AdScriptLineTest : public ::testing::TestWithParam<ScriptLine> {};

TEST_P(AdScriptLineTest, Parses) {
  if (GetParam().ok)
    EXPECT_NO_THROW(tc::script::parse(GetParam().text, "t.tcs")) << GetParam().text;
  else
    EXPECT_THROW(tc::script::parse(GetParam().text, "t.tcs"), tc::script::SyntaxError) << GetParam().text;
}

// Accepted forms stand beside near misses: an extra word, a missing quote, a count without its
// comparison, a number written as a word. A gap of 0.5 between two taps is accepted, while 0.01 is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Script, AdScriptLineTest,
    ::testing::Values(ScriptLine{"close-ad", true}, ScriptLine{"close-ad now", false},
                      ScriptLine{"consent-form consent", true}, ScriptLine{"consent-form no-consent", true},
                      ScriptLine{"consent-form dismiss", true}, ScriptLine{"consent-form yes", false},
                      ScriptLine{"clock forward 14400", true}, ScriptLine{"clock back 3", false},
                      ScriptLine{"set-pref \"RemoveAds\" 1", true}, ScriptLine{"set-pref \"Name\" \"x\"", true},
                      ScriptLine{"set-pref \"RemoveAds\" one", false},
                      ScriptLine{"expect ad-shown \"interstitial\"", true},
                      ScriptLine{"wait-until banner-shown \"unit/a\" within 2", true},
                      ScriptLine{"expect not consent-form-shown", true},
                      ScriptLine{"expect ad-calls \"ShowInterstitial\" == 2", true},
                      ScriptLine{"expect ad-calls \"network\" \"consent.update\" == 1", true},
                      ScriptLine{"expect ad-calls \"network\" \"consent.update\"", false}, ScriptLine{"tap-ad", true},
                      ScriptLine{"tap-ad \"x\"", false}, ScriptLine{"tap-banner \"unit/a\"", true},
                      ScriptLine{"tap-banner unit/a", false}, ScriptLine{"double-tap \"next\"", true},
                      ScriptLine{"double-tap \"next\" apart 0.5", true},
                      ScriptLine{"double-tap \"next\" apart 0.01", false}, ScriptLine{"expect ad-clicks == 0", true},
                      ScriptLine{"expect ad-clicks 1", false}));

// The layer in front of the call name is optional and becomes "facade" when left out. The
// predicate keeps the layer in value and the call's name in text, so code that reads it need not
// handle a missing layer.
TEST(AdScript, AnAdCallWithoutALayerIsTheFacades) {
  auto cmds = tc::script::parse("expect ad-calls \"showBanner\" == 1\nexpect ad-calls \"network\" \"initialize\" == 0",
                                "t.tcs");
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].pred->value, "facade");
  EXPECT_EQ(cmds[0].pred->text, "showBanner");
  EXPECT_EQ(cmds[1].pred->value, "network");
  EXPECT_EQ(cmds[1].pred->text, "initialize");
}

}  // namespace
