#pragma once
// The settings popup: sound-effect and music toggles kept in the preferences,
// and a pause of the whole game (time scale 0) while it is open. Its panel
// also leads, past the parental gate, to the parents' corner.
#include "platform/behaviour.h"
#include "platform/ui.h"

namespace tc {

class SettingPopup : public Behaviour {
 public:
  Ref<SceneObject> SettingPanelPopup;
  Ref<Button> SettingOpenButton;
  Ref<Button> SettingCloseButton;
  Ref<Button> SoundButton;
  Ref<SceneObject> SoundButtonImage;
  const Sprite* SoundOn = nullptr;
  const Sprite* SoundOff = nullptr;
  Ref<Button> MusicButton;
  Ref<SceneObject> MusicButtonImage;
  const Sprite* MusicOn = nullptr;
  const Sprite* MusicOff = nullptr;

  void start() override;
  void settingPanelOpen();
  void settingPanelClose();
  void MusicBtn();
  void VolumeBtn();
  void HomeBtn();
  void BackBtnPress();
  void waitingforSound();
  // The two buttons' pictures as the stored switches say.
  void showSwitches();
  template <class C>
  static constexpr void bind(C& c) {
    c.field("SettingPanelPopup", &SettingPopup::SettingPanelPopup)
        .field("SettingOpenButton", &SettingPopup::SettingOpenButton)
        .field("SettingCloseButton", &SettingPopup::SettingCloseButton)
        .field("SoundButton", &SettingPopup::SoundButton)
        .field("SoundButtonImage", &SettingPopup::SoundButtonImage)
        .field("SoundOn", &SettingPopup::SoundOn)
        .field("SoundOff", &SettingPopup::SoundOff)
        .field("MusicButton", &SettingPopup::MusicButton)
        .field("MusicButtonImage", &SettingPopup::MusicButtonImage)
        .field("MusicOn", &SettingPopup::MusicOn)
        .field("MusicOff", &SettingPopup::MusicOff);
    c.method("settingPanelOpen", &SettingPopup::settingPanelOpen)
        .method("settingPanelClose", &SettingPopup::settingPanelClose)
        .method("MusicBtn", &SettingPopup::MusicBtn)
        .method("VolumeBtn", &SettingPopup::VolumeBtn)
        .method("HomeBtn", &SettingPopup::HomeBtn)
        .method("BackBtnPress", &SettingPopup::BackBtnPress)
        .method("waitingforSound", &SettingPopup::waitingforSound);
  }

 private:
  // The scene's time scale when the panel opened (a kitchen's 0.8 or 1.2):
  // closing the panel gives it back; Home and Back leave the scene at 1.
  float timeScaleBefore_ = 1;
};

}  // namespace tc
