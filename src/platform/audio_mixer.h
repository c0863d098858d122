#pragma once
// The sound backend of the window: SDL_mixer (opened with the device,
// mixer_library.h). Each source has one channel for
// its main clip and takes free channels for overlapping one-shots. Music (clips
// under "music/") is streamed, decoded as it plays rather than whole on the
// main thread; one music plays at a time, so a source starting music takes
// over from the one playing it. Emits the same trace lines as the null backend.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio.h"

namespace tc {

class Assets;
class Log;
struct MixerLibrary;

class MixerAudio : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  // Opens the sound device, or SDL's dummy one on a machine without sound (the
  // game then runs silently but the same way); null when neither opens.
  static std::unique_ptr<MixerAudio> open(Trace& trace, Log& log);
  // The slow half of open, which may run on another thread (it logs nothing):
  // loads SDL_mixer and opens the device. open(trace, log, device) then makes
  // the backend on the main thread and logs what happened.
  struct Device {
    const MixerLibrary* library = nullptr;  // null: nothing opened
    std::string driver, note, error;
  };
  static Device openDevice();
  // Closes a device that no backend was made for (the game ended first).
  static void closeDevice(const Device& device);
  static std::unique_ptr<MixerAudio> open(Trace& trace, Log& log, const Device& device);
  ~MixerAudio() override;

  void playOneShot(EntityId source, const AudioClip& clip, float volume) override;
  void play(EntityId source, const AudioClip& clip, bool loop, float volume) override;
  void stop(EntityId source) override;
  void setVolume(EntityId source, float volume) override;
  bool isPlaying(EntityId source) const override;
  void pauseAll(bool paused) override;
  // Carries on the main clips another backend was playing (sounds asked for
  // before the window opened), without new trace lines.
  void adopt(const NullAudio& before, Assets& assets);
  // The SDL audio driver in use ("dummy" without a sound device).
  const std::string& driver() const { return driver_; }

 private:
  MixerAudio(const MixerLibrary& mix, Trace& trace, Log& log, std::string driver);
  struct Channel {
    EntityId source;
    bool main = false;  // the source's main clip, else a one-shot
    float share = 1;    // a one-shot's volume relative to its source's
  };
  Mix_Chunk* chunk(const AudioClip& clip);
  Mix_Music* music(const AudioClip& clip);
  static bool isMusic(const AudioClip& clip);
  int freeChannel();
  int mainChannel(EntityId source) const;
  void startMain(EntityId source, const AudioClip& clip, bool loop, float volume);
  float sourceVolume(EntityId source) const;

  const MixerLibrary& mix_;
  Trace& trace_;
  Log& log_;
  std::string driver_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_map<std::string, Mix_Music*> musics_;
  EntityId musicSource_;  // the source whose main clip is the music playing
  std::vector<Channel> channels_;
  std::vector<std::pair<EntityId, float>> volumes_;
};

}  // namespace tc
