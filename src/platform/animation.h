#pragma once
// Animation clips (data) and the animator that plays them. A clip keys
// properties of the animated object and of its descendants (by path) and has
// events that call a method by name on the behaviours of the animator's object.
//
//   { "length": 1.2, "loop": false,
//     "tracks": [ { "path": "lid", "prop": "rot", "keys": [[0, 0], [0.4, -35]] },
//                 { "path": "lid", "prop": "active", "keys": [[0, true], [1.0, false]] },
//                 { "prop": "sprite", "keys": [[0, "cake/bowl_a"], [0.6, "cake/bowl_b"]] } ],
//     "events": [ { "t": 0.6, "call": "addSugar" } ] }
//
// Properties: pos, pos.x, pos.y, rot, scale, scale.x, scale.y (numbers and
// vectors interpolate linearly), active and sprite (step), color and alpha (of
// the image or sprite renderer), fill (of the image).
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/component.h"
#include "platform/entity.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace tc {

struct Sprite;

enum class AnimProp { Pos, PosX, PosY, Rot, Scale, ScaleX, ScaleY, Active, Sprite, Color, Alpha, Fill };

struct AnimKey {
  float t = 0;
  float v[4] = {0, 0, 0, 0};
  const Sprite* sprite = nullptr;
};

struct AnimTrack {
  std::string path;  // "" is the animated object itself; "a/b" a descendant
  AnimProp prop;
  std::vector<AnimKey> keys;  // sorted by time
};

struct AnimEvent {
  float t = 0;
  std::string method;
  nlohmann::ordered_json arg;  // null: no argument
};

struct AnimationClip {
  // A looping clip lasts at least this long: a shorter one would go round
  // many times in one frame, and one too short for a float would never end a lap.
  static constexpr float kMinLoopLength = 0.001f;
  std::string name;
  float length = 0;  // seconds, 0 or more
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;
};

AnimationClip parseClip(const nlohmann::ordered_json& data, const std::string& name, const std::string& file);

class Animator : public Component {
 public:
  std::vector<const AnimationClip*> clips;
  std::string defaultClip;  // played from the start each time the animator is enabled; "" for none
  float speed = 1;

  // Plays the clip with this name from its start; an unknown name is an error-log line.
  void play(const std::string& clipName);
  void stop();
  // Puts every property the clips animate back to its value before any playing.
  void rebind();
  const AnimationClip* current() const { return current_; }
  float clipTime() const { return time_; }
  bool isPlaying() const { return current_ && (current_->loop || time_ < current_->length); }

  void onEnable() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  static void bind(ClassBuilder<Animator>& c);

  // Advances by dt seconds (the engine calls this with the scaled frame time).
  void advance(float dt);

 private:
  static constexpr int kMaxLapsPerStep = 1000;
  void apply(float t);
  void fireEvents(float from, float to);
  SceneObject* target(const std::string& path);
  void capture(const AnimationClip& clip);

  const AnimationClip* current_ = nullptr;
  // The objects the current clip's tracks animate, found by path when it
  // starts rather than every frame (one per track; empty where none was found,
  // which is looked for again).
  std::vector<Ref<SceneObject>> targets_;
  float time_ = 0;
  struct Saved {
    Ref<SceneObject> object;
    AnimProp prop;
    AnimKey value;
  };
  std::vector<Saved> bindPose_;
};

}  // namespace tc
