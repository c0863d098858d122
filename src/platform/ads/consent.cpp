/*
 * Keeps the player's consent answer and runs the consent flow: an update sets the status and
 * whether a form exists, a form is loaded and shown, and the answer is stored for later runs.
 * ConsentService holds the state that ConsentInformation and ConsentForm read and change.
 * Completions go through the runtime's schedule, while status changes are made on the main thread.
 * An update has to finish before a form can be loaded, since it is what makes one available. One
 * form can be showing at a time, and its dismissal callback waits in the service until answer
 * takes it.
 */
#include "platform/ads/consent.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/ads/runtime.h"
#include "platform/ads/service_slot.h"
#include "platform/durable_file.h"
#include "platform/engine.h"

namespace tc::consent {

namespace {

ServiceSlot<ConsentService> gCurrent;

// Hands out a shared pointer, so the service outlives the call even if setCurrent replaces it
// meanwhile. Throws std::logic_error when no service is set.
std::shared_ptr<ConsentService> running() {
  auto s = ConsentService::current();
  if (!s) throw std::logic_error("the consent service is not running");
  return s;
}

}  // namespace

const char* debugGeographyName(DebugGeography g) {
  switch (g) {
    case DebugGeography::Disabled:
      return "disabled";
    case DebugGeography::EEA:
      return "EEA";
    case DebugGeography::NotEEA:
      return "not_EEA";
  }
  return "?";
}

ConsentService::ConsentService(AdRuntime& runtime, ConsentBehaviour behaviour, bool reachable, std::string dataDir)
    : rt_(runtime), b_(behaviour), reachable_(reachable) {
  // With no data dir path_ stays empty, which also makes store keep the answer in memory only.
  if (dataDir.empty()) return;
  path_ = dataDir + "/consent.json";
  // An answer is a few bytes; anything far larger is no answer.
  FileText f = readFileText(path_, 64 * 1024);
  if (f.status == FileText::Missing) return;
  if (f.status == FileText::NotAFile || f.status == FileText::Failed) {
    // The answer may be all there once it can be read: this run's answer is not written over it.
    holdWrites_ = true;
    engine().log().error("consent: " + path_ +
                         (f.status == FileText::NotAFile ? " " + f.why : " cannot be read (" + f.why + ")") +
                         "; asking again, and this run's answer is kept for this run only");
    return;
  }
  // The parse is told not to throw: bad JSON gives a discarded value, as does any other read
  // status, and both end in the error branch below. holdWrites_ stays false there, so the next
  // answer replaces the unusable file.
  auto data = f.status == FileText::Read ? nlohmann::json::parse(f.text, nullptr, false)
                                         : nlohmann::json(nlohmann::json::value_t::discarded);
  std::string a = data.is_object() ? data.value("answer", "") : "";
  if (a == "consent" || a == "no_consent") {
    stored_ = a;
    status_ = ConsentStatus::Obtained;  // kept from the last run, as the device remembers it
  } else {
    engine().log().error(path_ + ": not a consent answer; asking again");
  }
}

std::shared_ptr<ConsentService> ConsentService::current() { return gCurrent.get(); }

void ConsentService::setCurrent(std::shared_ptr<ConsentService> s) { gCurrent.set(std::move(s)); }

void ConsentService::trace(const std::string& op, const std::string& detail) {
  // Captures copies, because off the main thread it runs after this call has returned.
  auto emit = [op, detail] {
    nlohmann::json f = {{"layer", "network"}, {"op", op}};
    if (!detail.empty()) f["detail"] = detail;
    engine().trace().emit("ad", f);
  };
  if (AdRuntime::onMainThread())
    emit();
  else
    rt_.toMainThread(emit);
}

void ConsentService::store(const std::string& answer) {
  // Set before the early return, so the answer counts for this run even when nothing is written.
  stored_ = answer;
  if (path_.empty() || holdWrites_) return;
  // Written as the preferences are: a full disk or a crash keeps the answer stored before.
  std::string error = writeFileDurably(path_, nlohmann::json{{"answer", answer}}.dump() + "\n");
  if (!error.empty()) engine().log().error("consent: " + error + "; the answer is kept for this run only");
}

// Obtained alone is not enough, since a refusal is also an obtained answer: Obtained with
// "no_consent" gives false, Obtained with "consent" gives true. Required gives false whatever is
// stored.
bool ConsentService::allowsPersonalisedAds() const {
  return status_ == ConsentStatus::NotRequired || (status_ == ConsentStatus::Obtained && stored_ != "no_consent");
}

// Closes the showing form; false when none is showing. A dismissal stores nothing and leaves the
// status as it was, yet the callback still runs, without an error.
bool ConsentService::answer(Answer a) {
  if (!shown_) return false;
  if (a == Answer::Consent || a == Answer::NoConsent) {
    store(a == Answer::Consent ? "consent" : "no_consent");
    status_ = ConsentStatus::Obtained;
  }
  trace("form.answer", a == Answer::Consent ? "consent" : a == Answer::NoConsent ? "no_consent" : "dismiss");
  shown_ = false;
  // Taken out of the service before it is scheduled, so a form shown from the callback can set its
  // own onDismissed_ without losing it.
  auto done = std::move(onDismissed_);
  onDismissed_ = nullptr;
  rt_.schedule(0, [done] {
    if (done) done(std::nullopt);
  });
  return true;
}

void ConsentInformation::update(const ConsentRequestParameters& params,
                                std::function<void(std::optional<FormError>)> done) {
  auto s = running();
  std::string ids;
  // Joins with commas: "a" and "b" give "a,b".
  for (auto& id : params.debugSettings.testDeviceHashedIds) ids += (ids.empty() ? "" : ",") + id;
  s->trace("consent.update", std::string("tagForUnderAgeOfConsent=") +
                                 (params.tagForUnderAgeOfConsent ? "true" : "false") +
                                 " debugGeography=" + debugGeographyName(params.debugSettings.debugGeography) +
                                 " testDevices=[" + ids + "]");
  if (params.tagForUnderAgeOfConsent) s->trace("request.under_age_of_consent");
  ConsentStatus status = s->b_.status;
  bool available = s->b_.formAvailable;
  // As on a test device: the debug geography stands in for where the device is.
  const auto& tests = params.debugSettings.testDeviceHashedIds;
  if (std::find(tests.begin(), tests.end(), ConsentService::kDeviceHashedId) != tests.end()) {
    if (params.debugSettings.debugGeography == DebugGeography::EEA) {
      status = ConsentStatus::Required;
      available = true;
    } else if (params.debugSettings.debugGeography == DebugGeography::NotEEA) {
      status = ConsentStatus::NotRequired;
      available = false;
    }
  }
  // A stored answer settles a Required status but leaves the form available. On a test device set
  // to EEA with "no_consent" stored, the result is Obtained with available true, so the privacy
  // options can still change the answer.
  if (status == ConsentStatus::Required && !s->stored_.empty()) status = ConsentStatus::Obtained;
  // Offline, status_ and formAvailable_ stay untouched, so an answer read from disk still counts.
  if (!s->reachable_) {
    s->rt_.schedule(s->b_.latency, [done] {
      done(FormError{2, "Consent information update failed: the device is offline."});
    });
    return;
  }
  bool fails = s->b_.updateFails;
  AdRuntime* rt = &s->rt_;
  // The outcome was worked out at the time of the call and is captured by value; a failed update
  // changes no state.
  s->rt_.schedule(s->b_.latency, [s, rt, status, available, fails, done] {
    if (fails) {
      done(FormError{1, "Consent information update failed: internal error."});
      return;
    }
    // The new status is there before the completion is handed to the game.
    rt->toMainThread([s, status, available] {
      s->status_ = status;
      s->formAvailable_ = available;
    });
    done(std::nullopt);
  });
}

bool ConsentInformation::isConsentFormAvailable() { return running()->formAvailable_; }

// Follows the form's availability, not the status: it stays true after the player has answered.
bool ConsentInformation::privacyOptionsRequired() { return running()->formAvailable_; }

ConsentStatus ConsentInformation::consentStatus() { return running()->status_; }

// Success or failure is settled now and only reported after the latency, so an update finishing in
// between does not alter it. A simulated load failure (code 1) takes precedence over a missing
// form (code 3).
void ConsentForm::load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  auto s = running();
  s->trace("consent.form.load");
  std::shared_ptr<ConsentForm> form;
  std::optional<FormError> error;
  if (s->b_.formLoadFails)
    error = FormError{1, "The consent form could not be loaded: internal error."};
  else if (!s->formAvailable_)
    error = FormError{3, "No consent form is available."};
  else
    form.reset(new ConsentForm(s));
  s->rt_.schedule(s->b_.latency, [form, error, done] { done(form, error); });
}

// A form can be shown once. On success onDismissed is held until ConsentService::answer; on an
// error it is scheduled at once with that error. Nothing is called when the service is gone.
void ConsentForm::show(std::function<void(std::optional<FormError>)> onDismissed) {
  auto s = service_.lock();
  if (!s) return;
  std::optional<FormError> error;
  if (used_)
    error = FormError{4, "The consent form was already shown."};
  else if (s->shown_)
    error = FormError{5, "Another consent form is already showing."};
  else if (s->b_.formShowFails)
    error = FormError{1, "The consent form could not be shown: internal error."};
  if (error) {
    s->trace("consent.form.show", "failed: " + error->message);
    s->rt_.schedule(0, [onDismissed, e = *error] { onDismissed(e); });
    return;
  }
  // Set only past the checks, so a show refused because another form was up can be tried again
  // with the same form.
  used_ = true;
  s->trace("consent.form.show");
  s->shown_ = true;
  s->onDismissed_ = std::move(onDismissed);
}

}  // namespace tc::consent

namespace tc::consent {

// Needs no ConsentForm object: it takes the service's showing slot directly, and the answer
// arrives through ConsentService::answer as for a loaded form.
void ConsentForm::showPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onDismissed) {
  auto s = running();
  s->trace("consent.privacy_options.show");
  std::optional<FormError> error;
  if (!s->formAvailable_)
    error = FormError{3, "No privacy options form is available."};
  else if (s->b_.formLoadFails)
    error = FormError{1, "The privacy options form could not be loaded: internal error."};
  else if (s->b_.formShowFails)
    error = FormError{1, "The privacy options form could not be shown: internal error."};
  if (error) {
    s->rt_.schedule(s->b_.latency, [onDismissed, e = *error] { onDismissed(e); });
    return;
  }
  // Loaded after the usual wait, then shown on the main thread like any form.
  AdRuntime* rt = &s->rt_;
  rt->schedule(s->b_.latency, [s, rt, onDismissed] {
    rt->toMainThread([s, rt, onDismissed] {
      // Checked here and not at the call, because another form may have come up during the
      // latency. Taking the slot regardless would overwrite that form's onDismissed_, and its
      // caller would never hear back.
      if (s->shown_) {
        rt->schedule(0, [onDismissed] { onDismissed(FormError{5, "Another consent form is already showing."}); });
        return;
      }
      s->shown_ = true;
      s->onDismissed_ = onDismissed;
    });
  });
}

}  // namespace tc::consent
