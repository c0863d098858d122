/*
 * Plays a scene's sounds and keeps its volumes. Waking publishes the object in the static
 * instance, which is how sounds() finds it. One-shots go to the effect source, while the loop
 * source holds one clip until it is stopped. Requests by index are traced first and then checked
 * against the scene's list. Volume changes are saved in the preferences as well as applied, so
 * that onEnable can restore them in the next scene.
 */
#include "sound/sound_manager.h"

#include <random>
#include <stdexcept>

#include "platform/prefs.h"

namespace tc {

SoundManager* SoundManager::instance = nullptr;

void SoundManager::awake() { instance = this; }

void SoundManager::onDestroy() {
  // If a newer manager has already taken over, destroying the old one must not clear the pointer.
  if (instance == this) instance = nullptr;
}

// The settings panel keeps an integer switch under "Music" too: only a float
// stored there is a volume, so the switch never becomes the music's volume.
void SoundManager::onEnable() {
  Prefs& prefs = engine().prefs();
  // Without a saved float only the preference is written, as 1; the sources keep the volume they
  // already have.
  if (prefs.hasFloat("Sound"))
    Sound_vol(prefs.getFloat("Sound"));
  else
    prefs.setFloat("Sound", 1.0f);
  if (prefs.hasFloat("Music"))
    BGSound(prefs.getFloat("Music"));
  else
    prefs.setFloat("Music", 1.0f);
}

void SoundManager::PlayEffect(const AudioClip* x) { effectSource->playOneShot(x); }

void SoundManager::StopEffect() {
  effectSource->stop();
  effectSource->clip = nullptr;
}

void SoundManager::ButtonSound() { effectSource->playOneShot(buttonClick); }

void SoundManager::PlayLoop(const AudioClip* x) {
  // The clip goes in before play, which starts whatever the source holds at that moment.
  loopSource->clip = x;
  loopSource->play();
}

void SoundManager::StopLoop() {
  loopSource->stop();
  loopSource->clip = nullptr;
}

void SoundManager::PlayCherUp() {
  // The empty list is refused first because size() - 1 would wrap round to the largest size_t and
  // the pick would land far outside the vector.
  if (arrayOfCheerUps.empty()) throw std::out_of_range("no cheer sounds in this scene");
  // Both ends are included, so a list of 5 draws from 0 to 4.
  std::uniform_int_distribution<size_t> pick(0, arrayOfCheerUps.size() - 1);
  effectSource->playOneShot(arrayOfCheerUps[pick(engine().random())]);
  effectSource->playOneShot(hitPSEffect);
}

void SoundManager::PlayExtraSounds() {
  // Only the volume changes here, so a source that is not already playing stays silent.
  for (auto& s : ExtraSound) s->setVolume(1);
}

void SoundManager::StopExtraSounds() {
  for (auto& s : ExtraSound) s->setVolume(0);
}

// Gives 0 when no float is stored, though onEnable normally fills both keys before anyone asks.
float SoundManager::SoundCheck(bool isSound) { return engine().prefs().getFloat(isSound ? "Sound" : "Music", 0.0f); }

void SoundManager::Sound_vol(float val) {
  engine().prefs().setFloat("Sound", val);
  audio_src_Other->setVolume(val);
  audio_src_Tool->setVolume(val);
}

void SoundManager::BGSound(float val) {
  engine().prefs().setFloat("Music", val);
  audio_src_Bg->setVolume(val);
}

const AudioClip* SoundManager::cheer(int k) const {
  // Valid indices run from 0 to size - 1: with 16 clips, 15 passes and 16 throws, with both
  // numbers in the message.
  if (k < 0 || k >= static_cast<int>(arrayOfCheerUps.size()))
    throw std::out_of_range("cheer sound " + std::to_string(k) + " is not in this scene's list of " +
                            std::to_string(arrayOfCheerUps.size()));
  return arrayOfCheerUps[k];
}

namespace {
// Which cheer was asked for, apart from the clip it names: tests match each
// index a scene uses against its moment. Written before the lookup, so an
// index beyond the scene's array shows too.
void traceCheer(int k, const char* mode) { engine().trace().emit("cheer", {{"index", k}, {"mode", mode}}); }
}  // namespace

void SoundManager::playCheer(int k) {
  traceCheer(k, "oneshot");
  effectSource->playOneShot(cheer(k));
}

void SoundManager::loopCheer(int k) {
  traceCheer(k, "loop");
  PlayLoop(cheer(k));
}

void SoundManager::bind(ClassBuilder<SoundManager>& c) {
  c.field("effectSource", &SoundManager::effectSource)
      .field("loopSource", &SoundManager::loopSource)
      .field("buttonClick", &SoundManager::buttonClick)
      .field("SelectClick", &SoundManager::SelectClick)
      .field("hitPSEffect", &SoundManager::hitPSEffect)
      .field("wrong", &SoundManager::wrong)
      .field("arrayOfCheerUps", &SoundManager::arrayOfCheerUps)
      .field("LetsPlay", &SoundManager::LetsPlay)
      .field("PS", &SoundManager::PS)
      .field("ExtraSound", &SoundManager::ExtraSound)
      .field("audio_src_Bg", &SoundManager::audio_src_Bg)
      .field("audio_src_Tool", &SoundManager::audio_src_Tool)
      .field("audio_src_Other", &SoundManager::audio_src_Other);
  c.method("ButtonSound", &SoundManager::ButtonSound)
      .method("StopEffect", &SoundManager::StopEffect)
      .method("StopLoop", &SoundManager::StopLoop)
      .method("PlayCherUp", &SoundManager::PlayCherUp)
      .method("PlayExtraSounds", &SoundManager::PlayExtraSounds)
      .method("StopExtraSounds", &SoundManager::StopExtraSounds)
      .method("Sound_vol", &SoundManager::Sound_vol)
      .method("BGSound", &SoundManager::BGSound);
}

}  // namespace tc
