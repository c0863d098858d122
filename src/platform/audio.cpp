/*
 * Passes what an AudioSource is asked to do to the engine's audio backend, keyed by the
 * component's id, and implements the silent backend. NullAudio writes both kinds of sound to a
 * capped log and to the trace, but only play() adds a channel, so isPlaying() and current() don't
 * see one-shots.
 */
#include "platform/audio.h"

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/trace.h"

namespace tc {

namespace {
// Empty when the id no longer resolves or isn't a component's, since dynamic_cast then gives null.
std::string sourceName(EntityId id) {
  auto* c = dynamic_cast<Component*>(EntityTable::current().resolve(id));
  return c ? c->object().name : std::string();
}
}  // namespace

void NullAudio::record(Played p) {
  // Drops the oldest entry before adding, so the log never exceeds kRecordLimit.
  if (played_.size() >= kRecordLimit) played_.pop_front();
  played_.push_back(std::move(p));
}

void NullAudio::playOneShot(EntityId source, const AudioClip& clip, float volume) {
  record({source, clip.name, false, true, volume});
  trace_.emit("sound", {{"source", sourceName(source)}, {"clip", clip.name}, {"mode", "oneshot"}});
}

void NullAudio::play(EntityId source, const AudioClip& clip, bool loop, float volume) {
  record({source, clip.name, loop, false, volume});
  // Also the channels of sources that went with their scene.
  std::erase_if(channels_,
                [&](const Channel& c) { return c.source == source || !EntityTable::current().resolve(c.source); });
  channels_.push_back({source, clip.name, loop});
  trace_.emit("sound", {{"source", sourceName(source)}, {"clip", clip.name}, {"mode", loop ? "loop" : "oneshot"}});
}

void NullAudio::stop(EntityId source) {
  std::erase_if(channels_, [&](const Channel& c) { return c.source == source; });
}

void NullAudio::setVolume(EntityId, float) {}

bool NullAudio::isPlaying(EntityId source) const {
  for (auto& c : channels_)
    if (c.source == source) return true;
  return false;
}

std::string NullAudio::current(EntityId source) const {
  for (auto& c : channels_)
    if (c.source == source) return c.clip;
  return "";
}

void AudioSource::play() {
  // Without a clip nothing is sent, so whatever the source was playing goes on.
  if (clip) engine().audio().play(id(), *clip, loop, effectiveVolume());
}

void AudioSource::stop() { engine().audio().stop(id()); }

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
  // A volume of 0.5 with a scale of 0.5 plays at 0.25; a muted source still sends the request, at
  // 0.
  if (c) engine().audio().playOneShot(id(), *c, effectiveVolume() * volumeScale);
}

bool AudioSource::isPlaying() const { return engine().audio().isPlaying(id()); }

void AudioSource::setVolume(float v) {
  volume = v;
  // Sends the effective volume, so a muted source stays at 0 while the new value is kept in the
  // field.
  engine().audio().setVolume(id(), effectiveVolume());
}

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  // Components can be disabled when no engine exists, and then there is no backend to reach.
  if (Engine::exists()) stop();
}

void AudioSource::bind(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute);
  c.method("Play", &AudioSource::play).method("Stop", &AudioSource::stop);
}

}  // namespace tc
