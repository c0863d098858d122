#pragma once
// The consent flow: when its scene starts it asks the consent component whether
// the player must be asked about personalised ads, and shows the consent form
// for as long as consent is required. Nothing waits for it.
#include <memory>
#include <optional>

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
  static void bind(ClassBuilder<Larkspurmint_GDPR>& c);

 private:
  static void onMain(EntityId me, std::function<void(Larkspurmint_GDPR&)> fn);
};

}  // namespace tc
