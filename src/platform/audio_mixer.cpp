/*
 * Plays clips through SDL_mixer for scene sources, after opening an output device or falling back
 * to the dummy driver. Sounds under "music/" go to the single music stream; others take a mixer
 * channel, and channels_ holds at the same index which source uses it. Main clips go through
 * startMain, which records the source's volume in volumes_; one-shots are scaled against that
 * volume so a later setVolume moves both. Loaded sounds are cached by path until the destructor
 * frees them.
 */
#include "platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl_libraries.h"
#include "platform/trace.h"

namespace tc {

namespace {

// Gives "" when the id no longer resolves or resolves to something other than a component, so a
// trace line can still be written.
std::string sourceName(EntityId id) {
  auto* c = dynamic_cast<Component*>(EntityTable::current().resolve(id));
  return c ? c->object().name : std::string();
}

// Scales 0..1 to SDL_mixer's integer range, 0..128: 0.5 gives 64, and 1.5 rounds to 192 and is
// clamped to 128.
int mixVolume(float v) { return std::clamp(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

bool openOutput(const MixerLibrary& mix) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (mix.Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) return true;
  // SDL picks its audio driver when the subsystem starts, so it must be shut down here for the
  // retry in openDevice to pick up the dummy driver.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

MixerAudio::Device MixerAudio::openDevice() {
  Device device;
  std::string why;
  const MixerLibrary* library = mixerLibrary(why);
  if (!library) {
    device.error = "no sound: " + why;
    return device;
  }
  const MixerLibrary& mix = *library;
  mix.Mix_Init(MIX_INIT_OGG);
  bool ok = openOutput(mix);
  if (!ok) {
    // No sound device (a server, a container): the dummy driver plays into nothing.
    device.note = std::string("no sound device (") + SDL_GetError() + "); using SDL's dummy audio driver";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ok = openOutput(mix);
  }
  if (!ok) {
    device.error = std::string("cannot open any sound output: ") + SDL_GetError();
    mix.Mix_Quit();
    return device;
  }
  const char* d = SDL_GetCurrentAudioDriver();
  device.library = library;
  // SDL may return null here, which a std::string must not be built from.
  device.driver = d ? d : "";
  return device;
}

void MixerAudio::closeDevice(const Device& device) {
  // Without a library, openDevice has left nothing open to undo.
  if (!device.library) return;
  device.library->Mix_CloseAudio();
  device.library->Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<MixerAudio> MixerAudio::open(Trace& trace, Log& log) { return open(trace, log, openDevice()); }

std::unique_ptr<MixerAudio> MixerAudio::open(Trace& trace, Log& log, const Device& device) {
  if (!device.note.empty()) log.debug(device.note);
  if (!device.library) {
    log.error(device.error);
    return nullptr;
  }
  // The backend now owns the open device and its destructor closes it, so closeDevice must not be
  // called for it as well.
  return std::unique_ptr<MixerAudio>(new MixerAudio(*device.library, trace, log, device.driver));
}

MixerAudio::MixerAudio(const MixerLibrary& mix, Trace& trace, Log& log, std::string driver)
    : mix_(mix), trace_(trace), log_(log), driver_(std::move(driver)) {
  channels_.resize(static_cast<size_t>(mix_.Mix_AllocateChannels(kChannels)));
}

// Playback is halted before the sounds it reads are freed, and the device closes last. Null
// entries are remembered load failures.
MixerAudio::~MixerAudio() {
  mix_.Mix_HaltMusic();
  for (auto& [path, m] : musics_)
    if (m) mix_.Mix_FreeMusic(m);
  mix_.Mix_HaltChannel(-1);
  for (auto& [path, c] : chunks_)
    if (c) mix_.Mix_FreeChunk(c);
  mix_.Mix_CloseAudio();
  mix_.Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const AudioClip& clip) {
  auto it = chunks_.find(clip.path);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* c = mix_.Mix_LoadWAV(clip.path.c_str());
  if (!c) log_.error("cannot load the sound " + clip.path + ": " + SDL_GetError());
  return chunks_[clip.path] = c;  // a failure is remembered too, and not retried
}

bool MixerAudio::isMusic(const AudioClip& clip) { return clip.name.rfind("music/", 0) == 0; }

Mix_Music* MixerAudio::music(const AudioClip& clip) {
  auto it = musics_.find(clip.path);
  if (it != musics_.end()) return it->second;
  Mix_Music* m = mix_.Mix_LoadMUS(clip.path.c_str());  // opens the file; decoding happens as it plays
  if (!m) log_.error("cannot load the sound " + clip.path + ": " + SDL_GetError());
  return musics_[clip.path] = m;
}

// Still finds a main clip that has finished, until its slot is reused; callers that need sound
// must also ask Mix_Playing.
int MixerAudio::mainChannel(EntityId source) const {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].main && channels_[i].source == source) return static_cast<int>(i);
  return -1;
}

int MixerAudio::freeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i)
    if (!mix_.Mix_Playing(static_cast<int>(i)) && !mix_.Mix_Paused(static_cast<int>(i))) {
      // Drops the finished sound's entry, so its old source no longer finds this channel as its
      // own.
      channels_[i] = {};
      return static_cast<int>(i);
    }
  // All busy: a few more channels rather than cutting a sound off.
  int n = static_cast<int>(channels_.size());
  // Growth goes by 16 from 32 up to 128 channels; after that the new sound is dropped.
  if (n >= 4 * kChannels) return -1;
  channels_.resize(static_cast<size_t>(mix_.Mix_AllocateChannels(n + kChannels / 2)));
  return n < static_cast<int>(channels_.size()) ? n : -1;
}

float MixerAudio::sourceVolume(EntityId source) const {
  for (auto& [id, v] : volumes_)
    if (id == source) return v;
  return 1;
}

void MixerAudio::playOneShot(EntityId source, const AudioClip& clip, float volume) {
  trace_.emit("sound", {{"source", sourceName(source)}, {"clip", clip.name}, {"mode", "oneshot"}});
  Mix_Chunk* c = chunk(clip);
  int ch = c ? freeChannel() : -1;
  if (ch < 0) return;
  float base = sourceVolume(source);
  // With the source at 0.5, a one-shot at 0.4 gets share 0.8, so setVolume(0.25) later brings it
  // to 0.2. A source at 0 gets share 1, avoiding a division by zero.
  channels_[static_cast<size_t>(ch)] = {source, false, base > 0 ? volume / base : 1};
  mix_.Mix_Volume(ch, mixVolume(volume));
  mix_.Mix_PlayChannel(ch, c, 0);
}

void MixerAudio::startMain(EntityId source, const AudioClip& clip, bool loop, float volume) {
  // Keeps one entry per source. It is stored before loading, so one-shots scale against it even if
  // the clip fails to load.
  std::erase_if(volumes_, [&](auto& p) { return p.first == source; });
  volumes_.push_back({source, volume});
  int ch = mainChannel(source);
  if (ch >= 0) {
    mix_.Mix_HaltChannel(ch);  // a source plays one main clip: the new one replaces it
    channels_[static_cast<size_t>(ch)] = {};
  }
  if (musicSource_ == source) {
    mix_.Mix_HaltMusic();
    musicSource_ = {};
  }
  if (isMusic(clip)) {
    Mix_Music* m = music(clip);
    if (!m) return;
    mix_.Mix_VolumeMusic(mixVolume(volume));
    // Music counts plays, so 1 means once, whereas Mix_PlayChannel below counts repeats, so 0
    // means once. Overwriting musicSource_ makes isPlaying false for the source that had the music
    // before.
    if (mix_.Mix_PlayMusic(m, loop ? -1 : 1) == 0) musicSource_ = source;
    return;
  }
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  // A channel halted above is reused; a new one is sought only if the source had none.
  if (ch < 0) ch = freeChannel();
  if (ch < 0) return;
  channels_[static_cast<size_t>(ch)] = {source, true, 1};
  mix_.Mix_Volume(ch, mixVolume(volume));
  mix_.Mix_PlayChannel(ch, c, loop ? -1 : 0);
}

void MixerAudio::play(EntityId source, const AudioClip& clip, bool loop, float volume) {
  trace_.emit("sound", {{"source", sourceName(source)}, {"clip", clip.name}, {"mode", loop ? "loop" : "oneshot"}});
  startMain(source, clip, loop, volume);
}

void MixerAudio::stop(EntityId source) {
  if (musicSource_ == source) {
    mix_.Mix_HaltMusic();
    musicSource_ = {};
  }
  int ch = mainChannel(source);
  if (ch < 0) return;
  mix_.Mix_HaltChannel(ch);
  channels_[static_cast<size_t>(ch)] = {};
}

void MixerAudio::setVolume(EntityId source, float volume) {
  std::erase_if(volumes_, [&](auto& p) { return p.first == source; });
  volumes_.push_back({source, volume});
  if (musicSource_ == source) mix_.Mix_VolumeMusic(mixVolume(volume));
  // Covers the main clip, whose share is 1, and the source's one-shots still sounding.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].source == source && mix_.Mix_Playing(static_cast<int>(i)))
      mix_.Mix_Volume(static_cast<int>(i), mixVolume(volume * channels_[i].share));
}

bool MixerAudio::isPlaying(EntityId source) const {
  if (musicSource_ == source && mix_.Mix_PlayingMusic()) return true;
  int ch = mainChannel(source);
  return ch >= 0 && mix_.Mix_Playing(ch);
}

void MixerAudio::pauseAll(bool paused) {
  if (paused) {
    mix_.Mix_Pause(-1);
    mix_.Mix_PauseMusic();
  } else {
    mix_.Mix_Resume(-1);
    mix_.Mix_ResumeMusic();
  }
}

void MixerAudio::adopt(const NullAudio& before, Assets& assets) {
  // The last main-clip request of each source that the null backend still holds as playing.
  const auto& list = before.played();
  // Runs from newest to oldest, so once a source has its latest clip playing, its earlier requests
  // are skipped. Requests since stopped or replaced no longer match current().
  for (size_t i = list.size(); i-- > 0;) {
    const NullAudio::Played& p = list[i];
    if (p.oneShot || mainChannel(p.source) >= 0 || musicSource_ == p.source || before.current(p.source) != p.clip)
      continue;
    if (!EntityTable::current().resolve(p.source)) continue;
    try {
      if (const AudioClip* clip = assets.audio(p.clip)) startMain(p.source, *clip, p.loop, p.volume);
    } catch (const DataError&) {
      // Gone since it was asked for: nothing to carry on.
    }
  }
}

}  // namespace tc
