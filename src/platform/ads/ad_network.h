#pragma once
// The ad network. There is no ad network SDK on this platform, so this is a
// service of our own that behaves as one does: requests are answered later, on
// the network's own thread (AdRuntime), and may fail; what it answers comes
// from the run's profile (profile.h). Game code reaches its state only through
// the hand-off (AdRuntime::handOff).
//
// Threads: create, load, show, hide and the other operations are called on the
// main thread; every event is raised on the network's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_position.h"
#include "platform/ads/profile.h"
#include "platform/math.h"

namespace tc {

class AdRuntime;

namespace adnet {

// The class name of the network's own entry in the adapter map.
inline constexpr const char* kSdkEntryAdapterClass = "tc.adnetwork.MobileAdsSdk";

// The network's published test identifiers. The profile answers for them as
// for any unit ("formats" sets them all at once).
struct TestIds {
  static constexpr const char* appId = "tc-adnetwork-test~app";
  static constexpr const char* banner = "tc-adnetwork-test/banner";
  static constexpr const char* interstitial = "tc-adnetwork-test/interstitial";
  static constexpr const char* rewarded = "tc-adnetwork-test/rewarded";
  static constexpr const char* rewardedInterstitial = "tc-adnetwork-test/rewarded-interstitial";
  static constexpr const char* appOpen = "tc-adnetwork-test/app-open";
};

enum class AdapterState { NotReady, Ready };
struct AdapterStatus {
  AdapterState state = AdapterState::NotReady;
  std::string description;
};
// Adapter class name to state, in the network's own order.
using AdapterStatusMap = std::vector<std::pair<std::string, AdapterStatus>>;

struct AdRequest {};  // the empty default request

// The device's advertising identifier as this stand-in has it. As a real
// network's SDK does, a request carries it only for personalised ads: when it
// is tagged neither child-directed nor non-personalised and the consent
// component allows them (consent given, or none needed where the device is).
// A request that carries it shows in the trace as one "request.device_id"
// line with the identifier as its detail.
inline constexpr const char* kAdvertisingId = "tc-advertising-id-7d41c9";

// What the network adds to every request of the run, as an SDK's global
// request configuration does: the tag for child-directed treatment and the
// tag that asks for non-personalised ads only. Each tagged request shows in
// the trace as one "request.child_directed" / "request.non_personalized" line.
struct RequestConfiguration {
  bool tagForChildDirectedTreatment = false;
  bool nonPersonalizedAds = false;
};
// Main thread, before or after initialize; dropped when the network is not running.
void setRequestConfiguration(const RequestConfiguration& config);

// The app's gate in front of a tap on an ad (a parental gate, as programmes
// for children's apps ask). While one is set, a tap on a banner or on a
// full-screen ad is held and the gate asked; only done(true) makes it a click
// (the click event, the advertiser's page). A tap while the gate asks is
// ignored. While it asks over a full-screen ad the ad steps aside (it is not
// drawn and does not cover the app), so the app's gate can show and take
// presses; when done, the ad comes back. Empty: a tap is a click at once.
// Main thread; dropped when the network is not running.
using TapGate = std::function<void(std::function<void(bool passed)> done)>;
void setTapGate(TapGate gate);

// A full-screen ad takes no press for this long after it comes on screen (and
// after it comes back from the app's gate): a tap meant for the app that lands
// on it as it appears is neither a click nor a close. Device seconds.
inline constexpr double kFullScreenPressGuard = 1.0;

struct AdError {
  int code = 0;
  std::string message;
  std::string text() const;  // "message (code N)"
};

struct AdValue {
  int64_t value = 0;  // micros of the currency
  std::string currencyCode;
};

struct Reward {
  double amount = 0;
  std::string type;
};

// A list of handlers, added on the main thread and called on the network's thread.
template <class... A>
class SdkEvent {
 public:
  void add(std::function<void(A...)> fn) {
    std::lock_guard lk(m_);
    fns_.push_back(std::move(fn));
  }
  size_t size() const {
    std::lock_guard lk(m_);
    return fns_.size();
  }
  void fire(A... args) const {
    std::vector<std::function<void(A...)>> copy;
    {
      std::lock_guard lk(m_);
      copy = fns_;
    }
    for (auto& f : copy) f(args...);
  }

 private:
  mutable std::mutex m_;
  std::vector<std::function<void(A...)>> fns_;
};

// Starts the network; onComplete gets the adapter map on the network's thread.
void initialize(std::function<void(const AdapterStatusMap&)> onComplete);

enum class AdSize { Banner, MediumRectangle };
Vec2 sizeInDp(AdSize s);  // 320 x 50, 300 x 250

class AdNetwork;

class BannerView {
 public:
  // Created hidden at the anchor; nothing is shown before a load fills it.
  static std::shared_ptr<BannerView> create(const std::string& unit, AdSize size, AdPosition position);
  ~BannerView();

  void load(const AdRequest& request);
  void show();
  void hide();
  void moveTo(AdPosition position);
  void destroy();
  // Describes the response of the last load ("" before one filled).
  std::string responseText() const;

  SdkEvent<> onLoaded;
  SdkEvent<const AdError&> onLoadFailed;
  SdkEvent<const AdValue&> onPaid;
  SdkEvent<> onImpression;
  SdkEvent<> onClicked;
  SdkEvent<> onOpened;  // the advertiser's page covers the app
  SdkEvent<> onClosed;  // back from it

  // What the screen shows (main thread).
  const std::string& unit() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool visible() const { return visible_; }
  bool hasAd() const { return hasAd_; }
  bool destroyed() const { return destroyed_.load(); }
  // The player taps the banner: its page opens and the player comes straight
  // back; with a tap gate set, only once the gate passes.
  void click();

 private:
  friend class AdNetwork;
  BannerView(std::weak_ptr<AdNetwork> net, std::string unit, AdSize size, AdPosition position);
  void maybeRecordImpression();
  void checkUsable(const char* op) const;
  void clickThrough();

  std::weak_ptr<AdNetwork> net_;
  std::weak_ptr<BannerView> self_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  // Main thread only.
  bool visible_ = false;
  bool hasAd_ = false;
  bool impressionDue_ = false;
  uint64_t loadSerial_ = 0;
  std::atomic<bool> destroyed_{false};  // also read on the network's thread
  mutable std::mutex m_;
  std::string response_;  // written on the network's thread
};

enum class Format { Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* formatName(Format f);  // "interstitial", "rewarded", "rewarded_interstitial", "app_open"

class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  Format format() const { return format_; }
  const std::string& unit() const { return unit_; }
  // Loaded, not shown yet, not destroyed and not expired.
  bool canShow() const;
  void destroy();
  std::string responseText() const { return response_; }

  SdkEvent<const AdValue&> onPaid;
  SdkEvent<> onImpression;
  SdkEvent<> onClicked;
  SdkEvent<> onOpened;
  SdkEvent<> onClosed;
  SdkEvent<const AdError&> onOpenFailed;

 protected:
  FullScreenAd(Format f, std::string unit) : format_(f), unit_(std::move(unit)) {}
  void present(std::function<void(const Reward&)> reward);
  template <class T>
  using LoadCallback = std::function<void(std::shared_ptr<T>, std::optional<AdError>)>;
  static void loadAny(Format f, const std::string& unit, std::function<std::shared_ptr<FullScreenAd>()> make,
                      std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> done);

 private:
  friend class AdNetwork;
  Format format_;
  std::string unit_;
  std::weak_ptr<AdNetwork> net_;
  std::weak_ptr<FullScreenAd> self_;
  std::string response_;
  bool failsToOpen_ = false;
  double expiresAfter_ = 3600;
  double closeAfter_ = 5;
  int64_t loadedAtUs_ = 0;  // device UTC, microseconds
  // Main thread only once the ad is handed to the game.
  bool shown_ = false;
  bool destroyed_ = false;
};

// The four formats. load answers on the network's thread with an ad, an
// error, or (rarely, as real networks do) neither.
class InterstitialAd : public FullScreenAd {
 public:
  static void load(const std::string& unit, const AdRequest& request, LoadCallback<InterstitialAd> done);
  void show();

 private:
  explicit InterstitialAd(std::string unit) : FullScreenAd(Format::Interstitial, std::move(unit)) {}
};

class RewardedAd : public FullScreenAd {
 public:
  static void load(const std::string& unit, const AdRequest& request, LoadCallback<RewardedAd> done);
  // onReward runs on the network's thread once the player has watched long enough.
  void show(std::function<void(const Reward&)> onReward);

 private:
  explicit RewardedAd(std::string unit) : FullScreenAd(Format::Rewarded, std::move(unit)) {}
};

class RewardedInterstitialAd : public FullScreenAd {
 public:
  static void load(const std::string& unit, const AdRequest& request, LoadCallback<RewardedInterstitialAd> done);
  void show(std::function<void(const Reward&)> onReward);

 private:
  explicit RewardedInterstitialAd(std::string unit) : FullScreenAd(Format::RewardedInterstitial, std::move(unit)) {}
};

class AppOpenAd : public FullScreenAd {
 public:
  static void load(const std::string& unit, const AdRequest& request, LoadCallback<AppOpenAd> done);
  void show();

 private:
  explicit AppOpenAd(std::string unit) : FullScreenAd(Format::AppOpen, std::move(unit)) {}
};

// The service behind the handles: one per run, owned by AdServices.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  AdNetwork(AdRuntime& runtime, AdProfile profile, unsigned seed);
  static std::shared_ptr<AdNetwork> current();
  static void setCurrent(std::shared_ptr<AdNetwork> net);

  AdRuntime& runtime() { return rt_; }
  const AdProfile& profile() const { return profile_; }
  const RequestConfiguration& requestConfiguration() const { return requestConfig_; }
  void setRequestConfiguration(const RequestConfiguration& c) { requestConfig_ = c; }
  void setTapGate(TapGate gate) { tapGate_ = std::move(gate); }
  bool hasTapGate() const { return static_cast<bool>(tapGate_); }

  // ---- the screen (main thread) ----
  std::vector<std::shared_ptr<BannerView>> visibleBanners() const;
  struct Presenting {
    Format format;
    std::string unit;
    bool closable;
    double closableIn;  // seconds until the close button shows
    bool takesPresses;  // past its first second on screen (kFullScreenPressGuard)
    bool asideForGate;  // stepped aside while the app's tap gate asks
  };
  std::optional<Presenting> presenting() const;
  // A full-screen ad is on screen and covers the app (not stepped aside).
  bool coversScreen() const;
  // The player presses the close button; false when nothing can be closed now.
  bool closeFullScreen();
  // The player taps the full-screen ad itself: a click, or the tap gate asked.
  void clickFullScreen();
  // A tap on an ad of the unit while the tap gate is set: asks it (the
  // full-screen ad `aside` steps aside meanwhile; null for a banner) and runs
  // click only on a pass. False when the tap is ignored (the gate is asking already).
  bool throughTapGate(const std::string& unit, const std::shared_ptr<FullScreenAd>& aside, std::function<void()> click);

  // ---- used by the handles ----
  struct Decision {
    LoadOutcome outcome;
    UnitBehaviour behaviour;
    std::string response;
    std::optional<AdError> error;  // set for no fill and errors
  };
  Decision decide(const std::string& unit, const std::string& format);
  void addBanner(const std::shared_ptr<BannerView>& b);
  // Writes an "ad" trace line of the network layer (any thread).
  void trace(const std::string& op, const std::string& unit, const std::string& detail = "");
  // The tags a request for the unit carries, and the advertising identifier
  // when it goes with it, one trace line each (main thread).
  void traceRequestTags(const std::string& unit);

 private:
  friend class FullScreenAd;
  AdRuntime& rt_;
  AdProfile profile_;
  std::mutex m_;  // decisions may be asked for from any thread
  std::mt19937 rng_;
  std::map<std::string, size_t> requests_;  // per unit
  uint64_t responses_ = 0;
  // Main thread only.
  RequestConfiguration requestConfig_;
  TapGate tapGate_;
  bool gateAsking_ = false;
  std::shared_ptr<FullScreenAd> asideForGate_;  // the full-screen ad stepped aside while the gate asks
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::shared_ptr<FullScreenAd> presenting_;
  double presentedAt_ = 0;
  double onScreenSince_ = 0;  // when presenting_ last came on screen (shown, or back from the gate)
};

}  // namespace adnet
}  // namespace tc
