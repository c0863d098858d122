// The sound backends: the null one records what the game asked for; the mixer
// one plays it (here on SDL's dummy driver, so no sound device is needed) and
// traces the same lines.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/audio_mixer.h"
#include "platform/engine.h"
#include "platform/engine_types.h"
#include "platform/sdl_libraries.h"

namespace {

using nlohmann::json;

// Checks each sound backend's own state against the lines it writes to the engine's trace. The
// fixture builds an engine with one AudioSource on an object named "Oven"; that source's id is
// passed with every play or stop, and a listener collects the trace lines of kind "sound".
// MixerTest adds a real mixer on the same trace and also counts the channels in use. Backends are
// built from the engine's trace, so the engine has to outlive them.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc::registerEngineTypes();
    tc::EngineConfig config;
    config.assetsDir = std::string(TC_TEST_FIXTURES) + "/render";
    engine_ = std::make_unique<tc::Engine>(config);
    engine_->trace().listen([this](const json& line) {
      if (line.value("kind", "") == "sound") sounds.push_back(line);
    });
    source = engine_->createObject("Oven")->add<tc::AudioSource>();
  }
  // The trace listener writes to sounds, and members are destroyed in reverse order, sounds before
  // engine_. Dropping the engine here ends the listener while its target still exists.
  void TearDown() override { engine_.reset(); }
  // The name must be that of a clip in the fixture's assets, as the result is dereferenced at
  // once.
  const tc::AudioClip& clip(const std::string& name) { return *engine_->assets().audio(name); }

  std::unique_ptr<tc::Engine> engine_;
  tc::AudioSource* source = nullptr;
  std::vector<json> sounds;
};

TEST_F(AudioTest, NullAudioRecordsOverlappingOneShots) {
  tc::NullAudio audio(engine_->trace());
  audio.playOneShot(source->id(), clip("ding"), 1);
  audio.playOneShot(source->id(), clip("loop_a"), 0.5f);
  ASSERT_EQ(audio.played().size(), 2u);
  EXPECT_EQ(audio.played()[0].clip, "ding");
  EXPECT_EQ(audio.played()[1].clip, "loop_a");
  EXPECT_TRUE(audio.played()[0].oneShot && audio.played()[1].oneShot);
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].value("mode", ""), "oneshot");
  EXPECT_EQ(sounds[1].value("source", ""), "Oven");
  // An empty name means that the source has no main clip.
  EXPECT_EQ(audio.current(source->id()), "") << "one-shots are not the main clip";
}

TEST_F(AudioTest, NullAudioLoopIsReplacedByTheNextLoop) {
  tc::NullAudio audio(engine_->trace());
  audio.play(source->id(), clip("loop_a"), true, 1);
  audio.play(source->id(), clip("loop_b"), true, 1);
  EXPECT_EQ(audio.current(source->id()), "loop_b");
  EXPECT_TRUE(audio.isPlaying(source->id()));
  // Both play calls are traced, although only the second clip is still current.
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].value("clip", ""), "loop_a");
  EXPECT_EQ(sounds[0].value("mode", ""), "loop");
  audio.stop(source->id());
  EXPECT_FALSE(audio.isPlaying(source->id()));
}

class MixerTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // Tests must not make noise or need a sound card.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable has to be set before this opens the audio device. The result can be
    // null, so each test asserts it before use.
    mixer = tc::MixerAudio::open(engine_->trace(), engine_->log());
  }
  void TearDown() override {
    // The mixer was given the engine's trace and log, so it goes before the base class drops the
    // engine.
    mixer.reset();
    AudioTest::TearDown();
  }
  static int playingChannels() {
    std::string error;
    // Channel -1 asks SDL_mixer for the number of all playing channels, so loops and one-shots
    // both count.
    return tc::mixerLibrary(error)->Mix_Playing(-1);
  }
  std::unique_ptr<tc::MixerAudio> mixer;
};

TEST_F(MixerTest, OverlappingOneShotsPlayTogether) {
  ASSERT_TRUE(mixer);
  EXPECT_EQ(mixer->driver(), "dummy");
  mixer->playOneShot(source->id(), clip("ding"), 1);
  mixer->playOneShot(source->id(), clip("ding"), 1);
  // The same clip from the same source takes two channels; the second shot does not restart the
  // first.
  EXPECT_EQ(playingChannels(), 2);
  EXPECT_FALSE(mixer->isPlaying(source->id())) << "no main clip";
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].value("mode", ""), "oneshot");
  EXPECT_EQ(sounds[0].value("source", ""), "Oven");
}

TEST_F(MixerTest, LoopReplacesTheLoopOfTheSameSource) {
  ASSERT_TRUE(mixer);
  mixer->play(source->id(), clip("loop_a"), true, 1);
  mixer->play(source->id(), clip("loop_b"), true, 1);
  // Still one channel: starting loop_b ended loop_a.
  EXPECT_EQ(playingChannels(), 1);
  EXPECT_TRUE(mixer->isPlaying(source->id()));
  mixer->playOneShot(source->id(), clip("ding"), 1);
  EXPECT_EQ(playingChannels(), 2) << "a one-shot does not cut the loop";
  mixer->stop(source->id());
  EXPECT_FALSE(mixer->isPlaying(source->id()));
  // Three lines for loop_a, loop_b and ding; stop adds none of kind "sound".
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[1].value("clip", ""), "loop_b");
  EXPECT_EQ(sounds[1].value("mode", ""), "loop");
}

TEST_F(MixerTest, TakesOverWhatTheNullBackendWasPlaying) {
  ASSERT_TRUE(mixer);
  tc::NullAudio before(engine_->trace());
  before.play(source->id(), clip("loop_a"), true, 1);
  before.play(source->id(), clip("loop_b"), true, 1);
  // Taken after the null backend has traced its two plays, so any growth past this point would
  // come from adopt.
  size_t traced = sounds.size();
  mixer->adopt(before, engine_->assets());
  EXPECT_TRUE(mixer->isPlaying(source->id()));
  EXPECT_EQ(playingChannels(), 1) << "only the clip still playing";
  EXPECT_EQ(sounds.size(), traced) << "no new trace lines";
}

}  // namespace
