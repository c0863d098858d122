/*
 * Plays a parsed test script against a running engine, one command at a time, by moving a
 * simulated finger and stepping frames of kStep seconds. A trace listener tallies events, log
 * lines, ad calls and cheers as they happen, and the predicates read those tallies together with
 * the live scene. Frames pass only through step(), which also raises a failure when a scene does
 * not load or the caller's check finds a fault. Helpers report trouble by throwing Failed; run()
 * catches it, keeps the message and returns 1. The finger's last place stays in pointer_, so a
 * press, a move and a release can be separate commands.
 */
#include "platform/headless/runner.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/ads/ad_network.h"
#include "platform/ads/consent.h"
#include "platform/ads/overlay.h"
#include "platform/ads/runtime.h"
#include "platform/camera.h"
#include "platform/draw_order.h"
#include "platform/engine.h"
#include "platform/gate_probe.h"
#include "platform/input.h"
#include "platform/photos.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace tc {

namespace {
// Stream formatting keeps six significant digits and drops trailing zeros, so 2.0 reads "2" in a
// message where std::to_string would give "2.000000".
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

bool compare(double v, const script::Predicate& p) {
  using Op = script::Predicate::Op;
  switch (p.op) {
    case Op::Less:
      return v < p.number;
    case Op::Greater:
      return v > p.number;
    case Op::Eq:
      break;
  }
  // Equality allows 0.001 and a sliver more for rounding: against 0.5, a value of 0.501 passes and
  // 0.502 fails. The two orderings above are strict and have no such margin.
  return std::abs(v - p.number) <= 0.001 + 1e-6;
}
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {
  // The listener captures this, so the destructor must take it off the trace. An ad line is
  // counted under its layer and op joined by a space, such as "network click", and holds() builds
  // the same key to look it up. A cheer without an index is counted under -1.
  listener_ = engine_.trace().listen([this](const nlohmann::json& line) {
    const std::string kind = line.value("kind", "");
    if (kind == "event") events_.insert(line.value("name", ""));
    if (kind == "log") logs_.insert(line.value("text", ""));
    if (kind == "ad") adCalls_[line.value("layer", "") + " " + line.value("op", "")] += 1;
    if (kind == "cheer") cheers_[line.value("index", -1)] += 1;
  });
}

ScriptRunner::~ScriptRunner() { engine_.trace().unlisten(listener_); }

// Starts the tallies from zero, so a later expect does not see what an earlier script caused. The
// finger's place and the count of hand actions stay as they are.
void ScriptRunner::forgetSeen() {
  events_.clear();
  logs_.clear();
  adCalls_.clear();
  cheers_.clear();
  failure_.clear();
}

// When the pointer hook is set it takes the press instead of the engine, and the test against the
// ads' overlay is not made here.
void ScriptRunner::pointerDown(Vec2 p) {
  if (pointer) return pointer(Pointer::Down, p);
  // As in the window: what the ads draw takes its presses first, and under a
  // full-screen ad the finger lands on the ad, not on the game.
  if (!adOverlayPress(toCanvas(p))) engine_.input().pointerDown(p);
}

// Canvas units start at the middle of the screen: at 800 by 600 pixels and a scale of 2, the pixel
// (600, 300) becomes (100, 0). fromCanvas is the exact inverse, so the two must change together.
Vec2 ScriptRunner::toCanvas(Vec2 screenPx) {
  float s = screen().canvasScale();
  return {(screenPx.x - screen().width * 0.5f) / s, (screenPx.y - screen().height * 0.5f) / s};
}

Vec2 ScriptRunner::fromCanvas(Vec2 canvas) {
  float s = screen().canvasScale();
  return {canvas.x * s + screen().width * 0.5f, canvas.y * s + screen().height * 0.5f};
}

void ScriptRunner::pointerMove(Vec2 p) {
  if (pointer) return pointer(Pointer::Move, p);
  engine_.input().pointerMove(p);
}

void ScriptRunner::pointerUp(Vec2 p) {
  if (pointer) return pointer(Pointer::Up, p);
  engine_.input().pointerUp(p);
}

// The frame hook replaces the plain tick when it is set. afterStep runs before the failure tests,
// so it still sees the frame that ends the run.
void ScriptRunner::step() {
  if (frame)
    frame();
  else
    engine_.tick(kStep);
  if (afterStep) afterStep();
  // A scene that does not load ends the run: nothing after it can mean anything.
  if (!engine_.sceneLoadError().empty())
    throw Failed{"scene \"" + engine_.sceneName() + "\" to load, found " + engine_.sceneLoadError()};
  // The false says that the run is still going on; run() asks once more with true after the last
  // script.
  if (check)
    if (std::string fault = check(false); !fault.empty()) throw Failed{"the game's checks to hold, found " + fault};
}

// Rounds to whole frames. A zero or negative time runs none, which the double tap relies on when
// its two taps are less than two frames apart.
void ScriptRunner::steps(double seconds) {
  long n = std::lround(seconds / kStep);
  for (long i = 0; i < n; ++i) step();
}

// Does not return. The file and line it puts in front are also how run() tells a finished message
// from a bare Failed that still needs them.
void ScriptRunner::fail(const script::Command& c, const std::string& expected, const std::string& found) {
  throw Failed{file_ + ":" + std::to_string(c.line) + ": expected " + expected + ", found " + found};
}

// Finds the object a target names, hidden ones included. With required false, a missing object
// gives null so that a predicate can report it, but an unknown type or field throws either way. A
// point has no object and gives null or throws.
SceneObject* ScriptRunner::resolve(const script::Target& t, bool required) {
  SceneObject* o = nullptr;
  if (t.base == script::Target::Base::Point) {
    if (required) throw Failed{"an object, found the point " + t.text};
    return nullptr;
  }
  if (t.base == script::Target::Base::Name) {
    o = engine_.find(t.name, true);
  } else {
    const TypeInfo* type = Registry::get().find(t.name);
    const FieldInfo* field = type ? type->findField(t.field) : nullptr;
    if (!type || !field) throw Failed{"a field " + t.name + "." + t.field + ", found none"};
    // The field is read from the first component of that type, and a negative index reads element
    // 0.
    Component* c = engine_.findComponent(*type, true);
    if (c) o = field->objectAt(*c, t.index < 0 ? 0 : t.index);
  }
  // Walks down from the base, by child position or by a descendant's name. A position out of range
  // gives null, which ends the walk and is then treated like a missing object.
  for (auto& s : t.steps) {
    if (!o) break;
    if (s.child)
      o = s.index >= 0 && s.index < o->childCount() ? o->children()[s.index] : nullptr;
    else
      o = o->findDescendant(s.name);
  }
  if (!o && required) throw Failed{"an object " + t.text + ", found none"};
  return o;
}

// Makes no reach test, unlike pressPoint: this serves the end of a drag or a move, which may lie
// off the screen or over something else.
Vec2 ScriptRunner::screenPoint(const script::Target& t) {
  if (t.base == script::Target::Base::Point) return fromCanvas(t.point);
  return screenPointOf(*resolve(t, true));
}

// A forced command skips the reach tests. A bare point has no object that could be covered, so for
// it only the screen's edges are tested.
Vec2 ScriptRunner::pressPoint(const script::Command& c, const script::Target& t) {
  if (t.base == script::Target::Base::Point) {
    Vec2 p = fromCanvas(t.point);
    if (!c.force) checkOnScreen(p, t.text, "it");
    return p;
  }
  SceneObject* o = resolve(t, true);
  Vec2 p = screenPointOf(*o);
  if (!c.force) checkReachable(*o, p, t.text);
  return p;
}

namespace {
// A hit counts for the object when it lands on the object itself, on something inside it (a
// button's label) or on something that holds it (its panel). Siblings do not count.
bool related(const SceneObject& a, const SceneObject& b) {
  return &a == &b || a.isAncestorOf(&b) || b.isAncestorOf(&a);
}
// The nearest object from o up that answers a UI pointer event, as a press reaches it.
SceneObject* answeringUi(SceneObject* o) {
  for (; o; o = o->parent())
    for (auto& comp : o->components())
      if (comp->uiEvents() && comp->isActiveAndEnabled()) return o;
  return nullptr;
}
}  // namespace

void ScriptRunner::checkOnScreen(Vec2 p, const std::string& name, const char* what) {
  const Screen& s = screen();
  // The edges belong to the screen, so a press at exactly x = width still passes.
  if (p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height) return;
  float scale = s.canvasScale();
  Vec2 canvas = toCanvas(p);
  // Half the screen in canvas units, for the message: 800 pixels at a scale of 2 show x from -200
  // to 200.
  float halfW = s.width * 0.5f / scale, halfH = s.height * 0.5f / scale;
  throw Failed{"a press on " + name + " where a finger can reach it, found " + what + " at canvas (" +
               fmt(std::round(canvas.x)) + ", " + fmt(std::round(canvas.y)) + "), off the screen (which shows x from " +
               fmt(std::round(-halfW)) + " to " + fmt(std::round(halfW)) + " and y from " + fmt(std::round(-halfH)) +
               " to " + fmt(std::round(halfH)) + ")"};
}

// Throws when something else would take the press. The screen's edges are tested first, so a
// hidden object placed off the screen still fails.
void ScriptRunner::checkReachable(const SceneObject& o, Vec2 p, const std::string& name) {
  checkOnScreen(p, name, "its middle");
  Vec2 canvas = toCanvas(p);
  std::string where = "its middle at canvas (" + fmt(std::round(canvas.x)) + ", " + fmt(std::round(canvas.y)) + ")";
  std::string expected = "a press on " + name + " where a finger can reach it";
  // A hidden object is pressed where it would be: what a press there reaches is the test's point.
  if (!o.activeInHierarchy()) return;
  // A press goes to the box under it and to the UI control under it alike:
  // either may be the object's.
  Input::Hit hit = engine_.input().hitTest(p);
  SceneObject* box = hit.box ? &hit.box->object() : nullptr;
  SceneObject* control = answeringUi(hit.ui);
  for (SceneObject* r : {box, hit.ui, control})
    if (r && related(*r, o)) return;
  SceneObject* reached = box ? box : hit.ui;
  // Nothing was hit, so nothing covers the object; the press goes ahead even though it may have no
  // effect.
  if (!reached) return;
  // Something else took the press: a fault only when it lies on top of the
  // object (a press on a piece not armed yet may fall through to what is below).
  std::vector<Drawable> drawables = collectDrawables(engine_);
  // The object's key is the highest among itself and its descendants, while the other's counts
  // only what it draws itself. Equal keys pass. An object that draws nothing leaves seen false, so
  // an unrelated thing that took the press is then reported as covering it.
  bool seen = false;
  SortKey top{}, reachedTop{};
  for (const Drawable& d : drawables) {
    SceneObject& owner = d.component->object();
    if (&owner == &o || o.isAncestorOf(&owner)) {
      if (!seen || top < d.key) top = d.key;
      seen = true;
    }
    if (&owner == reached && reachedTop < d.key) reachedTop = d.key;
  }
  if (seen && !(top < reachedTop)) return;
  if (box) control = box;
  std::string what = control ? "\"" + control->path() + "\"" : "\"" + reached->path() + "\", which takes no press,";
  throw Failed{expected + ", found " + where + " under " + what + " on top of it"};
}

// Maps the object's position through the main camera; the size and shape of what it draws play no
// part.
Vec2 ScriptRunner::screenPointOf(const SceneObject& o) {
  Camera* cam = engine_.mainCamera();
  if (!cam) throw Failed{"a camera in the scene, found none"};
  return cam->worldToScreenPoint(o.position()).xy();
}

// Takes two frames, one with the finger down and one after it lifts, so the game ticks in both
// states. Tap-every, double-tap and follow-hand subtract or add these two frames in their own
// counts.
void ScriptRunner::clickAt(Vec2 p) {
  pointer_ = p;
  pointerDown(p);
  step();
  pointerUp(p);
  step();
}

void ScriptRunner::answerGate(const script::Command& c, GateAnswer a) {
  ParentGateProbe* gate = engine_.findObjectOfType<ParentGateProbe>();
  if (!gate || !gate->gateShown()) fail(c, "the parental gate on screen", "none");
  // Held as references: a press may change what the gate shows.
  std::vector<Ref<SceneObject>> presses;
  for (SceneObject* o : gate->gatePresses(a)) presses.emplace_back(o);
  if (presses.empty()) fail(c, "a question on the parental gate", "none to answer (it rests)");
  // The place of a button is worked out just before its press, because the clicks before it ran
  // frames in which it may have moved or gone. The reach test applies here too, so a covered gate
  // fails the script.
  for (auto& o : presses) {
    if (!o) fail(c, "the parental gate's buttons", "one gone during the answer");
    Vec2 p = screenPointOf(*o);
    checkReachable(*o, p, "the parental gate's \"" + o->name + "\"");
    clickAt(p);
  }
}

// Presses the close button of what the ads draw and returns true, at a cost of two frames. It
// returns false while there is nothing to press, for example when an ad is not closable yet, and
// the caller then has to let time pass itself.
bool ScriptRunner::closeOverlay() {
  // The consent form is a grown-up's question: a child only closes it.
  const char* close = "consent:dismiss";
  if (!adOverlayConsentFormShown()) {
    auto net = adnet::AdNetwork::current();
    auto shown = net ? net->presenting() : std::nullopt;
    if (!shown || shown->asideForGate || !shown->closable || !shown->takesPresses) return false;
    close = "close";
  }
  for (const AdOverlayBox& b : adOverlay())
    if (b.button == close) {
      // The boxes are in canvas units, so the middle is converted to pixels before the press: a
      // box from x 300 to 340 is pressed at canvas x 320.
      clickAt(fromCanvas({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}));
      return true;
    }
  return false;
}

// Hashes what a step's progress shows in: scene loads, cheers, which objects are active, whether
// boxes and buttons take presses, and the images' sprites and fills. Positions, texts and colours
// are left out, so an idle animation that only moves things does not pass for progress.
uint64_t ScriptRunner::stateSignature() {
  uint64_t h = 1469598103934665603ull;
  // The result depends on the order of the values, so the objects must be visited in a steady
  // order; allObjects gives creation order.
  auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(engine_.sceneLoads());
  int cheers = 0;
  for (auto& [k, n] : cheers_) cheers += n;
  mix(static_cast<uint64_t>(cheers));
  for (SceneObject* o : engine_.allObjects(false)) {
    if (!o->activeInHierarchy()) continue;
    // The slot goes in the upper half and its generation in the lower, so a new object that reuses
    // a destroyed one's slot still changes the hash.
    mix((static_cast<uint64_t>(o->id().index) << 32) | o->id().gen);
    if (auto* b = o->get<BoxTrigger>()) mix(b->enabled() ? 3 : 5);
    if (auto* b = o->get<Button>()) mix(b->isActiveAndEnabled() && b->isInteractable() ? 7 : 11);
    if (auto* img = o->get<Image>()) {
      // The sprite counts by its address, so signatures can be compared only within one run. The
      // fill is rounded to whole percents: 0.501 and 0.504 both give 50.
      mix(reinterpret_cast<uintptr_t>(img->sprite));
      mix(static_cast<uint64_t>(std::lround(img->fillAmount() * 100)));
    }
  }
  return h;
}

// Does what the hand asks and returns the number of frames it took, which followHand charges
// against its limit. A tap skips both branches and is a press and a release, two frames in all.
long ScriptRunner::perform(const HandAsk& ask) {
  long frames = 0;
  auto frame = [&] {
    step();
    ++frames;
  };
  pointer_ = ask.at;
  pointerDown(ask.at);
  frame();
  if (ask.kind == HandAsk::Kind::Drag) {
    // At a child's pace: about a second and a half for the screen's height.
    float px = (ask.to - ask.at).length() / screen().canvasScale();
    // The speed is 1.6 reference heights a second, so a drag over 0.8 of that height takes half a
    // second. Six frames are the least, so a very short drag still gives the game several moves to
    // follow.
    long n = std::max(6L, std::lround(px / (1.6 * kReferenceHeight) / kStep));
    for (long i = 1; i <= n; ++i) {
      pointer_ = ask.at + (ask.to - ask.at) * (static_cast<float>(i) / n);
      engine_.input().pointerMove(pointer_);
      frame();
    }
  } else if (ask.kind == HandAsk::Kind::Rub) {
    // Circles of about 60 canvas units, two a second, swept between the
    // hand's two ends when it moves, until its work is done.
    float r = 60.0f * screen().canvasScale();
    uint64_t loads = engine_.sceneLoads();
    long most = std::lround(kLongestRub / kStep);
    for (long i = 1; i <= most; ++i) {
      // A rub without a rubDone stops before its first move and so ends as a tap. A scene load
      // ends the rub as well, and kLongestRub bounds one whose work never finishes.
      if (!ask.rubDone || ask.rubDone() || engine_.sceneLoads() != loads) break;
      float a = static_cast<float>(i * kStep * 2 * 2 * kPi);
      // Swings from 0 to 1 and back in two seconds: 0 at the start, 1 after one second, 0 again
      // after two.
      float sweep = 0.5f - 0.5f * std::cos(static_cast<float>(i * kStep * 2 * kPi * 0.5));
      // Taking r off x makes the circle pass through the press point, so the finger does not jump
      // on its first move. A quarter of a second in, at half a turn, it is 2r to the left.
      pointer_ = ask.at + (ask.to - ask.at) * sweep + Vec2{std::cos(a) * r - r, std::sin(a) * r};
      engine_.input().pointerMove(pointer_);
      frame();
    }
  }
  engine_.input().pointerUp(pointer_);
  frame();
  return frames;
}

// Plays as a child who does whatever the hand shows, until the predicate holds. It gives up on
// three grounds: the time limit, too long without a request, or the same request in the same state
// too often.
void ScriptRunner::followHand(const script::Command& c) {
  if (!hands) fail(c, "a game that says what its hands ask", "none");
  const long limit = std::lround(c.seconds / kStep), patience = std::lround(kHandPatience / kStep);
  long frames = 0, idle = 0;
  std::map<uint64_t, int> seen;
  std::string last = "nothing yet", found;
  auto where = [&] {
    return "in scene \"" + engine_.sceneName() + "\"; the last thing done: " + last +
           "; on the screen: " + hands->pressablesOnScreen();
  };
  const std::string expected =
      c.pred ? "follow-hand to reach " + c.pred->source + " within " + fmt(c.seconds) + " s" : "the hand to lead on";
  while (!c.pred || !holds(*c.pred, found)) {
    // Tested only between actions, so a long drag or rub can run past the limit before this is
    // reached. Without a predicate, running out of time is the normal end and not a failure.
    if (frames >= limit) {
      if (!c.pred) return;
      fail(c, expected, found + ", " + where());
    }
    // Ads come before the hand, since a press would land on them and not on the game. Frames spent
    // here count against the limit but not against the patience for a missing hand.
    if (adOverlayCoversGame()) {
      if (closeOverlay()) {
        frames += 2;
        ++handActions_;
        last = "closed what the ads drew over the game";
      } else {
        step();
        ++frames;
      }
      continue;
    }
    std::optional<HandAsk> ask = hands->handAsks();
    if (!ask) {
      if (++idle > patience)
        fail(c, expected, "no hand and no press a step waits for, for " + fmt(kHandPatience) + " s, " + where());
      step();
      ++frames;
      continue;
    }
    idle = 0;
    const uint64_t before = stateSignature();
    // The key joins the state with the request, and its count is kept for the whole command. So a
    // game that goes round through several states is caught too, not only one that stands still.
    // The test comes before the action, so the last repeat is not performed.
    if (++seen[before ^ std::hash<std::string>{}(ask->step + ask->text)] >= kHandRepeats)
      fail(c, expected,
           "the same state " + std::to_string(kHandRepeats) + " times: " + ask->step + " asks to " + ask->text +
               ", and doing it changes nothing, " + where());
    frames += perform(*ask);
    ++handActions_;
    last = ask->text + " (" + ask->step + ")";
    // The game answers before the next look (a tap's button, a drop's
    // clip): a moment, and more until what it shows changes, up to a second.
    const long least = std::lround(0.2 / kStep), most = std::lround(1.0 / kStep);
    // Waits at least 0.2 s, then goes on while the signature still equals the one from before the
    // action, up to 1 s. If the action itself already changed it, only the 0.2 s are spent.
    for (long i = 0; i < most && (i < least || stateSignature() == before); ++i) {
      step();
      ++frames;
    }
  }
}

// Evaluates a predicate on the present state without running a frame. It also writes what it saw
// into found, whether it holds or not, because the callers quote that text when they fail.
bool ScriptRunner::holds(const script::Predicate& p, std::string& found) {
  using K = script::Predicate::Kind;
  switch (p.kind) {
    case K::Not: {
      std::string inner;
      bool v = holds(*p.inner, inner);
      found = inner;
      return !v;
    }
    case K::Or: {
      std::string first, second;
      if (holds(*p.inner, first)) {
        found = first;
        return true;
      }
      // The second half is looked at only when the first fails; when both fail, the message shows
      // both findings.
      bool v = holds(*p.other, second);
      found = v ? second : first + "; " + second;
      return v;
    }
    case K::Active:
    case K::Inactive: {
      SceneObject* o = resolve(p.target, false);
      // A missing object is neither active nor inactive, so both predicates fail. Under a "not",
      // though, the same miss makes the whole predicate hold.
      if (!o) {
        found = "no object " + p.target.text;
        return false;
      }
      bool on = o->activeInHierarchy();
      found = p.target.text + (on ? " active" : " inactive");
      return p.kind == K::Active ? on : !on;
    }
    case K::Interactable: {
      SceneObject* o = resolve(p.target, false);
      Button* b = o ? o->get<Button>() : nullptr;
      if (!b) {
        found = "no button " + p.target.text;
        return false;
      }
      bool on = b->isInteractable();
      found = p.target.text + (on ? " interactable" : " not interactable");
      return on;
    }
    case K::Scene:
      found = "scene \"" + engine_.sceneName() + "\"";
      return engine_.sceneName() == p.text;
    case K::Pref: {
      Prefs& prefs = engine_.prefs();
      if (p.valueIsString) {
        std::string v = prefs.getString(p.text);
        found = "pref \"" + p.text + "\" == \"" + v + "\"";
        return v == p.value;
      }
      if (p.valueIsFloat) {
        float v = prefs.getFloat(p.text);
        found = "pref \"" + p.text + "\" == " + fmt(v);
        // The script's number is a double and the preference a float, so they rarely match
        // exactly: 0.1 as a float is off by about 1.5e-9.
        return std::abs(v - p.number) < 1e-4;
      }
      int v = prefs.getInt(p.text);
      // An absent key still reads as some number and can satisfy the predicate; the note in the
      // message tells that case from a stored value.
      found = "pref \"" + p.text + "\" == " + std::to_string(v) + (prefs.hasKey(p.text) ? "" : " (not stored)");
      return v == static_cast<int>(p.number);
    }
    case K::TimeScale:
      found = "timescale == " + fmt(engine_.time().timeScale);
      return std::abs(engine_.time().timeScale - p.number) < 1e-6;
    case K::Fill:
    case K::Alpha: {
      SceneObject* o = resolve(p.target, false);
      Image* img = o ? o->get<Image>() : nullptr;
      if (!img) {
        found = "no image " + p.target.text;
        return false;
      }
      bool fill = p.kind == K::Fill;
      float v = fill ? img->fillAmount() : img->color.a;
      found = std::string(fill ? "fill " : "alpha ") + p.target.text + " == " + fmt(v);
      return compare(v, p);
    }
    case K::Cheer: {
      auto it = cheers_.find(p.index);
      // A cheer that has not been heard counts as 0, so a script can expect exactly none.
      int n = it == cheers_.end() ? 0 : it->second;
      found = "cheer " + std::to_string(p.index) + " == " + std::to_string(n);
      return n == static_cast<int>(p.number);
    }
    case K::Event:
      found = events_.count(p.text) ? "it" : "no such event";
      return events_.count(p.text) > 0;
    case K::AdCalls: {
      auto it = adCalls_.find(p.value + " " + p.text);
      int n = it == adCalls_.end() ? 0 : it->second;
      found = "ad-calls " + (p.value == "facade" ? "" : "\"" + p.value + "\" ") + "\"" + p.text +
              "\" == " + std::to_string(n);
      return n == static_cast<int>(p.number);
    }
    case K::AdClicks: {
      // Adds the clicks on full-screen ads and on banners. Looking them up with [] may leave zero
      // entries behind, which the ad-calls case reads the same as absent ones.
      int n = adCalls_["network click"] + adCalls_["network BannerView.click"];
      found = "ad-clicks == " + std::to_string(n);
      return n == static_cast<int>(p.number);
    }
    case K::AdShown: {
      std::string shown = adOverlayFullScreenFormat();
      found = shown.empty() ? "no full-screen ad" : "ad-shown \"" + shown + "\"";
      return shown == p.text;
    }
    case K::BannerShown: {
      bool on = adOverlayBannerShown(p.text);
      std::string units;
      // The message lists whatever banners are visible, so a failed expect shows which unit was
      // there in place of the one asked for.
      if (auto net = adnet::AdNetwork::current())
        for (auto& b : net->visibleBanners()) units += (units.empty() ? "" : ", ") + b->unit();
      found = units.empty() ? "no banner shown" : "banners shown: " + units;
      return on;
    }
    case K::ConsentFormShown: {
      bool on = adOverlayConsentFormShown();
      found = on ? "the consent form shown" : "no consent form";
      return on;
    }
    case K::ParentGateShown: {
      ParentGateProbe* gate = engine_.findObjectOfType<ParentGateProbe>();
      bool on = gate && gate->gateShown();
      found = on ? "the parental gate shown" : "no parental gate";
      return on;
    }
    case K::AskGrownUpShown: {
      GrownUpScreenProbe* screen = engine_.findObjectOfType<GrownUpScreenProbe>();
      bool on = screen && screen->grownUpScreenShown();
      found = on ? "the screen that asks for a grown-up" : "no screen asking for a grown-up";
      return on;
    }
    case K::Log:
      found = logs_.count(p.text) ? "it" : "no such log line";
      return logs_.count(p.text) > 0;
    case K::Photos: {
      size_t n = engine_.photos().count();
      found = "photos == " + std::to_string(n);
      return compare(static_cast<double>(n), p);
    }
  }
  return false;
}

// Runs the commands in order and stops at the first failure, with the reason in failure_ and 1 as
// the result. The last flag marks the final script of a run, after which the closing check is
// made.
int ScriptRunner::run(const std::vector<script::Command>& commands, bool last) {
  using K = script::Command::Kind;
  for (const auto& c : commands) {
    try {
      // A load can also fail outside step(), for example one made at start-up, so it is tested
      // before a command begins.
      if (!engine_.sceneLoadError().empty())
        throw Failed{"scene \"" + engine_.sceneName() + "\" to load, found " + engine_.sceneLoadError()};
      switch (c.kind) {
        case K::Wait:
          steps(c.seconds);
          break;
        case K::Expect: {
          std::string found;
          if (!holds(*c.pred, found)) fail(c, c.pred->source, found);
          break;
        }
        case K::WaitUntil: {
          long limit = std::lround(c.seconds / kStep);
          std::string found;
          long i = 0;
          // The predicate is tested before the first frame and again after the last: a limit of 60
          // frames gives up to 61 tests, and one that already holds costs no time.
          while (!holds(*c.pred, found)) {
            if (i++ >= limit) fail(c, c.pred->source + " within " + fmt(c.seconds) + " s", found);
            step();
          }
          break;
        }
        case K::Click:
          clickAt(pressPoint(c, c.a));
          break;
        case K::TapEvery: {
          // A click already takes two frames, so taps cannot come closer than that. With 10 frames
          // between taps, the click uses 2 and the inner loop the other 8.
          long limit = std::lround(c.seconds / kStep), every = std::max(2L, std::lround(c.every / kStep));
          std::string found;
          for (long i = 0; !holds(*c.pred, found); i += every) {
            if (i >= limit) fail(c, c.pred->source + " within " + fmt(c.seconds) + " s", found);
            // The target is looked up again for each tap, so it may move between taps. The
            // predicate is tested once per round, not in the frames between.
            clickAt(pressPoint(c, c.a));
            for (long k = 2; k < every; ++k) step();
          }
          break;
        }
        case K::FollowHand:
          followHand(c);
          break;
        case K::Press: {
          // Leaves the finger down. Later move and release commands carry on from pointer_.
          pointer_ = pressPoint(c, c.a);
          pointerDown(pointer_);
          step();
          break;
        }
        case K::Drag:
        case K::MoveTo: {
          if (c.kind == K::Drag) {
            pointer_ = pressPoint(c, c.a);
            pointerDown(pointer_);
            step();
          }
          Vec2 from = pointer_;
          // Looked up after the press has run its frame, so if the press moves the target, the
          // drag ends at its new place.
          Vec2 to = screenPoint(c.kind == K::Drag ? c.b : c.a);
          long n = std::max(1L, std::lround(c.seconds / kStep));
          for (long i = 1; i <= n; ++i) {
            // Even steps along a straight line: with n = 4 the finger stands at a quarter, a half,
            // three quarters and then the end itself.
            float u = static_cast<float>(i) / n;
            pointer_ = from + (to - from) * u;
            pointerMove(pointer_);
            step();
          }
          // Only a drag lifts the finger; a move leaves it down for the next command.
          if (c.kind == K::Drag) {
            pointerUp(pointer_);
            step();
          }
          break;
        }
        case K::Rub: {
          Vec2 centre = pressPoint(c, c.a);
          pointer_ = centre;
          pointerDown(centre);
          step();
          // Circles of about 60 canvas units, two a second, starting at the centre.
          float r = 60.0f * screen().canvasScale();
          long n = std::max(1L, std::lround(c.seconds / kStep));
          for (long i = 1; i <= n; ++i) {
            float a = static_cast<float>(i * kStep * 2 * 2 * kPi);
            // As in perform(), the circle starts at the press point, here without a sweep. A turn
            // takes half a second, so a rub of whole half seconds is released where it began.
            pointer_ = centre + Vec2{std::cos(a) * r - r, std::sin(a) * r};
            pointerMove(pointer_);
            step();
          }
          pointerUp(pointer_);
          step();
          break;
        }
        case K::Release:
          pointerUp(pointer_);
          step();
          break;
        case K::Focus:
          engine_.setFocus(c.focused);
          step();
          break;
        // No frame runs here, so the next command reads the new value before the game has ticked
        // with it.
        case K::SetPref: {
          Prefs& prefs = engine_.prefs();
          if (c.valueIsString)
            prefs.setString(c.key, c.value);
          else if (c.valueIsFloat)
            prefs.setFloat(c.key, static_cast<float>(c.number));
          else
            prefs.setInt(c.key, static_cast<int>(c.number));
          break;
        }
        case K::CloseAd: {
          auto net = adnet::AdNetwork::current();
          auto shown = net ? net->presenting() : std::nullopt;
          // An ad that stands aside for the parental gate does not count as on screen, so the gate
          // has to be answered first.
          if (!shown || shown->asideForGate) fail(c, "a full-screen ad to close", "none on screen");
          if (!shown->closable)
            fail(c, "the close button of the " + std::string(adnet::formatName(shown->format)) + " ad",
                 "it shows in " + fmt(shown->closableIn) + " s");
          // Closes the ad through the network and not by a press on its button, yet only once the
          // button would be there.
          net->closeFullScreen();
          step();
          break;
        }
        case K::ConsentForm: {
          // At the first start the form waits behind the screen that asks for
          // a grown-up and the gate: a grown-up presses its button and passes.
          GrownUpScreenProbe* screen = engine_.findObjectOfType<GrownUpScreenProbe>();
          if (!adOverlayConsentFormShown() && screen && screen->grownUpScreenShown()) {
            clickAt(screenPointOf(*screen->grownUpButton()));
            answerGate(c, GateAnswer::Right);
            // The form need not appear in the same frame as the right answer, so it gets up to 60
            // frames before the test below fails.
            for (int i = 0; i < 60 && !adOverlayConsentFormShown(); ++i) step();
          }
          auto form = consent::ConsentService::current();
          if (!form || !form->formShown()) fail(c, "the consent form on screen", "none");
          // A word other than "consent" and "no-consent" dismisses the form. The gate command
          // below likewise closes the gate for a word other than "pass" and "fail".
          form->answer(c.file == "consent"      ? consent::ConsentService::Answer::Consent
                       : c.file == "no-consent" ? consent::ConsentService::Answer::NoConsent
                                                : consent::ConsentService::Answer::Dismiss);
          step();
          break;
        }
        case K::ParentGate:
          answerGate(c, c.file == "pass"   ? GateAnswer::Right
                        : c.file == "fail" ? GateAnswer::Wrong
                                           : GateAnswer::Close);
          break;
        case K::Swipe: {
          Vec2 from = pressPoint(c, c.a);
          // The distance is in canvas units and its sign gives the direction: -200 at a scale of 2
          // moves the finger 400 pixels to the left. The height stays the same.
          Vec2 to = from + Vec2{static_cast<float>(c.distance) * screen().canvasScale(), 0};
          pointer_ = from;
          pointerDown(from);
          step();
          long n = std::max(1L, std::lround(c.seconds / kStep));
          for (long i = 1; i <= n; ++i) {
            pointer_ = from + (to - from) * (static_cast<float>(i) / n);
            pointerMove(pointer_);
            step();
          }
          pointerUp(pointer_);
          step();
          break;
        }
        case K::DoubleTap: {
          Vec2 at = pressPoint(c, c.a);
          long apart = std::lround(c.seconds / kStep);
          clickAt(at);
          // The time runs from the first press to the second, and the first click has used two
          // frames of it: for 12 frames apart, 10 are left to wait.
          steps((apart - 2) * kStep);
          clickAt(at);
          break;
        }
        case K::TapAd: {
          auto net = adnet::AdNetwork::current();
          auto shown = net ? net->presenting() : std::nullopt;
          if (!shown || shown->asideForGate) fail(c, "a full-screen ad on screen to tap", "none");
          // Presses the middle of the screen through the normal pointer path, whether or not the
          // ad can be closed yet.
          clickAt(fromCanvas({0, 0}));
          break;
        }
        case K::TapBanner: {
          auto net = adnet::AdNetwork::current();
          std::shared_ptr<adnet::BannerView> banner;
          std::string units;
          if (net)
            for (auto& b : net->visibleBanners()) {
              // Takes the first visible banner of the unit but goes through them all, to name them
              // if the one asked for is not there.
              if (b->unit() == c.file && !banner) banner = b;
              units += (units.empty() ? "" : ", ") + b->unit();
            }
          if (!banner)
            fail(c, "a banner of \"" + c.file + "\" on screen to tap",
                 units.empty() ? "no banner shown" : "banners shown: " + units);
          AdOverlayBox r = anchoredRect(banner->position(), adnet::sizeInDp(banner->size()));
          clickAt(fromCanvas({(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}));
          break;
        }
        case K::CheckLayout: {
          LayoutReport report = layoutReport(engine_, bannerAreas ? bannerAreas() : std::vector<BannerArea>{});
          const std::string where = file_ + ":" + std::to_string(c.line) + ": check-layout in \"" +
                                    engine_.sceneName() + "\": ";
          // The measured targets are printed whether the layout passes or not; only the problems
          // decide the result.
          for (auto& t : report.targets) std::printf("%s%s\n", where.c_str(), describe(t).c_str());
          std::fflush(stdout);
          auto& problems = report.problems;
          if (!problems.empty()) {
            std::string all;
            for (auto& p : problems) all += "\n  " + p;
            fail(c, "a layout where nothing covers anything by accident",
                 std::to_string(problems.size()) + " problem(s):" + all);
          }
          break;
        }
        case K::Clock: {
          AdRuntime* rt = AdRuntime::current();
          if (!rt) fail(c, "the ad services running", "none");
          // Moves the ad services' clock without running a frame, rounded to microseconds: 1.5 s
          // becomes 1500000.
          rt->advanceWallClock(std::chrono::microseconds(std::llround(c.seconds * 1e6)));
          break;
        }
        case K::Screenshot: {
          // This text stands when no screenshot hook is set; a hook that fails can replace it with
          // its own reason.
          std::string err = "no renderer";
          if (!screenshot || !screenshot(c.file, err)) fail(c, "a screenshot in " + c.file, err);
          break;
        }
      }
    } catch (const Failed& f) {
      // A message from fail() already starts with the file and line. One thrown by a helper such
      // as resolve() or step() does not know its command, so the place is added here.
      failure_ = f.message.rfind(file_ + ":", 0) == 0
                     ? f.message
                     : file_ + ":" + std::to_string(c.line) + ": expected " + f.message;
      return 1;
    }
  }
  // Reached only when the commands have all passed. With last false the closing check is skipped,
  // since more scripts are to follow in the same run.
  if (check && last)
    if (std::string fault = check(true); !fault.empty()) {
      failure_ = file_ + ": at the end, expected the game's checks to hold, found " + fault;
      return 1;
    }
  return 0;
}

}  // namespace tc
