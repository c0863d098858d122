/*
 * Turns clip JSON into sorted tracks and events and plays them on scene objects. parseClip checks
 * the data strictly, so playback can count on at least one key per track and on times in order.
 * Animator::play saves the starting values, finds the tracks' objects and shows time 0; from then
 * on update moves the time through advance, which writes sampled values with apply and calls the
 * events it passed with fireEvents. These share current_, time_ and targets_, and an event may
 * start another clip in the middle of a step, so current_ is compared again after events.
 */
#include "platform/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"

namespace tc {

namespace {

struct PropInfo {
  const char* name;
  AnimProp prop;
  int width;  // numbers per key; 0: bool; -1: sprite
};
// The width picks the branch of parseClip that reads a key's value, so a new property needs a row
// here as well as a case in readProp and in writeProp.
const PropInfo kProps[] = {
    {"pos", AnimProp::Pos, 3},        {"pos.x", AnimProp::PosX, 1},    {"pos.y", AnimProp::PosY, 1},
    {"rot", AnimProp::Rot, 1},        {"scale", AnimProp::Scale, 3},   {"scale.x", AnimProp::ScaleX, 1},
    {"scale.y", AnimProp::ScaleY, 1}, {"active", AnimProp::Active, 0}, {"sprite", AnimProp::Sprite, -1},
    {"color", AnimProp::Color, 4},    {"alpha", AnimProp::Alpha, 1},   {"fill", AnimProp::Fill, 1},
};

const PropInfo* propNamed(const std::string& n) {
  for (auto& p : kProps)
    if (n == p.name) return &p;
  return nullptr;
}

}  // namespace

bool parseColor(const nlohmann::ordered_json& j, Color& out);  // registry.cpp

// Builds a clip or throws DataError at the first problem, naming the file and the place, such as
// "tracks[1].keys[0]". The fail helper never returns; its return type only lets each check be
// written as one return statement.
AnimationClip parseClip(const nlohmann::ordered_json& d, const std::string& name, const std::string& file) {
  auto fail = [&](const std::string& where, const std::string& msg) -> AnimationClip {
    throw DataError(file + ": " + where + ": " + msg);
  };
  AnimationClip c;
  c.name = name;
  if (!d.is_object()) return fail("clip", "expected an object");
  for (auto& [k, v] : d.items())
    if (k != "length" && k != "loop" && k != "tracks" && k != "events" && k != "comment")
      return fail("clip", "unknown key \"" + k + "\"");
  if (!d.contains("length") || !d["length"].is_number()) return fail("length", "expected the clip length in seconds");
  if (d.contains("loop")) {
    if (!d["loop"].is_boolean()) return fail("loop", "expected true or false");
    c.loop = d["loop"].get<bool>();
  }
  double length = d["length"].get<double>();
  // Written as a negated comparison so that a NaN would be refused too.
  if (!(length >= 0) || length > 1e6) return fail("length", "expected seconds from 0 to 1000000, found " + d["length"].dump());
  if (c.loop && length < AnimationClip::kMinLoopLength)
    return fail("length", "a looping clip lasts at least 0.001 s (a frame could not advance it), found " +
                              d["length"].dump());
  c.length = static_cast<float>(length);
  if (d.contains("tracks")) {
    if (!d["tracks"].is_array()) return fail("tracks", "expected an array");
    int ti = 0;
    for (auto& tj : d["tracks"]) {
      std::string where = "tracks[" + std::to_string(ti++) + "]";
      if (!tj.is_object()) return fail(where, "expected an object");
      AnimTrack t;
      if (tj.contains("path")) {
        if (!tj["path"].is_string()) return fail(where + ".path", "expected a string");
        t.path = tj["path"].get<std::string>();
      }
      if (!tj.contains("prop") || !tj["prop"].is_string()) return fail(where + ".prop", "expected a property name");
      const PropInfo* pi = propNamed(tj["prop"].get<std::string>());
      if (!pi) return fail(where + ".prop", "unknown property \"" + tj["prop"].get<std::string>() + "\"");
      t.prop = pi->prop;
      if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
        return fail(where + ".keys", "expected [[time, value], ...]");
      int ki = 0;
      for (auto& kj : tj["keys"]) {
        std::string kw = where + ".keys[" + std::to_string(ki++) + "]";
        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) return fail(kw, "expected [time, value]");
        AnimKey key;
        key.t = kj[0].get<float>();
        const auto& v = kj[1];
        if (pi->width == 0) {
          if (!v.is_boolean()) return fail(kw, "expected true or false");
          key.v[0] = v.get<bool>() ? 1.0f : 0.0f;
        } else if (pi->width == -1) {
          if (!v.is_string()) return fail(kw, "expected a sprite name");
          try {
            // The sprite is looked up while parsing, so a wrong name fails when the clip loads and
            // not in the middle of playing. The error is caught and thrown again to add which key
            // asked for it.
            key.sprite = engine().assets().sprite(v.get<std::string>());
          } catch (const DataError& e) {
            return fail(kw, e.what());
          }
        } else if (pi->prop == AnimProp::Color) {
          Color col;
          if (!parseColor(v, col)) return fail(kw, "expected a colour");
          key.v[0] = col.r, key.v[1] = col.g, key.v[2] = col.b, key.v[3] = col.a;
        } else if (pi->width == 1) {
          if (!v.is_number()) return fail(kw, "expected a number");
          key.v[0] = v.get<float>();
        } else {
          // One number scales x and y alike and leaves z at 1: 1.5 becomes (1.5, 1.5, 1).
          if (v.is_number() && pi->prop == AnimProp::Scale) {
            key.v[0] = key.v[1] = v.get<float>();
            key.v[2] = 1;
          } else {
            if (!v.is_array() || v.size() < 2 || v.size() > 3) return fail(kw, "expected [x, y] or [x, y, z]");
            for (size_t i = 0; i < v.size(); ++i) {
              if (!v[i].is_number()) return fail(kw, "expected numbers");
              key.v[i] = v[i].get<float>();
            }
            // A missing z becomes the neutral value: 1 for a scale, 0 for a position.
            if (v.size() == 2) key.v[2] = pi->prop == AnimProp::Scale ? 1.0f : 0.0f;
          }
        }
        t.keys.push_back(key);
      }
      // The sort is stable, so two keys at one time keep their file order and make a jump. With
      // [0, 0], [1, 5], [1, 9], [2, 9] the value is 5 at time 1 and 9 right after it.
      std::stable_sort(t.keys.begin(), t.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
      c.tracks.push_back(std::move(t));
    }
  }
  if (d.contains("events")) {
    if (!d["events"].is_array()) return fail("events", "expected an array");
    int ei = 0;
    for (auto& ej : d["events"]) {
      std::string where = "events[" + std::to_string(ei++) + "]";
      if (!ej.is_object() || !ej.contains("t") || !ej["t"].is_number() || !ej.contains("call") ||
          !ej["call"].is_string())
        return fail(where, "expected { \"t\": seconds, \"call\": \"method\" }");
      AnimEvent e;
      e.t = ej["t"].get<float>();
      e.method = ej["call"].get<std::string>();
      if (ej.contains("arg")) e.arg = ej["arg"];
      c.events.push_back(e);
    }
    // Events at the same time keep their file order, which is the order fireEvents calls them in.
    std::stable_sort(c.events.begin(), c.events.end(),
                     [](const AnimEvent& a, const AnimEvent& b) { return a.t < b.t; });
  }
  return c;
}

// Walks down from the animator's own object one path part at a time: "a/b" finds child "a", then
// "b" under it. Gives null as soon as a part is not found.
SceneObject* Animator::target(const std::string& path) {
  SceneObject* o = &object();
  if (path.empty()) return o;
  size_t start = 0;
  while (o && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    o = o->findChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return o;
}

namespace {
// Reads a property into the same slots of v that writeProp takes it from; rebind relies on the two
// agreeing. Where an object has both an image and a sprite renderer, the image's colour and sprite
// are the ones read.
AnimKey readProp(SceneObject& o, AnimProp p) {
  AnimKey k;
  Vec3 pos = o.localPosition(), sc = o.localScale();
  auto* img = o.get<Image>();
  auto* spr = o.get<SpriteRenderer>();
  Color col = img ? img->color : spr ? spr->color : Color{};
  switch (p) {
    case AnimProp::Pos:
      k.v[0] = pos.x, k.v[1] = pos.y, k.v[2] = pos.z;
      break;
    case AnimProp::PosX:
      k.v[0] = pos.x;
      break;
    case AnimProp::PosY:
      k.v[0] = pos.y;
      break;
    case AnimProp::Rot:
      k.v[0] = o.localEuler().z;
      break;
    case AnimProp::Scale:
      k.v[0] = sc.x, k.v[1] = sc.y, k.v[2] = sc.z;
      break;
    case AnimProp::ScaleX:
      k.v[0] = sc.x;
      break;
    case AnimProp::ScaleY:
      k.v[0] = sc.y;
      break;
    case AnimProp::Active:
      k.v[0] = o.activeSelf() ? 1.0f : 0.0f;
      break;
    case AnimProp::Sprite:
      k.sprite = img ? img->sprite : spr ? spr->sprite : nullptr;
      break;
    case AnimProp::Color:
      k.v[0] = col.r, k.v[1] = col.g, k.v[2] = col.b, k.v[3] = col.a;
      break;
    case AnimProp::Alpha:
      k.v[0] = col.a;
      break;
    case AnimProp::Fill:
      k.v[0] = img ? img->fillAmount() : 0;
      break;
  }
  return k;
}

// Writes one property and puts the axes it does not key back as they are now, so that separate
// pos.x and pos.y tracks on one object do not undo each other. Colour and sprite go to both the
// image and the sprite renderer if the object has both.
void writeProp(SceneObject& o, AnimProp p, const AnimKey& k) {
  Vec3 pos = o.localPosition(), sc = o.localScale();
  auto* img = o.get<Image>();
  auto* spr = o.get<SpriteRenderer>();
  auto setColor = [&](Color c) {
    if (img) img->color = c;
    if (spr) spr->color = c;
  };
  Color col = img ? img->color : spr ? spr->color : Color{};
  switch (p) {
    case AnimProp::Pos:
      o.setLocalPosition({k.v[0], k.v[1], k.v[2]});
      break;
    case AnimProp::PosX:
      o.setLocalPosition({k.v[0], pos.y, pos.z});
      break;
    case AnimProp::PosY:
      o.setLocalPosition({pos.x, k.v[0], pos.z});
      break;
    case AnimProp::Rot:
      o.setLocalEuler({o.localEuler().x, o.localEuler().y, k.v[0]});
      break;
    case AnimProp::Scale:
      o.setLocalScale({k.v[0], k.v[1], k.v[2]});
      break;
    case AnimProp::ScaleX:
      o.setLocalScale({k.v[0], sc.y, sc.z});
      break;
    case AnimProp::ScaleY:
      o.setLocalScale({sc.x, k.v[0], sc.z});
      break;
    case AnimProp::Active:
      // Active is stored as 0 or 1, so the half-way mark tells them apart.
      o.setActive(k.v[0] > 0.5f);
      break;
    case AnimProp::Sprite:
      if (img) img->sprite = k.sprite;
      if (spr) spr->sprite = k.sprite;
      break;
    case AnimProp::Color:
      setColor({k.v[0], k.v[1], k.v[2], k.v[3]});
      break;
    case AnimProp::Alpha:
      col.a = k.v[0], setColor(col);
      break;
    case AnimProp::Fill:
      if (img) img->setFillAmount(k.v[0]);
      break;
  }
}

// Gives the track's value at a time. The track must have a key, which parseClip ensures. Before
// the first key and after the last one the end value holds. In between, with keys [0, 0] and [0.4,
// -35], time 0.1 is a quarter of the way and gives -8.75.
AnimKey sample(const AnimTrack& t, float time) {
  const auto& ks = t.keys;
  if (time <= ks.front().t) return ks.front();
  if (time >= ks.back().t) return ks.back();
  size_t i = 1;
  while (i < ks.size() && ks[i].t < time) ++i;
  const AnimKey& a = ks[i - 1];
  const AnimKey& b = ks[i];
  bool step = t.prop == AnimProp::Active || t.prop == AnimProp::Sprite;
  // An on/off state or a sprite cannot be blended, so the earlier key holds until the time of the
  // next one is reached.
  if (step) return time >= b.t ? b : a;
  float u = b.t > a.t ? (time - a.t) / (b.t - a.t) : 1.0f;
  AnimKey r;
  r.t = time;
  for (int c = 0; c < 4; ++c) r.v[c] = lerp(a.v[c], b.v[c], u);
  return r;
}
}  // namespace

// Saves the present value of each property the clip is about to change, for rebind. A pair of
// object and property already saved is left alone: by then it may hold an animated value, which
// must not replace the first one.
void Animator::capture(const AnimationClip& clip) {
  for (auto& t : clip.tracks) {
    SceneObject* o = target(t.path);
    if (!o) continue;
    bool have = false;
    for (auto& s : bindPose_)
      if (s.object.get() == o && s.prop == t.prop) have = true;
    if (!have) bindPose_.push_back({o, t.prop, readProp(*o, t.prop)});
  }
}

// Starts a clip in a fixed order: values are saved before apply overwrites them, and targets_ is
// filled one per track because apply pairs the two by index. Events come last, since one of them
// may call play again.
void Animator::play(const std::string& clipName) {
  for (const AnimationClip* c : clips) {
    if (c && c->name == clipName) {
      capture(*c);
      current_ = c;
      targets_.clear();
      for (auto& track : c->tracks) targets_.push_back(target(track.path));
      time_ = 0;
      apply(0);
      // Starting from -1 takes in events at time 0, which a range open at 0 would leave out.
      fireEvents(-1, 0);
      return;
    }
  }
  // Clips may also be named by their last path part ("pour_sugar" for "cake/pour_sugar").
  for (const AnimationClip* c : clips) {
    if (!c) continue;
    size_t slash = c->name.rfind('/');
    if (slash != std::string::npos && c->name.substr(slash + 1) == clipName) {
      // Called again with the full name, which the first loop matches, so this goes only one level
      // deep. If several clips end in the same part, the first in the list wins.
      play(c->name);
      return;
    }
  }
  engine().log().error("Animator on \"" + object().path() + "\" has no clip \"" + clipName + "\"");
}

// Leaves the animated properties and time_ as they are; rebind is what restores the values.
void Animator::stop() { current_ = nullptr; }

// The saved values are kept, so this can be called again after more playing. Entries whose object
// reference is now empty are skipped.
void Animator::rebind() {
  for (auto& s : bindPose_)
    if (SceneObject* o = s.object.get()) writeProp(*o, s.prop, s.value);
  current_ = nullptr;
  time_ = 0;
}

void Animator::onEnable() {
  if (!defaultClip.empty()) play(defaultClip);
}

void Animator::update() { advance(engine().time().deltaTime * speed); }

// Moves the clip on by dt. A zero, negative or non-finite step does nothing, so a negative speed
// holds the clip still and does not play it backwards. Events fire for times after the old time
// and up to the new one, so an event on the border of two steps fires once.
void Animator::advance(float dt) {
  if (!current_ || !(dt > 0) || !std::isfinite(dt)) return;
  const AnimationClip* clip = current_;
  float from = time_;
  float to = time_ + dt;
  if (clip->loop && clip->length > 0) {
    // Each lap fires its events, up to a few laps a frame; a step longer
    // than that (a huge speed) lands where it would without firing them all.
    for (int laps = 0; to >= clip->length; ++laps) {
      // Finishes the lap before wrapping. With length 1, time 0.75 and dt 0.5, this fires events
      // after 0.75 up to 1; the rest of the step then fires those from 0 up to 0.25.
      fireEvents(from, clip->length);
      // An event started another clip or stopped this one. Going on would write this clip's time
      // over the new state.
      if (current_ != clip) return;
      from = -1;
      float next = to - clip->length;
      // With a very large time, taking off one length may not change the float at all, and the
      // loop would never end; the second test catches that.
      if (laps >= kMaxLapsPerStep || !(next < to)) {
        to = std::fmod(to, clip->length);
        break;
      }
      to = next;
    }
    time_ = to;
    apply(time_);
    fireEvents(from, to);
    return;
  }
  // A clip that does not loop stops at its length but remains current_. Later steps write its end
  // pose again and fire nothing, as the range from the length to the length is empty. Events
  // placed after the length never fire.
  time_ = std::min(to, clip->length);
  apply(time_);
  fireEvents(from, time_);
}

void Animator::apply(float t) {
  if (!current_) return;
  const auto& tracks = current_->tracks;
  for (size_t i = 0; i < tracks.size() && i < targets_.size(); ++i) {
    SceneObject* o = targets_[i].get();
    if (!o) {
      // The object was not there before or is gone, so its path is tried again on each step; an
      // object created later is picked up without restarting the clip.
      o = target(tracks[i].path);
      targets_[i] = o;
    }
    if (o) writeProp(*o, tracks[i].prop, sample(tracks[i], t));
  }
}

// Calls the events after from and up to to, each on every component of the animator's object that
// has the method. An event no component knows is logged as an error.
void Animator::fireEvents(float from, float to) {
  const AnimationClip* clip = current_;
  for (auto& e : clip->events) {
    if (!(e.t > from && e.t <= to)) continue;
    bool any = false;
    // The components are listed before any call, because a called method may add or remove some
    // and upset a loop over the object's own list.
    std::vector<Component*> comps;
    for (auto& c : object().components()) comps.push_back(c.get());
    for (Component* c : comps) {
      const MethodInfo* m = c->typeInfo().findMethod(e.method);
      if (!m) continue;
      any = true;
      try {
        engine().call(*c, e.method, parseArg(m->arg, e.arg, clip->name + " event " + e.method));
      } catch (const DataError& err) {
        // A bad argument is logged and the other components and events still get their turn.
        engine().log().error(err.what());
      }
    }
    if (!any)
      engine().log().error("animation event \"" + e.method + "\" of clip \"" + clip->name + "\" on \"" +
                           object().path() + "\" has no receiver");
    if (current_ != clip) return;  // an event started another clip
  }
}

void Animator::bind(ClassBuilder<Animator>& c) {
  c.field("clips", &Animator::clips).field("defaultClip", &Animator::defaultClip).field("speed", &Animator::speed);
  c.method("Play", &Animator::play).method("Rebind", &Animator::rebind);
}

}  // namespace tc
