/*
 * Builds and tears down the ad network, consent service and analytics of one run, all sharing one
 * AdRuntime. The constructor applies the profile, makes the services on the runtime, publishes
 * each as the current one and then registers what pauses the runtime. The destructor stops the
 * runtime first and frees it last.
 */
#include "platform/ads/services.h"

#include "platform/ads/ad_network.h"
#include "platform/ads/analytics.h"
#include "platform/ads/consent.h"
#include "platform/app_services.h"
#include "platform/engine.h"

namespace tc {

AdRuntime::Clock::time_point AdServices::simulatedEpoch() {
  // 2025-01-01T08:00:00Z
  return AdRuntime::Clock::time_point(std::chrono::seconds(1735718400));
}

std::string AdServices::defaultProfilePath(const std::string& assetsDir) {
  return assetsDir + "/config/ads_profiles/default.json";
}

AdServices::AdServices(Config config) {
  runtime_ =
      std::make_unique<AdRuntime>(config.simulatedClock ? simulatedEpoch() : AdRuntime::Clock::now(), config.ownThread);
  // Copied out here because config.profile is moved into the network before the consent service is
  // made.
  bool reachable = config.profile.reachable;
  ConsentBehaviour consent = config.profile.consent;
  engine().trace().emit("ad", {{"layer", "network"}, {"op", "profile"}, {"detail", config.profile.file}});
  // The profile stands for the device, its connection included.
  engine().app().setNetworkReachable(reachable);
  network_ = std::make_shared<adnet::AdNetwork>(*runtime_, std::move(config.profile), config.seed);
  consent_ = std::make_shared<consent::ConsentService>(*runtime_, consent, reachable, config.dataDir);
  analytics_ = std::make_shared<Analytics>(*runtime_, config.dataDir);
  adnet::AdNetwork::setCurrent(network_);
  consent::ConsentService::setCurrent(consent_);
  Analytics::setCurrent(analytics_);
  // The callbacks hold plain pointers, valid only while network_ and consent_ keep the services
  // alive.
  adnet::AdNetwork* net = network_.get();
  consent::ConsentService* form = consent_.get();
  runtime_->addPauseSource([net] { return net->coversScreen(); });
  runtime_->addPauseSource([form] { return form->formShown(); });
}

AdServices::~AdServices() {
  runtime_->stop();
  // Unpublished before the members let go, so the slots no longer hold the services when these
  // references are dropped.
  Analytics::setCurrent(nullptr);
  consent::ConsentService::setCurrent(nullptr);
  adnet::AdNetwork::setCurrent(nullptr);
  analytics_.reset();
  consent_.reset();
  network_.reset();
  runtime_.reset();
}

}  // namespace tc
