#pragma once
// The ad network, its consent component and the analytics service of one run,
// with the thread they share. Made once by the application (or a test) after
// the engine, dropped before it.
#include <memory>
#include <string>

#include "platform/ads/profile.h"
#include "platform/ads/runtime.h"

namespace tc {

namespace adnet {
class AdNetwork;
}
namespace consent {
class ConsentService;
}
class Analytics;

class AdServices {
 public:
  struct Config {
    AdProfile profile;
    std::string dataDir;  // where the consent answer and events.jsonl go; "" for none
    unsigned seed = 1;
    bool simulatedClock = true;  // headless: the device's wall clock starts at a fixed date
    bool ownThread = kThreads;   // false: the services run on the main thread (AdRuntime)
  };
  explicit AdServices(Config config);
  ~AdServices();
  AdServices(const AdServices&) = delete;
  AdServices& operator=(const AdServices&) = delete;

  // Fixed start of the device's wall clock in headless runs, so runs repeat.
  static AdRuntime::Clock::time_point simulatedEpoch();
  // The profile every unit fills with after a short wait.
  static std::string defaultProfilePath(const std::string& assetsDir);

  AdRuntime& runtime() { return *runtime_; }
  adnet::AdNetwork& network() { return *network_; }
  consent::ConsentService& consent() { return *consent_; }
  Analytics& analytics() { return *analytics_; }

 private:
  std::unique_ptr<AdRuntime> runtime_;
  std::shared_ptr<adnet::AdNetwork> network_;
  std::shared_ptr<consent::ConsentService> consent_;
  std::shared_ptr<Analytics> analytics_;
};

}  // namespace tc
