#pragma once
// The ad network's consent component: whether the player must be asked for
// consent to personalised ads, and the consent form. Like the ad network it is
// a service of our own (no consent SDK exists here): it answers on the
// network's thread after a delay, as the run's profile says, and the form is a
// dialog drawn over the game (overlay.h) that pauses it while open. The
// player's answer is kept in "consent.json" in the data dir.
//
// Threads: operations on the main thread; completions on the network's thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/profile.h"

namespace tc {

class AdRuntime;

namespace consent {

enum class DebugGeography { Disabled, EEA, NotEEA };
const char* debugGeographyName(DebugGeography g);

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;  // the debug geography applies to these devices only
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

using ConsentStatus = ConsentState;

struct FormError {
  int code = 0;
  std::string message;
};

class ConsentInformation {
 public:
  static void update(const ConsentRequestParameters& params, std::function<void(std::optional<FormError>)> done);
  static bool isConsentFormAvailable();
  static ConsentStatus consentStatus();
  // Where consent applies the player may change the answer later: the game
  // then offers the privacy options form.
  static bool privacyOptionsRequired();
};

class ConsentService;

class ConsentForm {
 public:
  static void load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
  // Shows the dialog; onDismissed runs once the player has answered or closed it.
  void show(std::function<void(std::optional<FormError>)> onDismissed);
  // Loads the form and shows it again, whatever the consent status, so the
  // player can change the answer; onDismissed runs once it is closed, or with
  // an error when there is no form to show.
  static void showPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onDismissed);

 private:
  friend class ConsentService;
  explicit ConsentForm(std::weak_ptr<ConsentService> s) : service_(std::move(s)) {}
  std::weak_ptr<ConsentService> service_;
  bool used_ = false;  // a form is shown once
};

// The service behind them: one per run, owned by AdServices.
class ConsentService : public std::enable_shared_from_this<ConsentService> {
 public:
  // The hashed id of this device, for listing it among the test devices.
  static constexpr const char* kDeviceHashedId = "tc-device-0000";

  ConsentService(AdRuntime& runtime, ConsentBehaviour behaviour, bool reachable, std::string dataDir);
  static std::shared_ptr<ConsentService> current();
  static void setCurrent(std::shared_ptr<ConsentService> s);

  // ---- the screen (main thread) ----
  bool formShown() const { return shown_; }
  enum class Answer { Consent, NoConsent, Dismiss };
  // The player presses a button of the form; false when no form is shown.
  bool answer(Answer a);
  // The answer kept from an earlier run: "consent", "no_consent" or "".
  const std::string& storedAnswer() const { return stored_; }
  // Whether the ad network may personalise ads (and so send the device's
  // advertising identifier): consent given, or none needed where the device
  // is. Not before the consent information is known, nor after "no_consent".
  bool allowsPersonalisedAds() const;

 private:
  friend class ConsentInformation;
  friend class ConsentForm;
  void trace(const std::string& op, const std::string& detail = "");
  void store(const std::string& answer);

  AdRuntime& rt_;
  ConsentBehaviour b_;
  bool reachable_;
  std::string path_;
  std::string stored_;
  bool holdWrites_ = false;  // the file is there but cannot be read: it is not written over
  // Main thread only.
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formAvailable_ = false;
  bool shown_ = false;
  std::function<void(std::optional<FormError>)> onDismissed_;
};

}  // namespace consent
}  // namespace tc
