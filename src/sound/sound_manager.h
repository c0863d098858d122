#pragma once
// The sound service of a scene: one source for overlapping one-shots, one for a
// single looping sound, named clips, and the numbered cheer sounds that the
// kitchens pick by index. The one created last is the one in use.
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/particles.h"

namespace tc {

class SoundManager : public Behaviour {
 public:
  static SoundManager* instance;

  Ref<AudioSource> effectSource;
  Ref<AudioSource> loopSource;
  const AudioClip* buttonClick = nullptr;
  const AudioClip* SelectClick = nullptr;
  const AudioClip* hitPSEffect = nullptr;
  const AudioClip* wrong = nullptr;
  std::vector<const AudioClip*> arrayOfCheerUps;
  const AudioClip* LetsPlay = nullptr;
  Ref<ParticleEffect> PS;
  std::vector<Ref<AudioSource>> ExtraSound;
  Ref<AudioSource> audio_src_Bg;
  Ref<AudioSource> audio_src_Tool;
  Ref<AudioSource> audio_src_Other;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  void PlayEffect(const AudioClip* x);
  void StopEffect();
  void ButtonSound();
  void PlayLoop(const AudioClip* x);
  void StopLoop();
  void PlayCherUp();
  void PlayExtraSounds();
  void StopExtraSounds();
  float SoundCheck(bool isSound);
  void Sound_vol(float val);
  void BGSound(float val);

  // Cheer sound k of this scene, one-shot on the effect source.
  void playCheer(int k);
  // Cheer sound k on the loop source.
  void loopCheer(int k);
  const AudioClip* cheer(int k) const;

  static void bind(ClassBuilder<SoundManager>& c);
};

// The sound service in use; a scene without one is a fault of its data, reported
// like any empty reference (one error-log line, the hook stops).
inline SoundManager& sounds() {
  if (!SoundManager::instance) throw MissingReference("no sound service in this scene");
  return *SoundManager::instance;
}

}  // namespace tc
