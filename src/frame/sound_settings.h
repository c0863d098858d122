#pragma once
// The player's sound choices, shared by the settings panel and the parents'
// corner. Two switches, the settings panel's buttons (integer preferences:
// "Music" for effects and voices, "Volume" for the music; 1 is on), and two
// volumes beside them, the sound service's float preferences "Sound" and
// "Music" (0 to 1, full until chosen). A switch never changes a volume, so
// turning one off and on again brings back the volume chosen before.
namespace tc::sound_settings {

inline constexpr float kMusicAtFull = 0.8f;  // the music's source volume at full level

bool effectsOn();
bool musicOn();
float effectsLevel();
float musicLevel();

// What the sources play at: the level while the switch is on, else nothing.
float effectsVolume();
float musicVolume();

// The effect and loop sources of the scene's sound service.
void setEffectSources(float volume);
// The source of the scene object "BgSound"; a scene without one is a fault of its data.
void setMusicSource(float volume);

// A level chosen in the parents' corner: stored, its switch turned on, and
// heard at once (the loop source follows when the game runs again).
void chooseEffectsLevel(float level);
void chooseMusicLevel(float level);

}  // namespace tc::sound_settings
