/*
 * Turns the stored sound choices into source volumes. The key "Music" is used twice: as an integer
 * it switches the effects, as a float it is the music's level. The set functions touch the sources
 * and store nothing, while the choose functions store a level, turn its switch on and then apply
 * it.
 */
#include "frame/sound_settings.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "sound/sound_manager.h"

namespace tc::sound_settings {

namespace {
float level(const char* key) {
  Prefs& prefs = engine().prefs();
  // A level never chosen reads as 1, and a stored 1.7 is also cut to 1.
  return prefs.hasFloat(key) ? std::clamp(prefs.getFloat(key), 0.0f, 1.0f) : 1.0f;
}
}  // namespace

bool effectsOn() { return engine().prefs().getInt("Music") == 1; }
bool musicOn() { return engine().prefs().getInt("Volume") == 1; }
float effectsLevel() { return level("Sound"); }
float musicLevel() { return level("Music"); }
float effectsVolume() { return effectsOn() ? effectsLevel() : 0.0f; }
float musicVolume() { return musicOn() ? kMusicAtFull * musicLevel() : 0.0f; }

void setEffectSources(float volume) {
  sounds().effectSource->setVolume(volume);
  sounds().loopSource->setVolume(volume);
}

void setMusicSource(float volume) {
  // Looked up at each call, so the source is the one in the scene at that moment.
  SceneObject* bg = engine().find("BgSound");
  if (!bg) throw MissingReference("no object named \"BgSound\"");
  AudioSource* src = bg->get<AudioSource>();
  if (!src) throw MissingReference("\"BgSound\" has no audio source");
  src->setVolume(volume);
}

void chooseEffectsLevel(float level) {
  level = std::clamp(level, 0.0f, 1.0f);
  // Through the sound service's own setter: its tool and other sources follow.
  sounds().Sound_vol(level);
  engine().prefs().setInt("Music", 1);
  sounds().effectSource->setVolume(level);
}

void chooseMusicLevel(float level) {
  level = std::clamp(level, 0.0f, 1.0f);
  sounds().BGSound(level);
  engine().prefs().setInt("Volume", 1);
  setMusicSource(kMusicAtFull * level);
}

}  // namespace tc::sound_settings
