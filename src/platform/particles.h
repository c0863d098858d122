#pragma once
// Particle effects: bursts and streams of small sprites (stars, confetti,
// smoke, steam, fire) simulated in world space with scaled time. A preset fills
// in the look; any field set in data overrides it.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tc {

struct Sprite;
template <class T>
class ClassBuilder;

struct Particle {
  Vec2 pos, vel;  // world units, world units per second
  float age = 0, life = 1;
  float size = 0.3f;  // world units
  float rot = 0, spin = 0;
  Color color;
  int sprite = 0;
};

class ParticleEffect : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::ParticleEffect;
  ParticleEffect() : Component(kKind) {}
  std::string preset;  // "stars", "confetti", "smoke", "steam", "fire" or "" (fields only)
  float duration = 1;  // emission time of one play
  bool loop = false;
  bool playOnAwake = false;
  float rate = 0;  // particles per second while emitting
  int burst = 20;  // particles at the start of each play
  float lifetime = 1;
  float speed = 4;       // world units per second
  float spread = 360;    // degrees around direction
  float direction = 90;  // degrees, 90 = up
  float gravity = -6;    // world units per second squared (y)
  float startSize = 0.35f;
  float endSize = 0.1f;
  float spin = 180;     // degrees per second (random sign)
  float radius = 0.1f;  // emission disc, world units
  Color startColor;
  std::vector<Color> colors;  // when set, each particle takes one at random
  std::vector<const Sprite*> sprites;
  std::string sortingLayerName = "UI";
  int sortingOrder = 50;

  // A particle starts at startSize times a random share in this range.
  static constexpr float kMinSizeShare = 0.7f, kMaxSizeShare = 1.3f;
  // The largest a particle of this effect gets over its life, in world units.
  float largestSize() const { return std::max(startSize, endSize) * kMaxSizeShare; }

  void play();
  void stop();  // stops emitting; live particles finish
  void clear();
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void awake() override;
  void onEnable() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void simulate(float dt);
  static void bind(ClassBuilder<ParticleEffect>& c);

 private:
  void emit(int n);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  float elapsed_ = 0;
  float carry_ = 0;
  bool presetApplied_ = false;
  std::mt19937 rng_{7};
};

}  // namespace tc
