// Animation clips and the animator: keyed properties, events by name, rebind.
#include "platform/animation.h"

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/sprite_renderer.h"
#include "test_engine.h"

namespace {

using namespace tc;
using tctest::EngineTest;
using tctest::json;

// Records what animation events do to a component. Clips call its bound methods by name, and each
// call stores a label together with the clip time at that moment.
class AnimProbe : public Behaviour {
 public:
  // Grows in step with at, so heard[i] and at[i] describe the same call.
  std::vector<std::string> heard;
  std::vector<float> at;  // clip time of each call
  void ping() { note("ping"); }
  void pingWith(int v) { note("pingWith:" + std::to_string(v)); }
  static void bind(ClassBuilder<AnimProbe>& c) {
    c.method("ping", &AnimProbe::ping).method("pingWith", &AnimProbe::pingWith);
  }

 private:
  // The Animator is looked up on the probe's own object and used without a null check, so the
  // probe has to sit beside one.
  void note(const std::string& s) {
    heard.push_back(s);
    at.push_back(object().get<Animator>()->clipTime());
  }
};

class AnimationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Comes before any load, because bowl() names TAnimProbe as a component in its scene JSON.
    tctest::registerOnce<AnimProbe>("TAnimProbe");
  }
  // A bowl with a lid; the bowl's sprite and the lid are animated.
  SceneObject* bowl(const std::string& animatorFields = R"("clips": ["lid_open", "wobble_loop", "silent_call"])") {
    // animatorFields is spliced in as raw text, so it must be comma-separated JSON members without
    // outer braces. The lid starts at (5, 5), away from the clip's first key (0, 0), which lets a
    // test tell an animated position from the authored one.
    auto roots = load(json::parse(R"({ "objects": [
      { "name": "Bowl", "SpriteRenderer": { "sprite": "dot" }, "Animator": { )" +
                                  animatorFields + R"( },
        "TAnimProbe": {}, "children": [ { "name": "lid", "pos": [5, 5] } ] } ] })"));
    return roots[0];
  }
  const Sprite* sprite(const std::string& name) { return eng().assets().sprite(name); }
};

TEST_F(AnimationTest, KeysPositionActiveAndSprite) {
  SceneObject* b = bowl();
  SceneObject* lid = b->findChild("lid");
  auto* anim = b->get<Animator>();
  anim->play("lid_open");
  // No tick has run since play(), so play() itself must have sampled the clip at time 0.
  EXPECT_EQ(lid->localPosition(), (Vec3{0, 0, 0})) << "the first key applies at once";
  EXPECT_EQ(b->get<SpriteRenderer>()->sprite, sprite("bowl_a"));
  // 15 frames of 1/60 s are 0.25 s, a quarter of the way from (0, 0) to the final (2, 4), hence
  // (0.5, 1).
  tick(15);
  EXPECT_NEAR(lid->localPosition().x, 0.5f, 1e-3);  // linear between keys
  EXPECT_NEAR(lid->localPosition().y, 1.0f, 1e-3);
  EXPECT_EQ(b->get<SpriteRenderer>()->sprite, sprite("bowl_a"));
  tick(20);
  EXPECT_EQ(b->get<SpriteRenderer>()->sprite, sprite("bowl_b")) << "sprites step, they do not blend";
  EXPECT_TRUE(lid->activeSelf());
  tick(12);
  EXPECT_FALSE(lid->activeSelf());
  // 77 frames in all, about 1.28 s, run past the end: the time stops exactly at the length of 1
  // and the last key's values stay.
  tick(30);
  EXPECT_EQ(lid->localPosition(), (Vec3{2, 4, 0}));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_EQ(anim->clipTime(), 1.0f);
}

TEST_F(AnimationTest, EventsCallMethodsByNameOnceAtTheirTime) {
  SceneObject* b = bowl();
  auto* probe = b->get<AnimProbe>();
  b->get<Animator>()->play("lid_open");
  // 1.5 s goes well past the clip's end, so an event fired again after finishing would show up as
  // an extra entry.
  tick(90);
  ASSERT_EQ(probe->heard, (std::vector<std::string>{"pingWith:7", "ping"}));
  // An event fires in the frame whose step reaches its time, so the recorded time can be up to one
  // frame off; the extra 1% absorbs rounding.
  EXPECT_NEAR(probe->at[0], 0.25f, 1.01f / 60);
  EXPECT_NEAR(probe->at[1], 0.5f, 1.01f / 60);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AnimationTest, LoopingClipRepeatsItsEvents) {
  SceneObject* b = bowl();
  auto* anim = b->get<Animator>();
  anim->play("wobble_loop");
  tick(96);  // 1.6 s: events at 0.25, 0.75 and 1.25
  EXPECT_EQ(b->get<AnimProbe>()->heard.size(), 3u);
  EXPECT_TRUE(anim->isPlaying());
  // Three laps of 0.5 s take 1.5 of the 1.6 s, leaving 0.1 s into the fourth.
  EXPECT_NEAR(anim->clipTime(), 0.1f, 1e-3);
  EXPECT_NEAR(b->localEuler().z, 4, 1e-2);
}

TEST_F(AnimationTest, EventWithoutAReceiverIsAnError) {
  SceneObject* b = bowl();
  b->get<Animator>()->play("silent_call");
  tick(20);
  EXPECT_EQ(errorsContaining("nobodyListens"), 1);
  EXPECT_EQ(errorsContaining("no receiver"), 1);
}

TEST_F(AnimationTest, RebindPutsBackEveryAnimatedValue) {
  SceneObject* b = bowl();
  SceneObject* lid = b->findChild("lid");
  auto* anim = b->get<Animator>();
  anim->play("lid_open");
  tick(55);
  // Confirms that the clip really switched the lid off; otherwise the check after rebind() would
  // pass without anything being restored.
  ASSERT_FALSE(lid->activeSelf());
  anim->rebind();
  EXPECT_EQ(lid->localPosition(), (Vec3{5, 5, 0}));
  EXPECT_TRUE(lid->activeSelf());
  EXPECT_EQ(b->get<SpriteRenderer>()->sprite, sprite("dot"));
  EXPECT_FALSE(anim->isPlaying());
  tick(10);
  EXPECT_EQ(lid->localPosition(), (Vec3{5, 5, 0})) << "stopped";
}

TEST_F(AnimationTest, DefaultClipPlaysWhenEnabled) {
  SceneObject* b = bowl(R"("clips": ["lid_open"], "defaultClip": "lid_open")");
  EXPECT_EQ(b->findChild("lid")->localPosition(), (Vec3{0, 0, 0}));
  // About 1.17 s, past the clip's end, so a clip time of 0 below can only come from a restart.
  tick(70);
  b->setActive(false);
  b->setActive(true);  // played again from its start
  EXPECT_EQ(b->get<Animator>()->clipTime(), 0);
  EXPECT_EQ(b->findChild("lid")->localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(AnimationTest, UnknownClipNameIsAnError) {
  SceneObject* b = bowl();
  b->get<Animator>()->play("lid_close");
  EXPECT_EQ(errorsContaining("no clip \"lid_close\""), 1);
  EXPECT_EQ(b->get<Animator>()->current(), nullptr);
}

TEST_F(AnimationTest, SpeedAndTimeScaleDriveTheClock) {
  SceneObject* b = bowl(R"("clips": ["lid_open"], "speed": 2)");
  auto* anim = b->get<Animator>();
  anim->play("lid_open");
  // 0.5 s of frames at speed 2 advance the clip by 1 s.
  tick(30);
  EXPECT_NEAR(anim->clipTime(), 1.0f, 1e-3);
  anim->play("lid_open");
  eng().setTimeScale(0);
  tick(30);
  EXPECT_EQ(anim->clipTime(), 0);
}

TEST_F(AnimationTest, PlayByScriptNameThroughTheRegistry) {
  SceneObject* b = bowl();
  EXPECT_TRUE(eng().call(*b->get<Animator>(), "Play", std::string("lid_open")));
  EXPECT_EQ(b->get<Animator>()->current()->name, "lid_open");
}

// One malformed clip. name becomes part of the test's name, so it must be unique and alphanumeric;
// mentions is text the error has to contain.
struct BadClip {
  const char* name;
  const char* clip;
  const char* mentions;
};
void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }

class ClipError : public AnimationTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(ClipError, NamesTheFileAndThePlace) {
  try {
    parseClip(json::parse(GetParam().clip), "test_clip", "anim/test_clip.json");
    FAIL() << "parsed";
  } catch (const DataError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("anim/test_clip.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find(GetParam().mentions), std::string::npos) << msg;
  }
}

// Each clip is well-formed JSON, so it is parseClip that has to reject it. Places count from 0: in
// KeyNotAPair the second key is the bad one, hence keys[1]. 1e300 fits a double but exceeds the
// largest float.
INSTANTIATE_TEST_SUITE_P(
    Animation, ClipError,
    ::testing::Values(
        BadClip{"NoLength", R"({ "tracks": [] })", "length"},
        BadClip{"UnknownKey", R"({ "length": 1, "speed": 2 })", "\"speed\""},
        BadClip{"UnknownProperty", R"({ "length": 1, "tracks": [ { "prop": "size", "keys": [[0, 1]] } ] })",
                "tracks[0].prop"},
        BadClip{"NoKeys", R"({ "length": 1, "tracks": [ { "prop": "rot", "keys": [] } ] })", "tracks[0].keys"},
        BadClip{"KeyNotAPair", R"({ "length": 1, "tracks": [ { "prop": "rot" , "keys": [[0, 1], [1]] } ] })",
                "tracks[0].keys[1]"},
        BadClip{"ActiveNotABool", R"({ "length": 1, "tracks": [ { "prop": "active", "keys": [[0, 1]] } ] })",
                "tracks[0].keys[0]"},
        BadClip{"UnknownSprite", R"({ "length": 1, "tracks": [ { "prop": "sprite", "keys": [[0, "no/such"]] } ] })",
                "no/such"},
        BadClip{"EventWithoutCall", R"({ "length": 1, "events": [ { "t": 0.5 } ] })", "events[0]"},
        BadClip{"LoopTooShortForAFrame", R"({ "length": 1e-10, "loop": true })", "length: a looping clip lasts"},
        BadClip{"LoopOfNoLength", R"({ "length": 0, "loop": true })", "length: a looping clip lasts"},
        BadClip{"NegativeLength", R"({ "length": -1 })", "length: expected seconds"},
        BadClip{"LengthNoFloatHolds", R"({ "length": 1e300 })", "length: expected seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// A loop too short for a float to go round (made in code, as no file may
// hold one), and a step far longer than the loop: one advance always ends,
// within the loop, having fired the laps' events.
TEST_F(AnimationTest, AnAdvanceAlwaysEndsHoweverShortTheLoop) {
  SceneObject* b = bowl();
  auto* anim = b->get<Animator>();
  AnimationClip tiny;
  tiny.name = "tiny";
  tiny.length = 1e-10f;
  tiny.loop = true;
  tiny.events.push_back({0.0f, "ping", nullptr});
  // The animator is given the address of a local, so tiny must outlive its use there.
  anim->clips.push_back(&tiny);
  // Subtracting the length lap by lap would never finish: 0.1f - 1e-10f rounds back to 0.1f. The
  // last step is 1e40 laps, a count too large for a float.
  for (float dt : {1.0f / 60, 0.1f, 1e30f}) {
    SCOPED_TRACE(dt);
    anim->play("tiny");
    anim->advance(dt);
    EXPECT_GE(anim->clipTime(), 0.0f);
    EXPECT_LT(anim->clipTime(), tiny.length);
  }
  // One ping per play would give exactly 3, so more means that a single advance fired several
  // laps' events.
  EXPECT_GT(b->get<AnimProbe>()->heard.size(), 3u);
  anim->stop();
}

TEST_F(AnimationTest, SceneNamingAMissingClipFailsAtTheField) {
  try {
    load(json::parse(R"({ "objects": [ { "name": "Bowl", "Animator": { "clips": ["lid_open", "nope"] } } ] })"),
         "bowl.json");
    FAIL() << "loaded";
  } catch (const DataError& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("bowl.json: Bowl: Animator.clips"), std::string::npos) << msg;
    EXPECT_NE(msg.find("nope"), std::string::npos) << msg;
  }
  // The failed load leaves nothing behind, not even the Bowl whose field was at fault.
  EXPECT_EQ(eng().objectCount(), 0u);
}

}  // namespace
