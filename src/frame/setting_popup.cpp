/*
 * Runs the settings panel: two sound switches kept in the preferences, and a pause of the game
 * while the panel is open. The names cross over: the "Music" preference, MusicBtn() and
 * SoundButton switch the effects, while "Volume", VolumeBtn() and MusicButton switch the music.
 * start() applies the saved switches to the sources and buttons. Opening takes the ForUI latch and
 * stops time; Close, Home and Back each release the latch and set time running again in their own
 * way.
 */
#include "frame/setting_popup.h"

#include "ads/ads_calling.h"
#include "frame/game_manager.h"
#include "frame/sound_settings.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"

namespace tc {

namespace {
// Changes the image on the button's own object; a button without one there is left as it is.
void showSprite(Button& b, const Sprite* s) {
  if (auto* img = b.object().get<Image>()) img->sprite = s;
}
}  // namespace

// "On" plays at the volume chosen in the parents' corner (full until one is chosen).
namespace ss = sound_settings;

// Only redraws the two buttons from the current switches; it changes no volume and no preference.
void SettingPopup::showSwitches() {
  showSprite(*SoundButton, ss::effectsOn() ? SoundOn : SoundOff);
  showSprite(*MusicButton, ss::musicOn() ? MusicOn : MusicOff);
}

void SettingPopup::start() {
  SoundButton->addListener([this] { MusicBtn(); });
  MusicButton->addListener([this] { VolumeBtn(); });
  SettingOpenButton->addListener([this] { settingPanelOpen(); });
  SettingCloseButton->addListener([this] { settingPanelClose(); });
  Prefs& prefs = engine().prefs();
  // Despite its name, 1 here means the defaults were already written in an earlier run.
  if (prefs.getInt("IsFirstTime") == 1) {
    if (prefs.getInt("Music") == 1) {
      ss::setEffectSources(ss::effectsLevel());
      showSprite(*SoundButton, SoundOn);
      sounds().PlayExtraSounds();
    } else {
      ss::setEffectSources(0);
      showSprite(*SoundButton, SoundOff);
      sounds().StopExtraSounds();
    }
    if (prefs.getInt("Volume") == 1) {
      // The chosen level scales the music's own full volume, so a level of 0.6 gives 0.6 times
      // kMusicAtFull. Effects use their level directly.
      ss::setMusicSource(ss::kMusicAtFull * ss::musicLevel());
      showSprite(*MusicButton, MusicOn);
    } else {
      ss::setMusicSource(0);
      showSprite(*MusicButton, MusicOff);
    }
  } else {
    // Set together with the defaults, so later starts keep the player's switches instead of
    // turning everything on again.
    prefs.setInt("IsFirstTime", 1);
    prefs.setInt("Music", 1);
    prefs.setInt("Volume", 1);
    prefs.setInt("Vibration", 1);
    ss::setEffectSources(ss::effectsLevel());
    ss::setMusicSource(ss::kMusicAtFull * ss::musicLevel());
  }
}

void SettingPopup::settingPanelOpen() {
  GameManager& gm = GameManager::Instance();
  // Besides keeping the panel away while another screen holds the latch, this stops a second
  // opening, which would save a time scale of 0 as the one to return to and leave the game stopped
  // after Close.
  if (gm.ForUI) return;
  ads::bigBanner_bottomLeft();
  SettingPanelPopup->setActive(true);
  sounds().PlayEffect(sounds().buttonClick);
  sounds().loopSource->setVolume(0);
  gm.ForUI = true;
  SettingCloseButton->object().setActive(true);
  sounds().StopExtraSounds();
  // Must be read before the scale is set to 0; settingPanelClose() puts this value back, so a
  // scale other than 1 survives the pause.
  timeScaleBefore_ = engine().time().timeScale;
  engine().setTimeScale(0);
}

void SettingPopup::settingPanelClose() {
  sounds().PlayEffect(sounds().buttonClick);
  ads::hide_bigBanner();
  ads::ShowInterstitial();
  // Read afresh because the switch may have been changed while the panel was open. The loop was
  // silenced on opening, so it needs its volume back if effects are on.
  if (engine().prefs().getInt("Music") == 1) {
    sounds().loopSource->setVolume(ss::effectsLevel());
    sounds().PlayExtraSounds();
  } else {
    sounds().loopSource->setVolume(0);
    sounds().StopExtraSounds();
  }
  GameManager::Instance().ForUI = false;
  SettingPanelPopup->setActive(false);
  SettingCloseButton->object().setActive(false);
  engine().setTimeScale(timeScaleBefore_);
}

// Flips the effects, not the music: the preference, the sources and the button picture change
// together, and the chosen level comes back when they are turned on.
void SettingPopup::MusicBtn() {
  sounds().PlayEffect(sounds().buttonClick);
  Prefs& prefs = engine().prefs();
  if (prefs.getInt("Music") == 1) {
    prefs.setInt("Music", 0);
    ss::setEffectSources(0);
    showSprite(*SoundButton, SoundOff);
  } else {
    prefs.setInt("Music", 1);
    ss::setEffectSources(ss::effectsLevel());
    showSprite(*SoundButton, SoundOn);
  }
}

void SettingPopup::VolumeBtn() {
  sounds().PlayEffect(sounds().buttonClick);
  Prefs& prefs = engine().prefs();
  if (prefs.getInt("Volume") == 1) {
    prefs.setInt("Volume", 0);
    ss::setMusicSource(0);
    showSprite(*MusicButton, MusicOff);
  } else {
    prefs.setInt("Volume", 1);
    ss::setMusicSource(ss::kMusicAtFull * ss::musicLevel());
    showSprite(*MusicButton, MusicOn);
  }
}

// The big banner belongs to the open panel: Home and Back leave the panel as
// Close does, so the banner goes with it instead of covering the next menu.
void SettingPopup::HomeBtn() {
  sounds().PlayEffect(sounds().buttonClick);
  ads::hide_bigBanner();
  // Goes to 1 rather than to timeScaleBefore_, because the scene that value belonged to is being
  // left.
  engine().setTimeScale(1);
  GameManager::Instance().ForUI = false;
  Invoke(&SettingPopup::waitingforSound, 0.25f);
}

void SettingPopup::waitingforSound() {
  // Cleared a second time because the panel or another screen could take the latch during the 0.25
  // s, and it would then still be held in the next scene.
  GameManager::Instance().ForUI = false;
  engine().loadScene(0);
}

void SettingPopup::BackBtnPress() {
  sounds().PlayEffect(sounds().buttonClick);
  ads::hide_bigBanner();
  // Back is pressed inside the open panel, at time scale 0: the menu it leads
  // to waits in game time (Play's second), so it must run again.
  engine().setTimeScale(1);
  GameManager::Instance().ForUI = false;
  engine().loadScene(1);
}

}  // namespace tc
