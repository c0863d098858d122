/*
 * Runs consent as a chain of asynchronous steps: ask for the status, load a form, show it, load
 * again. Each step's completion passes through onMain, which hands the next step to the main
 * thread. An error at a step is logged and ends the chain until start or LoadConsentForm runs
 * again. The privacy options further down go straight to the consent service and need no
 * Larkspurmint_GDPR object.
 */
#include "ads/gdpr.h"

#include "ads/ad_config.h"
#include "ads/ad_policy.h"
#include "frame/ask_grown_up.h"
#include "platform/ads/runtime.h"

namespace tc {

using consent::ConsentForm;
using consent::ConsentInformation;
using consent::ConsentStatus;
using consent::FormError;

// Carries the id, not a pointer, because the object may be destroyed before the hand-off runs. The
// id is resolved only then, and if it no longer gives a Larkspurmint_GDPR, fn is dropped.
void Larkspurmint_GDPR::onMain(EntityId me, std::function<void(Larkspurmint_GDPR&)> fn) {
  AdRuntime::handOff([me, fn = std::move(fn)] {
    if (auto* g = dynamic_cast<Larkspurmint_GDPR*>(EntityTable::current().resolve(me))) fn(*g);
  });
}

void Larkspurmint_GDPR::start() {
  if (!adPolicy().mayPersonalise()) {
    engine().log().debug("consent: not asked: no ad request is ever personalised under the ad policy \"" +
                         adPolicy().name + "\"");
    return;
  }
  consent::ConsentRequestParameters request = loadConsentSettings();
  // The policy can only switch the tag on: a true value from the loaded settings stays true under
  // a policy that does not ask for it.
  if (adPolicy().tagForUnderAgeOfConsent) request.tagForUnderAgeOfConsent = true;
  EntityId me = id();
  // Each completion goes on on the main thread: the form is a dialog of the game.
  ConsentInformation::update(request, [me](std::optional<FormError> error) {
    onMain(me, [error](Larkspurmint_GDPR& g) { g.OnConsentInfoUpdated(error); });
  });
}

void Larkspurmint_GDPR::OnConsentInfoUpdated(std::optional<FormError> error) {
  if (error) {
    engine().log().error(error->message);
    return;
  }
  if (ConsentInformation::isConsentFormAvailable()) LoadConsentForm();
}

void Larkspurmint_GDPR::LoadConsentForm() {
  EntityId me = id();
  ConsentForm::load([me](std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
    onMain(me, [form, error](Larkspurmint_GDPR& g) { g.OnLoadConsentForm(form, error); });
  });
}

void Larkspurmint_GDPR::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<FormError> error) {
  if (error) {
    engine().log().error(error->message);
    return;
  }
  // Kept in the member because the grown-up passes the gate some time later, and ShowFormToGrownUp
  // reads it then.
  _consentForm = form;
  // A child cannot answer: the screen sends for a grown-up, who passes the gate.
  if (ConsentInformation::consentStatus() == ConsentStatus::Required)
    AskGrownUp::ask(*this, [this] { ShowFormToGrownUp(); });
}

void Larkspurmint_GDPR::ShowFormToGrownUp() {
  if (!_consentForm) return;
  EntityId me = id();
  _consentForm->show(
      [me](std::optional<FormError> e) { onMain(me, [e](Larkspurmint_GDPR& g) { g.OnShowForm(e); }); });
}

void Larkspurmint_GDPR::OnShowForm(std::optional<FormError> error) {
  if (error) {
    engine().log().error(error->message);
    return;
  }
  // Asked again while consent is still required (the form closed unanswered); ends once it is not.
  LoadConsentForm();
}

namespace ads {

bool privacyOptionsAvailable() {
  return consent::ConsentService::current() && ConsentInformation::privacyOptionsRequired();
}

void showPrivacyOptions(Component& owner, std::function<void(std::optional<std::string>)> done) {
  // Here done runs at once, before this function returns, while on the other path it runs later
  // from the hand-off.
  if (!consent::ConsentService::current()) {
    done("the consent service is not running");
    return;
  }
  EntityId me = owner.id();
  ConsentForm::showPrivacyOptionsForm([me, done](std::optional<FormError> error) {
    AdRuntime::handOff([me, done, error] {
      if (!EntityTable::current().resolve(me)) return;
      if (error) engine().log().error(error->message);
      done(error ? std::optional<std::string>(error->message) : std::nullopt);
    });
  });
}

}  // namespace ads

void Larkspurmint_GDPR::bind(ClassBuilder<Larkspurmint_GDPR>& c) {
  c.method("LoadConsentForm", &Larkspurmint_GDPR::LoadConsentForm);
}

}  // namespace tc
