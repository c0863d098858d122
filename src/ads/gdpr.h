#pragma once
// The consent flow: when its scene starts it asks the consent component whether
// the player must be asked about personalised ads, and shows the consent form
// for as long as consent is required. Nothing waits for it.
//
// Consent is a grown-up's answer: where it is required the form waits behind
// the screen that asks for a grown-up and the parental gate
// (frame/ask_grown_up.h), and a form closed unanswered brings that screen
// back. Under an ad policy that never personalises ads (the family policy)
// there is nothing to consent to: the flow does not start.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/consent.h"
#include "platform/behaviour.h"

namespace tc {

class Larkspurmint_GDPR : public Behaviour {
 public:
  std::shared_ptr<consent::ConsentForm> _consentForm;

  void start() override;
  void update() override {}  // nothing per frame
  void OnConsentInfoUpdated(std::optional<consent::FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<consent::ConsentForm> form, std::optional<consent::FormError> error);
  void OnShowForm(std::optional<consent::FormError> error);
  // Shows the loaded form, once a grown-up has passed the gate.
  void ShowFormToGrownUp();
  static void bind(ClassBuilder<Larkspurmint_GDPR>& c);

 private:
  static void onMain(EntityId me, std::function<void(Larkspurmint_GDPR&)> fn);
};

// The privacy choice offered to parents: the consent form shown again.
namespace ads {
// True where consent applies, so there is a choice to change.
bool privacyOptionsAvailable();
// Shows the form; done runs on the main thread once it is closed, with the
// error's text when there was none to show, unless owner is gone by then.
void showPrivacyOptions(Component& owner, std::function<void(std::optional<std::string> error)> done);
}  // namespace ads

}  // namespace tc
