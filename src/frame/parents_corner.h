#pragma once
// The parents' corner, reached from the settings panel past the parental gate:
// a volume for the music and one for effects and voices (their switches are
// the settings panel's two buttons, kept in step with them), the privacy choice
// (the consent form shown again), the switches for tap-to-carry
// (frame/tap_to_carry.h) and one-tap play (frame/one_tap.h), and two pages
// over it, each at the size of every other text and turned page by page: what
// the game collects (the privacy text, frame/privacy_text.h) and how its ads
// are chosen under the ad policy in force.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

class SettingPopup;

class ParentsCorner : public Behaviour {
 public:
  static constexpr int kSteps = 5;  // volume steps: step k sets (k + 1) / 5

  Ref<Button> openButton;  // on the settings panel
  Ref<SceneObject> corner;
  Ref<Button> closeButton;
  Ref<Button> musicSwitch;
  Ref<Button> soundSwitch;
  std::vector<Ref<Image>> musicSteps;
  std::vector<Ref<Image>> soundSteps;
  const Sprite* stepOn = nullptr;
  const Sprite* stepOff = nullptr;
  Ref<Button> tapSwitch;  // tap-to-carry on or off
  const Sprite* tapOn = nullptr;
  const Sprite* tapOff = nullptr;
  Ref<Text> tapNote;  // says how pieces are moved, as the switch stands (two lines)
  static constexpr const char* kTapNoteOn = "Tap a piece, then\ntap where it goes";
  static constexpr const char* kTapNoteOff = "Off: drag each\npiece where it goes";
  Ref<Button> oneTapSwitch;  // one-tap play on or off (frame/one_tap.h)
  const Sprite* oneTapOn = nullptr;
  const Sprite* oneTapOff = nullptr;
  Ref<Button> privacyButton;
  Ref<Text> privacyNote;  // what the privacy choice does, or what it did: one short line
  Ref<Button> privacyMore;       // opens the pages with the privacy text
  Ref<Button> adsMore;           // opens the pages saying how ads are chosen
  Ref<SceneObject> privacyPage;  // over the corner, for either text
  Ref<Text> privacyPageTitle;
  Ref<Text> privacyPageText;
  Ref<Text> privacyPageNumber;  // "2 / 4"
  Ref<Button> privacyPageBack;
  Ref<Button> privacyPageNext;
  Ref<Button> privacyPageClose;

  void start() override;
  void openCorner();
  void closeCorner();
  void MusicStep(int k);
  void SoundStep(int k);
  void MusicSwitch();
  void SoundSwitch();
  void TapSwitch();
  void OneTapSwitch();
  void PrivacyChoice();
  void OpenPrivacyPage();
  void OpenAdsPage();
  void ClosePrivacyPage();
  void NextPrivacyPage();
  void PreviousPrivacyPage();

  bool isOpen() const;
  // How ads are chosen under the policy in force, as one paragraph.
  static std::string adsChoiceText();
  // What the privacy choice says, under the policy in force.
  static std::string privacyChoiceNote();
  // The privacy text's pages: its paragraphs in lines of at most width
  // characters, a blank line between two, at most lines lines a page.
  static std::vector<std::string> pages(const std::vector<std::string>& paragraphs, size_t width, size_t lines);
  // Breaks text into lines of at most width characters, at spaces.
  static std::string wrap(const std::string& text, size_t width);
  static void bind(ClassBuilder<ParentsCorner>& c);

 private:
  SettingPopup& settings() const;
  void showCorner();
  void refresh();
  void showPrivacy(const std::string& note);
  void showPage(int k);
  void openPages(const char* title, std::vector<std::string> pages);

  std::vector<std::string> pages_;
  int page_ = 0;
};

}  // namespace tc
