/*
 * Plays the part of an ad network: the outcome of a load is decided from an AdProfile and a seeded
 * generator, not by a server. Banners and full-screen ads ask the current AdNetwork to decide,
 * then deliver the answer through AdRuntime's schedule after the profile's latency. One
 * full-screen ad at a time is held in presenting_; its close button, press guard and tap gate are
 * worked out from that and two time marks. A network must be made current before initialize,
 * BannerView::create or a full-screen load, which throw without one.
 */
#include "platform/ads/ad_network.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/ads/consent.h"
#include "platform/ads/runtime.h"
#include "platform/ads/service_slot.h"
#include "platform/engine.h"

namespace tc::adnet {

namespace {

ServiceSlot<AdNetwork> gCurrent;

// For calls that make no sense without a network. The result is a shared_ptr, so the network stays
// alive for the caller even if the current one is replaced meanwhile.
std::shared_ptr<AdNetwork> running() {
  auto net = AdNetwork::current();
  if (!net) throw std::logic_error("the ad network is not running");
  return net;
}

// Whole microseconds, so that load times and expiry are compared as integers.
int64_t micros(AdRuntime::Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}

}  // namespace

std::string AdError::text() const { return message + " (code " + std::to_string(code) + ")"; }

Vec2 sizeInDp(AdSize s) { return s == AdSize::Banner ? Vec2{320, 50} : Vec2{300, 250}; }

// These strings also serve as the format key that loadAny passes to decide, so changing one
// changes which behaviour the profile finds.
const char* formatName(Format f) {
  switch (f) {
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
    case Format::RewardedInterstitial:
      return "rewarded_interstitial";
    case Format::AppOpen:
      return "app_open";
  }
  // Reached only by a value outside the enum. With no default case, a compiler can warn when a new
  // format is left out above.
  return "?";
}

// ---- the service ------------------------------------------------------------

AdNetwork::AdNetwork(AdRuntime& runtime, AdProfile profile, unsigned seed)
    : rt_(runtime), profile_(std::move(profile)), rng_(seed) {}

std::shared_ptr<AdNetwork> AdNetwork::current() { return gCurrent.get(); }

void AdNetwork::setCurrent(std::shared_ptr<AdNetwork> net) { gCurrent.set(std::move(net)); }

void AdNetwork::trace(const std::string& op, const std::string& unit, const std::string& detail) {
  // The strings are captured by copy because off the main thread emit runs later, when the
  // caller's arguments may be gone.
  auto emit = [op, unit, detail] {
    nlohmann::json f = {{"layer", "network"}, {"op", op}};
    if (!unit.empty()) f["unit"] = unit;
    if (!detail.empty()) f["detail"] = detail;
    engine().trace().emit("ad", f);
  };
  // A line from another thread is queued, so it can land after lines the main thread writes in the
  // meantime.
  if (AdRuntime::onMainThread())
    emit();
  else
    rt_.toMainThread(emit);
}

void AdNetwork::traceRequestTags(const std::string& unit) {
  if (requestConfig_.tagForChildDirectedTreatment) trace("request.child_directed", unit);
  if (requestConfig_.nonPersonalizedAds) trace("request.non_personalized", unit);
  // The consent component's answer is read as the SDK reads it from the device.
  auto consent = consent::ConsentService::current();
  // The device id goes along only if neither tag forbids it and a consent service exists and
  // agrees. With no consent service the answer is no.
  bool personalised = !requestConfig_.tagForChildDirectedTreatment && !requestConfig_.nonPersonalizedAds && consent &&
                      consent->allowsPersonalisedAds();
  if (personalised) trace("request.device_id", unit, kAdvertisingId);
}

// Without a current network the setting is dropped, not kept for a later one; setTapGate does the
// same.
void setRequestConfiguration(const RequestConfiguration& config) {
  if (auto net = AdNetwork::current()) net->setRequestConfiguration(config);
}

void setTapGate(TapGate gate) {
  if (auto net = AdNetwork::current()) net->setTapGate(std::move(gate));
}

// The lock is held for the whole decision, so the draw, the request count and the response number
// of one request are not mixed with another's.
AdNetwork::Decision AdNetwork::decide(const std::string& unit, const std::string& format) {
  std::lock_guard lk(m_);
  Decision d;
  d.behaviour = profile_.behaviourFor(unit, format);
  // Offline returns before the counters and the generator are touched: such a request uses up no
  // scripted outcome and gets no response text.
  if (!profile_.reachable) {
    d.outcome = LoadOutcome::LoadError;
    d.error = AdError{2, "Network error: the device is offline."};
    return d;
  }
  const UnitBehaviour& b = d.behaviour;
  // Weights need not add up to 1. With Fill 3 and NoFill 1 the sum is 4; a draw of 0.75 gives r =
  // 3, which is not below 3, so r drops to 0, falls below 1, and NoFill is chosen.
  if (!b.rates.empty()) {
    double sum = 0;
    for (auto& [o, w] : b.rates) sum += w;
    // From the raw engine output, so a seed gives the same answers everywhere.
    double r = static_cast<double>(rng_()) / 4294967296.0 * sum;
    // Starting from the last entry covers rounding: if the subtractions leave r just not below the
    // final weight, there is still an outcome.
    d.outcome = b.rates.back().first;
    for (auto& [o, w] : b.rates) {
      if (r < w) {
        d.outcome = o;
        break;
      }
      r -= w;
    }
  } else {
    // Without rates the outcomes are played in order for each unit, and the last one repeats. With
    // NoFill, Fill the requests get NoFill, Fill, Fill and so on. The list needs at least one
    // entry.
    size_t i = requests_[unit]++;
    d.outcome = b.outcomes[std::min(i, b.outcomes.size() - 1)];
  }
  if (d.outcome == LoadOutcome::NoFill) d.error = AdError{3, "No fill."};
  if (d.outcome == LoadOutcome::LoadError) d.error = AdError{0, "Internal error."};
  char id[32];
  // Six digits is a minimum, so 42 becomes 000042 and longer numbers just grow; the buffer has
  // room for the largest 64-bit value.
  std::snprintf(id, sizeof id, "%06llu", static_cast<unsigned long long>(++responses_));
  d.response =
      std::string("ResponseInfo{responseId=tc-") + id + ", adapter=" + kSdkEntryAdapterClass + ", unit=" + unit + "}";
  return d;
}

// The list holds weak pointers, so the network keeps no banner alive. Expired entries are swept
// out here, which stops the list from growing with each new banner.
void AdNetwork::addBanner(const std::shared_ptr<BannerView>& b) {
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners_.push_back(b);
}

std::vector<std::shared_ptr<BannerView>> AdNetwork::visibleBanners() const {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : banners_)
    if (auto b = w.lock())
      if (b->visible() && b->hasAd() && !b->destroyed()) out.push_back(b);
  return out;
}

// A snapshot worked out afresh on each call. An ad that closes after 5 seconds, presented at 10,
// has 3 seconds left at 12. The countdown goes on while the ad is aside for the gate.
std::optional<AdNetwork::Presenting> AdNetwork::presenting() const {
  if (!presenting_) return std::nullopt;
  double now = rt_.now();
  double left = presenting_->closeAfter_ - (now - presentedAt_);
  bool aside = asideForGate_ == presenting_;
  // The guard counts from onScreenSince_, not from presentedAt_, because returning from the gate
  // starts it again. The tiny tolerance keeps rounding from delaying the moment.
  bool takes = !aside && now - onScreenSince_ >= kFullScreenPressGuard - 1e-9;
  return Presenting{presenting_->format(), presenting_->unit(), left <= 1e-9, std::max(0.0, left), takes, aside};
}

bool AdNetwork::coversScreen() const { return presenting_ && asideForGate_ != presenting_; }

// Refused while the countdown runs or the gate is asking; the caller learns it from false.
bool AdNetwork::closeFullScreen() {
  auto p = presenting();
  if (!p || !p->closable || p->asideForGate) return false;
  std::shared_ptr<FullScreenAd> ad = std::move(presenting_);
  presenting_ = nullptr;
  trace("close", ad->unit(), formatName(ad->format()));
  // presenting_ is already empty when onClosed fires, so a handler may present the next ad. The
  // captured pointer keeps the closed ad alive until then.
  rt_.schedule(0, [ad] { ad->onClosed.fire(); });
  return true;
}

void AdNetwork::clickFullScreen() {
  if (!presenting_) return;
  std::shared_ptr<FullScreenAd> ad = presenting_;
  auto click = [this, ad] {
    // The gate can take its time, so the click counts only if this same ad is still the one
    // presented.
    if (presenting_ != ad) return;  // closed meanwhile
    trace("click", ad->unit(), formatName(ad->format()));
    rt_.schedule(0, [ad] { ad->onClicked.fire(); });
  };
  if (tapGate_)
    throughTapGate(ad->unit(), ad, click);
  else
    click();
}

// True means the question was put to the gate, not that the tap passed. A tap made while a
// question is open is dropped with false. A banner passes null for aside, having nothing to take
// off the screen.
bool AdNetwork::throughTapGate(const std::string& unit, const std::shared_ptr<FullScreenAd>& aside,
                               std::function<void()> click) {
  if (gateAsking_) return false;
  // Both marks are set before the gate is called, since it may answer at once from inside the
  // call.
  gateAsking_ = true;
  asideForGate_ = aside;
  trace("tap.gate", unit);
  std::weak_ptr<AdNetwork> weak = weak_from_this();
  // Copied: the gate may be replaced while it asks.
  TapGate gate = tapGate_;
  // The answer holds the network weakly, so a gate that answers after the network is gone does
  // nothing.
  gate([weak, unit, click = std::move(click)](bool passed) {
    auto net = weak.lock();
    if (!net || !net->gateAsking_) return;  // answered once already
    net->gateAsking_ = false;
    if (net->asideForGate_) {
      // Back on screen: its first second takes no press again.
      net->asideForGate_ = nullptr;
      net->onScreenSince_ = net->rt_.now();
    }
    // The click runs last, when the ad is back and the gate is free again.
    if (passed)
      click();
    else
      net->trace("tap.dropped", unit);
  });
  return true;
}

void initialize(std::function<void(const AdapterStatusMap&)> onComplete) {
  auto net = running();
  net->trace("initialize", "");
  AdapterStatusMap map;
  // The adapters' states are copied now; a change in the profile during the latency does not reach
  // the callback.
  for (auto& a : net->profile().adapters)
    map.push_back({a.className, {a.ready ? AdapterState::Ready : AdapterState::NotReady, a.description}});
  net->runtime().schedule(net->profile().initLatency, [net, map, onComplete] {
    net->trace("initialized", "");
    onComplete(map);
  });
}

// ---- banners ------------------------------------------------------------------

BannerView::BannerView(std::weak_ptr<AdNetwork> net, std::string unit, AdSize size, AdPosition position)
    : net_(std::move(net)), unit_(std::move(unit)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

std::shared_ptr<BannerView> BannerView::create(const std::string& unit, AdSize size, AdPosition position) {
  auto net = running();
  std::shared_ptr<BannerView> b(new BannerView(net, unit, size, position));
  // The view keeps a weak pointer to itself, set here because the constructor has no shared_ptr
  // yet. Scheduled work locks it to keep the view alive.
  b->self_ = b;
  net->addBanner(b);
  net->trace("BannerView.create", unit, adPositionName(position));
  return b;
}

// load, show and moveTo throw after destroy, while hide, click and a second destroy simply return.
void BannerView::checkUsable(const char* op) const {
  if (destroyed_) throw std::logic_error(std::string("BannerView.") + op + ": the banner view was destroyed");
}

void BannerView::load(const AdRequest&) {
  checkUsable("load");
  auto net = net_.lock();
  if (!net) return;
  // Numbers the loads, so that the main-thread step below can tell whether a newer load has
  // started since.
  uint64_t serial = ++loadSerial_;
  AdNetwork::Decision d = net->decide(unit_, "banner");
  net->trace("BannerView.load", unit_, loadOutcomeName(d.outcome));
  net->traceRequestTags(unit_);
  std::shared_ptr<BannerView> self = self_.lock();
  AdRuntime* rt = &net->runtime();
  // The captured self keeps the view alive until the answer comes. The runtime is captured as a
  // plain pointer, so it must outlive the scheduled calls.
  rt->schedule(d.behaviour.latency, [self, serial, d, rt] {
    if (self->destroyed_) return;
    switch (d.outcome) {
      case LoadOutcome::Fill:
      // A banner has no separate opening step, so OpenFailure counts as a fill here.
      case LoadOutcome::OpenFailure: {
        std::lock_guard lk(self->m_);
        self->response_ = d.response;
      }
        // The view draws the ad from the next frame on.
        rt->toMainThread([self, serial] {
          // Checked again because the view may have been destroyed or reloaded before this step
          // ran. After two quick loads, the step of load 1 finds serial 2 and leaves the view
          // alone.
          if (self->destroyed_ || serial != self->loadSerial_) return;
          self->hasAd_ = true;
          self->impressionDue_ = true;
          self->maybeRecordImpression();
        });
        self->onLoaded.fire();
        break;
      case LoadOutcome::NoFill:
      case LoadOutcome::LoadError:
        // decide sets an error for both of these outcomes, so the optional is never empty here.
        self->onLoadFailed.fire(*d.error);
        break;
      case LoadOutcome::Null:
        break;  // the request is never answered
    }
  });
}

void BannerView::maybeRecordImpression() {
  // show and the load's answer both call this, and whichever comes last meets all three
  // conditions. Clearing impressionDue_ first means one impression per loaded ad, however often
  // the banner is hidden and shown.
  if (!visible_ || !hasAd_ || !impressionDue_) return;
  impressionDue_ = false;
  auto net = net_.lock();
  if (!net) return;
  std::shared_ptr<BannerView> self = self_.lock();
  AdValue paid{net->profile().paidValue, net->profile().paidCurrency};
  net->runtime().schedule(0, [self, paid] {
    self->onImpression.fire();
    self->onPaid.fire(paid);
  });
}

void BannerView::show() {
  checkUsable("show");
  visible_ = true;
  if (auto net = net_.lock()) net->trace("BannerView.show", unit_);
  maybeRecordImpression();
}

void BannerView::hide() {
  if (destroyed_) return;  // already gone from the screen
  visible_ = false;
  if (auto net = net_.lock()) net->trace("BannerView.hide", unit_);
}

void BannerView::moveTo(AdPosition position) {
  checkUsable("moveTo");
  position_ = position;
  if (auto net = net_.lock()) net->trace("BannerView.moveTo", unit_, adPositionName(position));
}

// Marks the view as gone but frees nothing; a pending load sees the flag and stays silent.
void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  visible_ = false;
  hasAd_ = false;
  if (auto net = net_.lock()) net->trace("BannerView.destroy", unit_);
}

std::string BannerView::responseText() const {
  std::lock_guard lk(m_);
  return response_;
}

void BannerView::click() {
  if (!visible_ || !hasAd_ || destroyed_) return;
  auto net = net_.lock();
  if (!net) return;
  if (!net->hasTapGate()) {
    clickThrough();
    return;
  }
  std::weak_ptr<BannerView> weak = self_;
  net->throughTapGate(unit_, nullptr, [weak] {
    // Still there to follow: the banner may have gone while the gate asked.
    if (auto self = weak.lock())
      if (self->visible_ && self->hasAd_ && !self->destroyed_) self->clickThrough();
  });
}

void BannerView::clickThrough() {
  auto net = net_.lock();
  if (!net) return;
  net->trace("BannerView.click", unit_);
  std::shared_ptr<BannerView> self = self_.lock();
  // No page is really opened, so opened and closed follow the click directly, in that order.
  net->runtime().schedule(0, [self] {
    self->onClicked.fire();
    self->onOpened.fire();
    self->onClosed.fire();
  });
}

// ---- full-screen ads ---------------------------------------------------------------

void FullScreenAd::loadAny(Format f, const std::string& unit, std::function<std::shared_ptr<FullScreenAd>()> make,
                           std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)> done) {
  auto net = running();
  AdNetwork::Decision d = net->decide(unit, formatName(f));
  net->trace(std::string(formatName(f)) + ".load", unit, loadOutcomeName(d.outcome));
  net->traceRequestTags(unit);
  std::shared_ptr<FullScreenAd> ad;
  // OpenFailure also yields an ad: it loads normally and fails only in present, through
  // failsToOpen_.
  if (d.outcome == LoadOutcome::Fill || d.outcome == LoadOutcome::OpenFailure) {
    ad = make();
    ad->net_ = net;
    ad->self_ = ad;
    ad->response_ = d.response;
    ad->failsToOpen_ = d.outcome == LoadOutcome::OpenFailure;
    ad->expiresAfter_ = d.behaviour.expiresAfter;
    ad->closeAfter_ = d.behaviour.closeAfter;
    // The ad object is made now but handed over after the latency, so its age counts from that
    // later moment. A latency of 1.5 adds 1500000 microseconds.
    ad->loadedAtUs_ = micros(net->runtime().utcNow()) + std::llround(d.behaviour.latency * 1e6);
  }
  std::optional<AdError> error = d.error;
  // With the Null outcome there is neither ad nor error, and done gets both empty, so callers must
  // not take a missing error for success.
  net->runtime().schedule(d.behaviour.latency, [ad, error, done] { done(ad, ad ? std::nullopt : error); });
}

// Covers only the ad's own state. Another ad on screen, or failsToOpen_, can still make present
// fail after a true here.
bool FullScreenAd::canShow() const {
  if (shown_ || destroyed_) return false;
  auto net = net_.lock();
  if (!net) return false;
  return micros(net->runtime().utcNow()) - loadedAtUs_ < std::llround(expiresAfter_ * 1e6);
}

void FullScreenAd::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (auto net = net_.lock()) net->trace(std::string(formatName(format_)) + ".destroy", unit_);
}

void FullScreenAd::present(std::function<void(const Reward&)> reward) {
  auto net = net_.lock();
  if (!net) return;
  AdRuntime& rt = net->runtime();
  std::shared_ptr<FullScreenAd> self = self_.lock();
  std::optional<AdError> error;
  if (destroyed_)
    error = AdError{4, "The ad was destroyed."};
  else if (shown_)
    error = AdError{4, "The ad has already been shown."};
  else if (micros(rt.utcNow()) - loadedAtUs_ >= std::llround(expiresAfter_ * 1e6))
    error = AdError{6, "The ad has expired."};
  else if (net->presenting_)
    error = AdError{5, "Another full-screen ad is already showing."};
  else if (failsToOpen_)
    error = AdError{0, "The ad could not be shown."};
  // The first matching reason is reported. shown_ is still false after a failure, so an ad refused
  // because another was showing can be presented later.
  if (error) {
    net->trace(std::string(formatName(format_)) + ".show", unit_, "failed: " + error->message);
    rt.schedule(0, [self, e = *error] { self->onOpenFailed.fire(e); });
    return;
  }
  shown_ = true;
  net->presenting_ = self;
  // Both marks start together: presentedAt_ drives the closing countdown, onScreenSince_ the press
  // guard, and only the second is reset by the gate.
  net->presentedAt_ = net->onScreenSince_ = rt.now();
  net->trace(std::string(formatName(format_)) + ".show", unit_);
  AdValue paid{net->profile().paidValue, net->profile().paidCurrency};
  rt.schedule(0, [self, paid] {
    self->onOpened.fire();
    self->onImpression.fire();
    self->onPaid.fire(paid);
  });
  // Interstitial and app-open ads pass null, so no reward is scheduled for them.
  if (reward) {
    Reward r{net->profile().rewardAmount, net->profile().rewardType};
    // Watched to the end: the close button and the reward come together.
    rt.schedule(closeAfter_, [reward, r] { reward(r); });
  }
}

void InterstitialAd::load(const std::string& unit, const AdRequest&, LoadCallback<InterstitialAd> done) {
  loadAny(
      Format::Interstitial, unit, [unit] { return std::shared_ptr<FullScreenAd>(new InterstitialAd(unit)); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
        // The cast is sound because make built exactly this type; a null ad stays null.
        done(std::static_pointer_cast<InterstitialAd>(ad), e);
      });
}
void InterstitialAd::show() { present(nullptr); }

void RewardedAd::load(const std::string& unit, const AdRequest&, LoadCallback<RewardedAd> done) {
  loadAny(
      Format::Rewarded, unit, [unit] { return std::shared_ptr<FullScreenAd>(new RewardedAd(unit)); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
        done(std::static_pointer_cast<RewardedAd>(ad), e);
      });
}
void RewardedAd::show(std::function<void(const Reward&)> onReward) {
  // An empty callback is replaced by one that does nothing, so present still schedules the reward.
  present(onReward ? std::move(onReward) : [](const Reward&) {});
}

void RewardedInterstitialAd::load(const std::string& unit, const AdRequest&,
                                  LoadCallback<RewardedInterstitialAd> done) {
  loadAny(
      Format::RewardedInterstitial, unit,
      [unit] { return std::shared_ptr<FullScreenAd>(new RewardedInterstitialAd(unit)); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
        done(std::static_pointer_cast<RewardedInterstitialAd>(ad), e);
      });
}
void RewardedInterstitialAd::show(std::function<void(const Reward&)> onReward) {
  present(onReward ? std::move(onReward) : [](const Reward&) {});
}

void AppOpenAd::load(const std::string& unit, const AdRequest&, LoadCallback<AppOpenAd> done) {
  loadAny(
      Format::AppOpen, unit, [unit] { return std::shared_ptr<FullScreenAd>(new AppOpenAd(unit)); },
      [done](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
        done(std::static_pointer_cast<AppOpenAd>(ad), e);
      });
}
void AppOpenAd::show() { present(nullptr); }

}  // namespace tc::adnet
