#pragma once
// How the ad network, consent and analytics services behave in this run, read
// from a JSON profile (--ads-profile). Every key is optional:
//
//   { "network": "reachable" | "unreachable",
//     "initialization": { "latency": 0.3,
//       "adapters": [ { "class": "tc.adnetwork.MobileAdsSdk", "ready": true } ] },
//     "defaults": { "latency": 0.5, "outcomes": ["fill"], "close_after": 5,
//                   "expires_after": 3600 },
//     "formats": { "banner" | "interstitial" | "rewarded" |
//                  "rewarded_interstitial" | "app_open": { ...as defaults... } },
//     "units": { "<unit id>": { ...as defaults... } },
//     "reward": { "amount": 10, "type": "coins" },
//     "paid": { "value": 1500, "currency": "USD" },
//     "consent": { "latency": 0.2, "update": "ok" | "error",
//                  "status": "unknown" | "not_required" | "required" | "obtained",
//                  "form_available": true, "form_load": "ok" | "error",
//                  "form_show": "ok" | "error" } }
//
// A unit takes its settings from "units", then its format, then "defaults".
// "outcomes" is the sequence of answers to its load requests, one each, the
// last repeating: "fill", "no_fill", "load_error", "null" (neither an ad nor an
// error), "open_failure" (fills, then fails to open). Instead of a sequence,
// "rates" draws each answer with the run's seed: { "fill": 0.8, "no_fill": 0.2 }.
// Banners treat "open_failure" as "fill" and "null" as a request never answered.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tc {

class ProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LoadOutcome { Fill, NoFill, LoadError, Null, OpenFailure };
const char* loadOutcomeName(LoadOutcome o);

enum class ConsentState { Unknown, NotRequired, Required, Obtained };
const char* consentStateName(ConsentState s);

struct UnitBehaviour {
  std::vector<LoadOutcome> outcomes{LoadOutcome::Fill};
  std::vector<std::pair<LoadOutcome, double>> rates;  // used when not empty
  double latency = 0.5;
  double closeAfter = 5;       // seconds a full-screen ad stays before its close button shows
  double expiresAfter = 3600;  // seconds a loaded full-screen ad can still be shown (app-open: 4 hours)
};

struct AdapterEntry {
  std::string className;
  bool ready = true;
  std::string description;
};

struct ConsentBehaviour {
  double latency = 0.2;
  bool updateFails = false;
  ConsentState status = ConsentState::NotRequired;
  bool formAvailable = false;
  bool formLoadFails = false;
  bool formShowFails = false;
};

struct AdProfile {
  std::string file;  // for messages
  bool reachable = true;
  double initLatency = 0.3;
  std::vector<AdapterEntry> adapters;  // in the network's own order
  double rewardAmount = 10;
  std::string rewardType = "coins";
  int64_t paidValue = 1500;  // micros of the currency
  std::string paidCurrency = "USD";
  ConsentBehaviour consent;

  // The settings of one unit of a format ("banner", "interstitial", ...).
  UnitBehaviour behaviourFor(const std::string& unit, const std::string& format) const;

  // Throws ProfileError naming the file and the key.
  static AdProfile parse(const nlohmann::json& data, const std::string& file);
  static AdProfile load(const std::string& path);

 private:
  static AdProfile parseChecked(const nlohmann::json& data, const std::string& file);
  nlohmann::json defaults_ = nlohmann::json::object();
  std::map<std::string, nlohmann::json> formats_, units_;
};

}  // namespace tc
