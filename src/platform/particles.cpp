/*
 * Emits, ages and removes the particles of one effect. Playing starts a burst, and each update
 * then adds a stream at the set rate until the duration ends or, when looping, begins again with
 * another burst. Emission and motion are separate: particles already alive keep moving after
 * emission stops. The fields are read when a particle is born or a step is run, so a preset or the
 * data must set them before play.
 */
#include "platform/particles.h"

#include "platform/engine.h"

namespace tc {

void ParticleEffect::awake() {
  // The seed comes from the engine so headless runs repeat exactly.
  rng_.seed(engine().random()());
}

void ParticleEffect::onEnable() {
  if (playOnAwake) play();
}

// Restarts the emission clock, but leaves particles from an earlier play alive; clear() removes
// those.
void ParticleEffect::play() {
  emitting_ = true;
  elapsed_ = 0;
  carry_ = 0;
  emit(burst);
}

void ParticleEffect::stop() { emitting_ = false; }
void ParticleEffect::clear() { particles_.clear(); }

void ParticleEffect::emit(int n) {
  std::uniform_real_distribution<float> u(0, 1);
  // Particles start at the object's world position of this moment and don't follow it afterwards.
  Vec2 origin = object().position().xy();
  for (int i = 0; i < n; ++i) {
    Particle p;
    // Half the spread lies on each side: direction 90 with spread 70 gives angles from 55 to 125
    // degrees.
    float ang = degToRad(direction + (u(rng_) - 0.5f) * spread);
    float sp = speed * (0.5f + u(rng_) * 0.5f);
    // The square root spreads the points evenly over the disc's area; a plain random radius would
    // crowd them at the centre.
    float r = radius * std::sqrt(u(rng_));
    float ra = u(rng_) * 2 * kPi;
    p.pos = origin + Vec2{std::cos(ra) * r, std::sin(ra) * r};
    p.vel = {std::cos(ang) * sp, std::sin(ang) * sp};
    p.life = lifetime * (0.7f + u(rng_) * 0.3f);
    // A startSize of 0.55 gives sizes from about 0.385 to 0.715. largestSize() relies on the same
    // upper share.
    p.size = startSize * (kMinSizeShare + u(rng_) * (kMaxSizeShare - kMinSizeShare));
    p.rot = u(rng_) * 360;
    // The number and order of random draws shape a seeded run, so adding or moving one changes
    // every later particle.
    p.spin = spin * (u(rng_) < 0.5f ? -1.0f : 1.0f) * (0.5f + u(rng_));
    // The modulo keeps the index in range should the product round up to the size.
    p.color = colors.empty() ? startColor : colors[static_cast<size_t>(u(rng_) * colors.size()) % colors.size()];
    p.sprite = sprites.empty() ? 0 : static_cast<int>(u(rng_) * sprites.size()) % static_cast<int>(sprites.size());
    particles_.push_back(p);
  }
}

void ParticleEffect::update() { simulate(engine().time().deltaTime); }

void ParticleEffect::simulate(float dt) {
  // With time stopped, nothing is emitted, moved or aged.
  if (dt <= 0) return;
  if (emitting_) {
    elapsed_ += dt;
    if (rate > 0) {
      // The fraction is carried over so slow rates still emit: at rate 6 and dt 0.25 the carry is
      // 1.5, one particle is born and 0.5 stays; the next step reaches 2 and emits two.
      carry_ += rate * dt;
      int n = static_cast<int>(carry_);
      carry_ -= n;
      emit(n);
    }
    if (elapsed_ >= duration) {
      if (loop) {
        // Starts from zero, so time past the duration is not carried into the next cycle.
        elapsed_ = 0;
        emit(burst);
      } else {
        emitting_ = false;
      }
    }
  }
  // Particles born above take part in this step too, so they have already moved and aged by dt
  // when first seen. Velocity changes before position, so gravity acts on the same step's
  // movement.
  for (auto& p : particles_) {
    p.age += dt;
    p.vel.y += gravity * dt;
    p.pos = p.pos + p.vel * dt;
    p.rot += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleEffect::bind(ClassBuilder<ParticleEffect>& c) {
  // A preset sets the look first; the fields after it in the data override it.
  c.custom("preset", [](ParticleEffect& p, const json& j, FieldContext& ctx) {
    if (!j.is_string()) ctx.fail("expected a preset name");
    std::string n = j.get<std::string>();
    p.preset = n;
    // Replaces the sprite list rather than adding to it.
    auto spr = [&](std::initializer_list<const char*> names) {
      p.sprites.clear();
      for (auto* s : names) p.sprites.push_back(ctx.sprite(s));
    };
    // A preset writes only the fields it names; the others keep their values, so stars leaves
    // direction at its default of 90.
    if (n == "stars") {
      p.burst = 14, p.rate = 0, p.duration = 0.6f, p.lifetime = 0.9f, p.speed = 5, p.gravity = -3;
      p.startSize = 0.55f, p.endSize = 0.15f, p.spread = 360;
      p.colors = {{1, 0.85f, 0.2f, 1}, {1, 0.55f, 0.75f, 1}, {0.45f, 0.8f, 1, 1}, {1, 1, 1, 1}};
      spr({"fx/star", "fx/star_yellow", "fx/star_pink", "fx/star_blue"});
    } else if (n == "confetti") {
      p.burst = 60, p.rate = 30, p.duration = 1.5f, p.lifetime = 2.5f, p.speed = 8, p.gravity = -5;
      p.startSize = 0.28f, p.endSize = 0.25f, p.spread = 70, p.direction = 90, p.spin = 360, p.radius = 3;
      p.colors = {{1, 0.4f, 0.5f, 1}, {1, 0.8f, 0.2f, 1}, {0.4f, 0.8f, 0.5f, 1}, {0.4f, 0.6f, 1, 1}};
      spr({"fx/confetti_1", "fx/confetti_2", "fx/confetti_3", "fx/confetti_4"});
    } else if (n == "smoke") {
      // A loop repeats the burst as well: 2 + 6 * 2 makes about 14 puffs per two-second cycle.
      // Positive gravity makes them speed up upwards.
      p.burst = 2, p.rate = 6, p.duration = 2, p.loop = true, p.lifetime = 2, p.speed = 0.8f, p.gravity = 0.4f;
      p.startSize = 0.6f, p.endSize = 1.4f, p.spread = 40, p.spin = 30, p.startColor = {1, 1, 1, 0.7f};
      spr({"fx/smoke"});
    } else if (n == "steam") {
      p.burst = 1, p.rate = 5, p.duration = 2, p.loop = true, p.lifetime = 1.6f, p.speed = 1.2f, p.gravity = 0.3f;
      p.startSize = 0.4f, p.endSize = 0.9f, p.spread = 30, p.spin = 20, p.startColor = {1, 1, 1, 0.8f};
      spr({"fx/steam"});
    } else if (n == "fire") {
      p.burst = 4, p.rate = 14, p.duration = 1, p.loop = true, p.lifetime = 0.6f, p.speed = 1.5f, p.gravity = 1;
      p.startSize = 0.45f, p.endSize = 0.1f, p.spread = 25, p.spin = 40, p.radius = 0.3f;
      spr({"fx/fire"});
    } else if (!n.empty()) {
      ctx.fail("unknown preset \"" + n + "\" (stars, confetti, smoke, steam, fire)");
    }
  });
  c.field("duration", &ParticleEffect::duration)
      .field("loop", &ParticleEffect::loop)
      .field("playOnAwake", &ParticleEffect::playOnAwake)
      .field("rate", &ParticleEffect::rate)
      .field("burst", &ParticleEffect::burst)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("speed", &ParticleEffect::speed)
      .field("spread", &ParticleEffect::spread)
      .field("direction", &ParticleEffect::direction)
      .field("gravity", &ParticleEffect::gravity)
      .field("startSize", &ParticleEffect::startSize)
      .field("endSize", &ParticleEffect::endSize)
      .field("spin", &ParticleEffect::spin)
      .field("radius", &ParticleEffect::radius)
      .field("startColor", &ParticleEffect::startColor)
      .field("colors", &ParticleEffect::colors)
      .field("sprites", &ParticleEffect::sprites)
      .field("sortingLayerName", &ParticleEffect::sortingLayerName)
      .field("sortingOrder", &ParticleEffect::sortingOrder);
  c.method("Play", &ParticleEffect::play).method("Stop", &ParticleEffect::stop);
}

}  // namespace tc
