#pragma once
// Audio sources and the backend that plays them. A source plays one clip at a
// time (looping or not) and any number of overlapping one-shots. The null
// backend plays nothing and records what it was asked; the window uses SDL_mixer.
#include <deque>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/entity.h"

namespace tc {

struct AudioClip;
class Trace;
template <class T>
class ClassBuilder;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void playOneShot(EntityId source, const AudioClip& clip, float volume) = 0;
  virtual void play(EntityId source, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void stop(EntityId source) = 0;
  virtual void setVolume(EntityId source, float volume) = 0;
  virtual bool isPlaying(EntityId source) const = 0;
  virtual void pauseAll(bool paused) {}
};

// Records the requests (the most recent kRecordLimit, so a long headless run
// stays flat); a source's main clip counts as playing until stopped (looping),
// until its clip is replaced or until the source is gone.
class NullAudio : public AudioBackend {
 public:
  struct Played {
    EntityId source;
    std::string clip;
    bool loop;
    bool oneShot;
    float volume;
  };
  static constexpr size_t kRecordLimit = 4096;
  explicit NullAudio(Trace& trace) : trace_(trace) {}
  void playOneShot(EntityId source, const AudioClip& clip, float volume) override;
  void play(EntityId source, const AudioClip& clip, bool loop, float volume) override;
  void stop(EntityId source) override;
  void setVolume(EntityId source, float volume) override;
  bool isPlaying(EntityId source) const override;
  const std::deque<Played>& played() const { return played_; }
  // Clip playing as the main (not one-shot) clip of a source, "" when none.
  std::string current(EntityId source) const;

 private:
  void record(Played p);
  Trace& trace_;
  std::deque<Played> played_;
  struct Channel {
    EntityId source;
    std::string clip;
    bool loop;
  };
  std::vector<Channel> channels_;
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  void play();
  void stop();
  void playOneShot(const AudioClip* c, float volumeScale = 1);
  bool isPlaying() const;
  void setVolume(float v);
  float effectiveVolume() const { return mute ? 0.0f : volume; }

  void onEnable() override;
  void onDisable() override;
  static void bind(ClassBuilder<AudioSource>& c);
};

}  // namespace tc
