/*
 * Runs the grown-ups' settings page behind the parental gate: music and sound levels, tap modes,
 * the privacy choice and two paged texts. start wires the buttons; the handlers for levels and
 * switches change a setting and then call refresh, which redraws from the settings themselves, not
 * from a copy kept here. Both texts share one panel, whose state is pages_ and page_: pages cuts
 * the text, openPages stores it and showPage draws it. The SettingPopup on the same object
 * supplies switch sprites and the music and sound toggles. The big banner is hidden on opening, so
 * each way out has to bring it back.
 */
#include "frame/parents_corner.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ads/ad_policy.h"
#include "ads/ads_calling.h"
#include "ads/gdpr.h"
#include "frame/one_tap.h"
#include "frame/parent_gate.h"
#include "frame/privacy_text.h"
#include "frame/setting_popup.h"
#include "frame/sound_settings.h"
#include "frame/tap_to_carry.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"

namespace tc {

namespace ss = sound_settings;

namespace {

constexpr size_t kPageLineWidth = 52;  // characters per line of the privacy page
constexpr size_t kPageLines = 7;       // lines per privacy page

// Stays silent when no sound service is running.
void click() {
  if (SoundManager* s = SoundManager::instance) s->PlayEffect(s->buttonClick);
}

void showSprite(Button& b, const Sprite* s) {
  if (auto* img = b.object().get<Image>()) img->sprite = s;
}

// "3 minutes", "1 minute", "45 seconds", kept on one line (a no-break space).
std::string playTime(double seconds) {
  const std::string nbsp = "\u00a0";
  // Rounds before choosing the unit, so 59.6 becomes 60 and reads "1 minute". Only whole minutes
  // are given as minutes: 120 reads "2 minutes", but 90 stays "90 seconds".
  long s = std::lround(seconds);
  if (s >= 60 && s % 60 == 0) return std::to_string(s / 60) + nbsp + (s == 60 ? "minute" : "minutes");
  return std::to_string(s) + nbsp + (s == 1 ? "second" : "seconds");
}

}  // namespace

// Looks the popup up on each call and throws if it is absent, so every handler that ends in
// refresh depends on it.
SettingPopup& ParentsCorner::settings() const {
  auto* s = object().get<SettingPopup>();
  if (!s) throw MissingReference("the parents' corner sits beside a SettingPopup");
  return *s;
}

void ParentsCorner::start() {
  openButton->addListener([this] { openCorner(); });
  closeButton->addListener([this] { closeCorner(); });
  musicSwitch->addListener([this] { MusicSwitch(); });
  soundSwitch->addListener([this] { SoundSwitch(); });
  tapSwitch->addListener([this] { TapSwitch(); });
  // The one-tap switch may be absent from a scene, and refresh tests for it too; the other buttons
  // wired by name here must be set.
  if (oneTapSwitch) oneTapSwitch->addListener([this] { OneTapSwitch(); });
  privacyButton->addListener([this] { PrivacyChoice(); });
  privacyMore->addListener([this] { OpenPrivacyPage(); });
  adsMore->addListener([this] { OpenAdsPage(); });
  privacyPageClose->addListener([this] { ClosePrivacyPage(); });
  privacyPageNext->addListener([this] { NextPrivacyPage(); });
  privacyPageBack->addListener([this] { PreviousPrivacyPage(); });
  // k is captured by value, so each button keeps its own step number after the loop ends.
  for (size_t k = 0; k < musicSteps.size(); ++k)
    if (auto* b = musicSteps[k]->object().get<Button>()) b->addListener([this, k] { MusicStep(static_cast<int>(k)); });
  for (size_t k = 0; k < soundSteps.size(); ++k)
    if (auto* b = soundSteps[k]->object().get<Button>()) b->addListener([this, k] { SoundStep(static_cast<int>(k)); });
}

// False while the gate is still asking, because the corner is activated only after a pass.
bool ParentsCorner::isOpen() const { return corner && corner->activeSelf(); }

// The settings panel's big banner would cover the gate and the corner: it
// goes while they show and comes back with the panel.
void ParentsCorner::openCorner() {
  if (isOpen()) return;
  click();
  ads::hide_bigBanner();
  // The declined callback restores the banner here; after a pass that duty falls to closeCorner.
  ParentGate::ask(
      *this, [this] { showCorner(); }, [] { ads::bigBanner_bottomLeft(); });
}

// Hides the text page, since one left open at the last closing would otherwise reappear with the
// corner. refresh does not touch the privacy note, so that is set separately.
void ParentsCorner::showCorner() {
  corner->setActive(true);
  privacyPage->setActive(false);
  refresh();
  showPrivacy(privacyChoiceNote());
}

// The ad policy is asked first: when it rules out personalised ads, the note says so whether or
// not a consent form is available.
std::string ParentsCorner::privacyChoiceNote() {
  if (!adPolicy().mayPersonalise()) return "Ads never personalised";
  return ads::privacyOptionsAvailable() ? "Shows the consent form"
                                        : "No consent asked here";
}

// Wraps all paragraphs into one list of lines, with a blank line between paragraphs, then cuts it
// every `lines` lines. Blank lines count towards a page but never start one. With 3 lines per
// page, two paragraphs of two lines give a page with the first paragraph and the blank line, then
// a page with the second. No text gives no pages.
std::vector<std::string> ParentsCorner::pages(const std::vector<std::string>& paragraphs, size_t width,
                                              size_t lines) {
  std::vector<std::string> all;
  for (auto& p : paragraphs) {
    if (!all.empty()) all.push_back("");
    std::istringstream wrapped(wrap(p, width));
    for (std::string l; std::getline(wrapped, l);) all.push_back(l);
  }
  std::vector<std::string> out;
  std::string page;
  size_t n = 0;
  for (auto& l : all) {
    if (n == 0 && l.empty()) continue;  // a page starts with words
    page += (n ? "\n" : "") + l;
    if (++n == lines) {
      out.push_back(page);
      page.clear();
      n = 0;
    }
  }
  // The last page may be shorter than the rest.
  if (n) out.push_back(page);
  return out;
}

// Read each time the page opens, so it shows the text as it ships.
void ParentsCorner::OpenPrivacyPage() {
  // Does nothing while either text is showing, as both use the same panel.
  if (!isOpen() || privacyPage->activeSelf()) return;
  std::vector<std::string> shown;
  try {
    shown = pages(privacyParagraphs(engine().assets().dir()), kPageLineWidth, kPageLines);
  } catch (const DataError& e) {
    engine().log().error(e.what());
    // The failure message becomes the only page, so the panel still opens and tells the reader
    // what happened.
    shown = {wrap(std::string("The privacy text is missing: ") + kPrivacyTextFile, kPageLineWidth)};
  }
  openPages("What the game collects", std::move(shown));
}

// Written from the ad policy in force each time, as the game runs under it.
void ParentsCorner::OpenAdsPage() {
  if (!isOpen() || privacyPage->activeSelf()) return;
  openPages("How ads are chosen", pages({adsChoiceText()}, kPageLineWidth, kPageLines));
}

void ParentsCorner::openPages(const char* title, std::vector<std::string> shown) {
  click();
  pages_ = std::move(shown);
  privacyPageTitle->text = title;
  privacyPage->setActive(true);
  showPage(0);
}

// Needs at least one page, since clamp requires its upper bound not to be below its lower. page_
// counts from 0 and the label from 1: with three pages, k = 2 shows "3 / 3" and turns the next
// button off.
void ParentsCorner::showPage(int k) {
  int n = static_cast<int>(pages_.size());
  page_ = std::clamp(k, 0, n - 1);
  privacyPageText->text = pages_[page_];
  privacyPageNumber->text = std::to_string(page_ + 1) + " / " + std::to_string(n);
  privacyPageBack->interactable = page_ > 0;
  privacyPageNext->interactable = page_ < n - 1;
}

void ParentsCorner::NextPrivacyPage() {
  // Adding 1 to page_ rather than subtracting from the size keeps the test right for an empty list
  // as well.
  if (!privacyPage->activeSelf() || page_ + 1 >= static_cast<int>(pages_.size())) return;
  click();
  showPage(page_ + 1);
}

void ParentsCorner::PreviousPrivacyPage() {
  if (!privacyPage->activeSelf() || page_ == 0) return;
  click();
  showPage(page_ - 1);
}

void ParentsCorner::ClosePrivacyPage() {
  if (!privacyPage->activeSelf()) return;
  click();
  privacyPage->setActive(false);
}

void ParentsCorner::closeCorner() {
  if (!isOpen()) return;
  click();
  corner->setActive(false);
  ads::bigBanner_bottomLeft();
}

// k counts from 0, so the first step sets 1/kSteps rather than silence; turning music off is the
// switch's job. The cast comes before the division, which would otherwise drop the fraction. The
// popup's switches are redrawn too, because they show the same setting.
void ParentsCorner::MusicStep(int k) {
  ss::chooseMusicLevel(static_cast<float>(k + 1) / kSteps);
  click();
  settings().showSwitches();
  refresh();
}

void ParentsCorner::SoundStep(int k) {
  ss::chooseEffectsLevel(static_cast<float>(k + 1) / kSteps);
  click();  // heard at the new volume
  settings().showSwitches();
  refresh();
}

// Leaves the change to the popup's own handler, so panel and corner share one path. That handler
// is VolumeBtn; MusicBtn is the one SoundSwitch calls.
void ParentsCorner::MusicSwitch() {
  settings().VolumeBtn();
  refresh();
}

void ParentsCorner::SoundSwitch() {
  settings().MusicBtn();
  refresh();
}

void ParentsCorner::TapSwitch() {
  click();
  engine().prefs().setInt(kTapToCarryPref, tapToCarryOn() ? 0 : 1);
  refresh();
}

void ParentsCorner::OneTapSwitch() {
  click();
  // The tc:: is needed: inside this class plain oneTapOn names the sprite field, which hides the
  // function.
  engine().prefs().setInt(kOneTapPref, tc::oneTapOn() ? 0 : 1);
  refresh();
}

void ParentsCorner::PrivacyChoice() {
  click();
  if (!ads::privacyOptionsAvailable()) {
    showPrivacy(privacyChoiceNote());
    return;
  }
  // The result arrives through a callback: an error text means the form could not be shown, an
  // empty optional that the choice was made. showPrivacy then also checks again whether the button
  // should stay pressable.
  ads::showPrivacyOptions(*this, [this](std::optional<std::string> error) {
    showPrivacy(error ? "Cannot show the form now" : "Your choice is saved");
  });
}

void ParentsCorner::showPrivacy(const std::string& note) {
  privacyButton->interactable = ads::privacyOptionsAvailable();
  privacyNote->text = note;
}

void ParentsCorner::refresh() {
  SettingPopup& s = settings();
  showSprite(*musicSwitch, ss::musicOn() ? s.MusicOn : s.MusicOff);
  showSprite(*soundSwitch, ss::effectsOn() ? s.SoundOn : s.SoundOff);
  showSprite(*tapSwitch, tapToCarryOn() ? tapOn : tapOff);
  if (tapNote) tapNote->text = tapToCarryOn() ? kTapNoteOn : kTapNoteOff;
  if (oneTapSwitch) showSprite(*oneTapSwitch, tc::oneTapOn() ? oneTapOn : oneTapOff);
  auto light = [this](std::vector<Ref<Image>>& steps, bool on, float level) {
    // Rounding, not truncating, keeps a step lit when float division left the level a hair below
    // it. Were kSteps 5, a level of 0.6 would light 3. When the sound is off no step is lit,
    // whatever level is stored.
    long lit = on ? std::lround(level * kSteps) : 0;
    for (size_t k = 0; k < steps.size(); ++k) steps[k]->sprite = static_cast<long>(k) < lit ? stepOn : stepOff;
  };
  light(musicSteps, ss::musicOn(), ss::musicLevel());
  light(soundSteps, ss::effectsOn(), ss::effectsLevel());
}

// Builds the text piece by piece from the policy's fields, so a new field that changes how ads
// behave needs its wording here too.
std::string ParentsCorner::adsChoiceText() {
  const AdPolicy& p = adPolicy();
  std::string t = "Ads come from our ad network. ";
  // The combined case has to come first, or a policy with both flags would mention only one of
  // them.
  if (p.tagForChildDirectedTreatment && p.nonPersonalizedAds)
    t += "Every request is marked as child-directed and asks for non-personalised ads";
  else if (p.tagForChildDirectedTreatment)
    t += "Every request is marked as child-directed";
  else if (p.nonPersonalizedAds)
    t += "Every request asks for non-personalised ads";
  else
    t += "Where consent is asked, ads are personalised only if you agreed";
  // Without personalised ads no consent is asked, so there is no request to mark.
  if (p.tagForUnderAgeOfConsent && p.mayPersonalise()) t += "; the player is marked as under the age of consent";
  t += ". ";
  t += p.appOpenAd ? "An ad may show when the game opens; " : "No ad when the game opens; ";
  t += p.bannersInKitchens ? "banners in the menus, loading screens and kitchens; "
                           : "banners in the menus and loading screens, never over a kitchen; ";
  t += "full-screen ads at loading screens and some steps of a recipe";
  // The two limits form one sentence. A quiet start of 180 and an interval of 120 give ", none in
  // the first 3 minutes of play, then at most one every 2 minutes"; with no quiet start the "then"
  // is left out.
  if (p.fullScreenQuietStart > 0) t += ", none in the first " + playTime(p.fullScreenQuietStart) + " of play";
  if (p.fullScreenInterval > 0)
    t += std::string(p.fullScreenQuietStart > 0 ? ", then" : ",") + " at most one every " +
         playTime(p.fullScreenInterval);
  t += ".";
  if (p.gateAdTaps) t += " A tap on an ad asks the gate first.";
  return t;
}

// Fills each line with as many words as fit. At width 10, "one two three" becomes "one two" and
// "three", since 7 + 1 + 5 exceeds 10. Line breaks and repeated spaces in the input collapse to
// single spaces, and a word longer than the width gets a line of its own, uncut. Width is counted
// in bytes, so a non-ASCII UTF-8 character takes more than one.
std::string ParentsCorner::wrap(const std::string& text, size_t width) {
  std::istringstream words(text);
  std::string out, line, w;
  while (words >> w) {
    if (!line.empty() && line.size() + 1 + w.size() > width) {
      out += (out.empty() ? "" : "\n") + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + w;
  }
  if (!line.empty()) out += (out.empty() ? "" : "\n") + line;
  return out;
}

void ParentsCorner::bind(ClassBuilder<ParentsCorner>& c) {
  c.field("openButton", &ParentsCorner::openButton)
      .field("corner", &ParentsCorner::corner)
      .field("closeButton", &ParentsCorner::closeButton)
      .field("musicSwitch", &ParentsCorner::musicSwitch)
      .field("soundSwitch", &ParentsCorner::soundSwitch)
      .field("musicSteps", &ParentsCorner::musicSteps)
      .field("soundSteps", &ParentsCorner::soundSteps)
      .field("stepOn", &ParentsCorner::stepOn)
      .field("stepOff", &ParentsCorner::stepOff)
      .field("tapSwitch", &ParentsCorner::tapSwitch)
      .field("tapOn", &ParentsCorner::tapOn)
      .field("tapOff", &ParentsCorner::tapOff)
      .field("tapNote", &ParentsCorner::tapNote)
      .field("oneTapSwitch", &ParentsCorner::oneTapSwitch)
      .field("oneTapOn", &ParentsCorner::oneTapOn)
      .field("oneTapOff", &ParentsCorner::oneTapOff)
      .field("privacyButton", &ParentsCorner::privacyButton)
      .field("privacyNote", &ParentsCorner::privacyNote)
      .field("privacyMore", &ParentsCorner::privacyMore)
      .field("adsMore", &ParentsCorner::adsMore)
      .field("privacyPage", &ParentsCorner::privacyPage)
      .field("privacyPageTitle", &ParentsCorner::privacyPageTitle)
      .field("privacyPageText", &ParentsCorner::privacyPageText)
      .field("privacyPageNumber", &ParentsCorner::privacyPageNumber)
      .field("privacyPageBack", &ParentsCorner::privacyPageBack)
      .field("privacyPageNext", &ParentsCorner::privacyPageNext)
      .field("privacyPageClose", &ParentsCorner::privacyPageClose);
  // showCorner is left out of this list; openCorner reaches it through the gate.
  c.method("openCorner", &ParentsCorner::openCorner)
      .method("closeCorner", &ParentsCorner::closeCorner)
      .method("MusicStep", &ParentsCorner::MusicStep)
      .method("SoundStep", &ParentsCorner::SoundStep)
      .method("MusicSwitch", &ParentsCorner::MusicSwitch)
      .method("SoundSwitch", &ParentsCorner::SoundSwitch)
      .method("TapSwitch", &ParentsCorner::TapSwitch)
      .method("OneTapSwitch", &ParentsCorner::OneTapSwitch)
      .method("PrivacyChoice", &ParentsCorner::PrivacyChoice)
      .method("OpenPrivacyPage", &ParentsCorner::OpenPrivacyPage)
      .method("OpenAdsPage", &ParentsCorner::OpenAdsPage)
      .method("ClosePrivacyPage", &ParentsCorner::ClosePrivacyPage)
      .method("NextPrivacyPage", &ParentsCorner::NextPrivacyPage)
      .method("PreviousPrivacyPage", &ParentsCorner::PreviousPrivacyPage);
}

}  // namespace tc
