#include "ads/gdpr.h"

#include "ads/ad_config.h"
#include "platform/ads/runtime.h"

namespace tc {

using consent::ConsentForm;
using consent::ConsentInformation;
using consent::ConsentStatus;
using consent::FormError;

void Larkspurmint_GDPR::onMain(EntityId me, std::function<void(Larkspurmint_GDPR&)> fn) {
  AdRuntime::handOff([me, fn = std::move(fn)] {
    if (auto* g = dynamic_cast<Larkspurmint_GDPR*>(EntityTable::current().resolve(me))) fn(*g);
  });
}

void Larkspurmint_GDPR::start() {
  consent::ConsentRequestParameters request = loadConsentSettings();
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
  _consentForm = form;
  if (ConsentInformation::consentStatus() == ConsentStatus::Required) {
    EntityId me = id();
    _consentForm->show(
        [me](std::optional<FormError> e) { onMain(me, [e](Larkspurmint_GDPR& g) { g.OnShowForm(e); }); });
  }
}

void Larkspurmint_GDPR::OnShowForm(std::optional<FormError> error) {
  if (error) {
    engine().log().error(error->message);
    return;
  }
  // Shown again while consent is still required; ends once it is not.
  LoadConsentForm();
}

void Larkspurmint_GDPR::bind(ClassBuilder<Larkspurmint_GDPR>& c) {
  c.method("LoadConsentForm", &Larkspurmint_GDPR::LoadConsentForm);
}

}  // namespace tc
