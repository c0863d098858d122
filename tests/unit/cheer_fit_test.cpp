// Every cheer sound a scene plays fits its moment. What each scene uses is
// found by playing it, not from a list kept by hand:
// - clips: each event of each animator's clips that calls a sound hook is
//   called, and the hook's meaning (kHookKinds) says which kinds of sound fit;
// - code: each method bound on the scene's behaviours is called on a fresh load
//   of the scene, and the cheers of the following seconds are heard. A cheer
//   played once is praise unless kCodeUses says otherwise; a cheer on the loop
//   source must be listed there.
// Each use is then matched against the clip the scene's own array holds at its
// index (kClipKinds). A new kitchen adds lines to kCodeUses for the moments of
// its code that are not praise; a new sound adds its kind to kClipKinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "frame/game_manager.h"
#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "sound/sound_manager.h"

// Calls out of order write error lines (an empty reference, no scene at a
// position): they are expected, and only the cheers heard count.
namespace {

using json = nlohmann::ordered_json;

enum class Kind {
  Praise,      // a cheering voice: a step is done
  Prompt,      // "Let's play!"
  Click,       // buttons
  Pop,         // something appears
  Chime,       // a sparkly hit
  Sparkle,     // a magic twinkle
  Bell,        // the oven's timer bell
  Chop,        // a knife on the board
  Till,        // the cash register
  Pour,        // a liquid poured
  Powder,      // flour poured from a bag
  Crack,       // an egg cracked
  Whoosh,      // a slide
  Sprinkle,    // grains shaken out: sugar, salt, sprinkles
  Squish,      // cream or sauce squeezed
  Eat,         // a bite
  Wrong,       // "not there"
  Drop,        // a plop into a bowl or tin
  Freezer,     // the freezer opened
  Sizzle,      // frying
  Motor,       // a mixer, grinder or blender running
  OvenHum,     // an oven running
  FreezerHum,  // the freezer running
  Boil,        // a pot boiling
  Grate,       // cheese, capsicum or tomato grated
  Ignite,      // a gas stove lit
  Fanfare,     // ta-da: the dish is served
  Instruction, // an on-screen instruction said aloud (src/sound/spoken_text.h)
  Shutter,     // a camera's shutter: the finished dish's photo
};

const char* kindName(Kind k) {
  static const char* names[] = {"praise",   "prompt",      "click", "pop",    "chime",   "sparkle", "bell",
                                "chop",     "till",        "pour",  "powder", "crack",   "whoosh",  "sprinkle",
                                "squish",   "eat",         "wrong", "drop",   "freezer", "sizzle",  "motor",
                                "oven hum", "freezer hum", "boil",  "grate",  "ignite",  "fanfare", "instruction",
                                "shutter"};
  return names[static_cast<int>(k)];
}

struct ClipKind {
  const char* clip;
  Kind kind;
  bool loop = false;  // seamless, made to run on the loop source
};

// What each sound under assets/audio sounds like.
const ClipKind kClipKinds[] = {
    {"voice/yay", Kind::Praise},
    {"voice/great", Kind::Praise},
    {"voice/yummy", Kind::Praise},
    {"voice/well_done", Kind::Praise},
    {"voice/wow", Kind::Praise},
    {"voice/awesome", Kind::Praise},
    {"voice/super", Kind::Praise},
    {"voice/delicious", Kind::Praise},
    {"voice/good_job", Kind::Praise},
    {"voice/perfect", Kind::Praise},
    {"voice/pizza_time", Kind::Praise},
    {"voice/cheesy", Kind::Praise},
    {"voice/lets_play", Kind::Prompt},
    {"voice/select_all_cups", Kind::Instruction},
    {"voice/select_one_cup", Kind::Instruction},
    {"voice/ask_grown_up", Kind::Instruction},
    {"sfx/click", Kind::Click},
    {"sfx/select", Kind::Click},
    {"sfx/pop", Kind::Pop},
    {"sfx/hit", Kind::Chime},
    {"sfx/sparkle", Kind::Sparkle},
    {"sfx/ding", Kind::Bell},
    {"sfx/chop", Kind::Chop},
    {"sfx/money", Kind::Till},
    {"sfx/pour", Kind::Pour},
    {"sfx/powder", Kind::Powder},
    {"sfx/crack", Kind::Crack},
    {"sfx/whoosh", Kind::Whoosh},
    {"sfx/sprinkle", Kind::Sprinkle},
    {"sfx/squish", Kind::Squish},
    {"sfx/eat", Kind::Eat},
    {"sfx/wrong", Kind::Wrong},
    {"sfx/drop", Kind::Drop},
    {"sfx/freezer", Kind::Freezer},
    {"sfx/crunch", Kind::Chop},
    {"sfx/squeeze", Kind::Squish},
    {"sfx/fry", Kind::Sizzle},
    {"sfx/ignite", Kind::Ignite},
    {"sfx/tada", Kind::Fanfare},
    {"sfx/shutter", Kind::Shutter},
    {"sfx/sizzle", Kind::Sizzle, true},
    {"sfx/grinder", Kind::Motor, true},
    {"sfx/blend", Kind::Motor, true},
    {"sfx/oven_hum", Kind::OvenHum, true},
    {"sfx/freezer_hum", Kind::FreezerHum, true},
    {"sfx/bubble", Kind::Boil, true},
    {"sfx/grate", Kind::Grate, true},
    {"music/kitchen_loop", Kind::Prompt, true},
};

const ClipKind* clipKind(const std::string& clip) {
  for (auto& c : kClipKinds)
    if (clip == c.clip) return &c;
  return nullptr;
}

struct HookKinds {
  const char* hook;  // Type.method
  std::vector<Kind> fits;
};

// What the sound a hook plays must be, by the moment its name says.
const HookKinds kHookKinds[] = {
    {"Sound.pouringLiQuid", {Kind::Pour}},
    {"Sound.copVeg", {Kind::Chop}},
    {"Sound.addSugar", {Kind::Sprinkle, Kind::Powder}},
    {"Sound.addOil", {Kind::Pour}},
    {"Sound.addFlour", {Kind::Powder, Kind::Sprinkle}},
    {"Sound.addEgg", {Kind::Crack}},
    {"Sound.drop", {Kind::Drop}},
    {"Sound.grinder", {Kind::Motor}},
    {"Sound.creamDrop", {Kind::Squish}},
    {"Sound.adsalt", {Kind::Sprinkle}},
    {"Sound.blend", {Kind::Motor}},
    {"Sound.frying", {Kind::Sizzle}},
    {"Sound.ata", {Kind::Powder, Kind::Sprinkle}},
    {"Sound.liquid", {Kind::Pour}},
    {"Sound.dinggg", {Kind::Bell}},
    {"Sound.ketchup", {Kind::Squish}},
    {"Sound.chop", {Kind::Chop}},
    {"Sound.cheese", {Kind::Grate}},
    {"Sound.eat", {Kind::Eat}},
    {"SoundForIceCream.addSugar", {Kind::Sprinkle, Kind::Powder}},
    {"SoundForIceCream.addOil", {Kind::Pour}},
    {"SoundForIceCream.addFlour", {Kind::Powder, Kind::Sprinkle}},
    {"SoundForIceCream.addEgg", {Kind::Crack}},
    {"SoundForIceCream.drop", {Kind::Drop}},
    {"SoundForIceCream.grinder", {Kind::Motor}},
    {"SoundForIceCream.ketchup", {Kind::Squish}},
    {"SoundForIceCream.buttCubes", {Kind::Drop}},
};

const HookKinds* hookKinds(const std::string& hook) {
  for (auto& h : kHookKinds)
    if (hook == h.hook) return &h;
  return nullptr;
}

enum class Mode { Once, Loop };

// The name under which kCodeUses lists what a scene plays by itself once started.
const char* kStart = "the scene's start";

struct CodeUse {
  const char* scene;
  const char* by;  // Type.method whose call leads to the cheer, or kStart
  Mode mode;
  std::vector<Kind> fits;
};

// The moments of the kitchens' code whose cheer is not praise. Every cheer on
// the loop source needs a line here.
const CodeUse kCodeUses[] = {
    // The caps: "Yay!" and the pop of the cap (as the ice cream's pop).
    {"CakeScene", "CakeManager.capWorking", Mode::Once, {Kind::Praise, Kind::Pop}},
    {"CakeScene", "CakeManager.milkCapBtnWork", Mode::Once, {Kind::Praise, Kind::Pop}},
    // The bake: the oven hums while the switch turns back, then the bell.
    {"CakeScene", "CakeManager.ovenSwitchWork", Mode::Loop, {Kind::OvenHum}},
    {"CakeScene", "CakeManager.ovenSwitchWork", Mode::Once, {Kind::Bell}},
    // The stove: "Great!" and the flame lit.
    {"burgerScene", "BurgerManager.stove_switch_work", Mode::Once, {Kind::Praise, Kind::Ignite}},
    // A vegetable lands on the tray, the upper bun on the burger.
    {"burgerScene", "vegetablesManager.b_Onion", Mode::Once, {Kind::Drop}},
    {"burgerScene", "vegetablesManager.b_cucumber", Mode::Once, {Kind::Drop}},
    {"burgerScene", "vegetablesManager.b_tomato", Mode::Once, {Kind::Drop}},
    {"burgerScene", "vegetablesManager.LastBunDone", Mode::Once, {Kind::Drop}},
    // The burger eaten: "Well done!" and a fanfare together.
    {"burgerScene", "vegetablesManager.characterDone", Mode::Once, {Kind::Praise, Kind::Fanfare}},
    {"burgerScene", "burgeritemcol.charac", Mode::Once, {Kind::Praise, Kind::Fanfare}},
    // The pan sizzles from the hot oil until the fire goes out (the receiver's call leads there too).
    {"PizzaScene", "PizzaManager.panOil_Done", Mode::Loop, {Kind::Sizzle}},
    {"PizzaScene", "PizaCollision.panoil", Mode::Loop, {Kind::Sizzle}},
    // The pizza bakes: the oven hums while the switch turns back, then the bell.
    {"PizzaScene", "pizzaManager2.ovenSwitchWOrk", Mode::Loop, {Kind::OvenHum}},
    {"PizzaScene", "pizzaManager2.ovenSwitchWOrk", Mode::Once, {Kind::Bell}},
    // The caps pop open; the freezer hums while the cupcakes rise, opens, and the
    // tray out is praised; the bear bites.
    {"IceCream", "IceCream_Manager.capWorking", Mode::Once, {Kind::Pop}},
    {"IceCream", "IceCream_Manager.milkCapBtnWork", Mode::Once, {Kind::Pop}},
    {"IceCream", "IceCream_Manager.FreezerSwicthWork", Mode::Loop, {Kind::FreezerHum}},
    {"IceCream", "IceCream_Manager.FreezerSwicthWork", Mode::Once, {Kind::Freezer, Kind::Praise}},
    {"IceCream", "IceCreamCollisions.e", Mode::Once, {Kind::Eat}},
};

// ---- hearing a scene ---------------------------------------------------------------

struct Heard {
  int index;
  Mode mode;
  bool operator==(const Heard&) const = default;
};

struct Use {
  Heard cheer;
  std::string by;                 // what plays it, for messages
  const std::vector<Kind>* fits;  // null: nobody has said what fits
};

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStep = 1.0 / 30.0;
// Long enough for the slowest chain a call starts: the cake's grinder, nine
// turns of 1 s at time scale 0.8, then its slide and next button.
constexpr double kProbeSeconds = 20;

// Changes made to a freshly loaded scene before it starts (the old shared list, below).
using Adjust = std::function<void(tc::Engine&)>;

struct Loaded {
  std::unique_ptr<tc::Engine> engine;
  std::shared_ptr<std::vector<Heard>> heard = std::make_shared<std::vector<Heard>>();
};

Loaded load(const std::string& scene, const Adjust& adjust) {
  tc::screen() = tc::Screen{};
  tc::GameManager::Instance().ForUI = false;  // a probe may have left the settings panel's latch set
  Loaded l;
  l.engine = std::make_unique<tc::Engine>(tc::EngineConfig{TC_BUILD_ASSETS_DIR, "", true, 1});
  auto heard = l.heard;
  l.engine->trace().listen([heard](const json& line) {
    if (line.value("kind", "") == "cheer")
      heard->push_back({line.value("index", -1), line.value("mode", "") == "loop" ? Mode::Loop : Mode::Once});
  });
  l.engine->loadSceneNow(scene);
  if (adjust) adjust(*l.engine);
  l.engine->tick(kFrame);  // the scene-start hooks
  return l;
}

bool isHook(const tc::Component& c) { return c.typeName() == "Sound" || c.typeName() == "SoundForIceCream"; }

// Behaviours whose methods are probed, in load order (the same on every load).
// Not the hooks (their uses come from the clips that call them) and not the
// sound service itself (PlayCherUp plays any cheer at random, by design).
std::vector<tc::Component*> probed(tc::Engine& e) {
  std::vector<tc::Component*> out;
  for (tc::SceneObject* o : e.allObjects(true))
    for (auto& c : o->components())
      if (dynamic_cast<tc::Behaviour*>(c.get()) && !isHook(*c) && c->typeName() != "SoundManager")
        out.push_back(c.get());
  return out;
}

std::vector<const tc::MethodInfo*> methodsOf(const tc::TypeInfo& t) {
  std::vector<const tc::MethodInfo*> out;
  std::set<std::string> seen;
  for (const tc::TypeInfo* ti = &t; ti; ti = ti->base)
    for (auto& m : ti->methods)
      if (seen.insert(m.name).second) out.push_back(&m);
  return out;
}

tc::Arg defaultArg(tc::ArgKind k) {
  switch (k) {
    case tc::ArgKind::Int:
      return 0;
    case tc::ArgKind::Float:
      return 0.0f;
    case tc::ArgKind::String:
      return std::string();
    case tc::ArgKind::Bool:
      return true;
    case tc::ArgKind::None:
      break;
  }
  return {};
}

// Runs a loaded scene until the time is up or it has left for another scene.
void play(Loaded& l, const std::string& scene) {
  for (double t = 0; t < kProbeSeconds && l.engine->sceneName() == scene; t += kStep) l.engine->tick(kStep);
}

// What the scene plays by itself once started; subtracted from every probe.
std::vector<Heard> baseline(const std::string& scene, const Adjust& adjust) {
  Loaded l = load(scene, adjust);
  play(l, scene);
  return *l.heard;
}

const std::vector<Kind> kPraise = {Kind::Praise};

const std::vector<Kind>* codeFits(const std::string& scene, const std::string& by, Mode mode) {
  for (auto& u : kCodeUses)
    if (scene == u.scene && by == u.by && mode == u.mode) return &u.fits;
  return mode == Mode::Once ? &kPraise : nullptr;
}

void codeUses(const std::string& scene, const Adjust& adjust, std::vector<Use>& uses) {
  std::vector<Heard> alone = baseline(scene, adjust);
  for (auto& h : alone) uses.push_back({h, kStart, codeFits(scene, kStart, h.mode)});
  std::vector<std::pair<int, std::string>> probes;  // component position, method
  std::set<std::string> done;
  {
    Loaded l = load(scene, adjust);
    std::vector<tc::Component*> comps = probed(*l.engine);
    for (size_t i = 0; i < comps.size(); ++i)
      for (const tc::MethodInfo* m : methodsOf(comps[i]->typeInfo()))
        if (done.insert(comps[i]->typeName() + "." + m->name).second) probes.push_back({static_cast<int>(i), m->name});
  }
  for (auto& [at, method] : probes) {
    Loaded l = load(scene, adjust);
    tc::Component* c = probed(*l.engine).at(at);
    std::string by = c->typeName() + "." + method;
    // Cheers of clips are the hooks' uses: with the hooks gone, only code cheers.
    for (tc::SceneObject* o : l.engine->allObjects(true)) {
      std::vector<tc::Component*> hooks;
      for (auto& h : o->components())
        if (isHook(*h)) hooks.push_back(h.get());
      for (auto* h : hooks) l.engine->destroyImmediate(h);
    }
    l.heard->clear();
    l.engine->call(*c, method, defaultArg(c->typeInfo().findMethod(method)->arg));
    play(l, scene);
    std::vector<Heard> heard = *l.heard;
    for (auto& h : alone)
      if (auto it = std::find(heard.begin(), heard.end(), h); it != heard.end()) heard.erase(it);
    for (auto& h : heard) uses.push_back({h, by, codeFits(scene, by, h.mode)});
  }
}

void clipUses(const std::string& scene, const Adjust& adjust, std::vector<Use>& uses) {
  Loaded l = load(scene, adjust);
  std::set<std::string> done;
  for (tc::SceneObject* o : l.engine->allObjects(true)) {
    auto* anim = o->get<tc::Animator>();
    if (!anim) continue;
    for (const tc::AnimationClip* clip : anim->clips)
      for (auto& e : clip->events)
        for (auto& c : o->components()) {
          if (!isHook(*c) || !c->typeInfo().findMethod(e.method)) continue;
          std::string hook = c->typeName() + "." + e.method;
          if (!done.insert(clip->name + " " + hook).second) continue;
          l.heard->clear();
          l.engine->call(*c, e.method);
          const HookKinds* fits = hookKinds(hook);
          for (auto& h : *l.heard)
            uses.push_back({h, "clip " + clip->name + " calling " + hook, fits ? &fits->fits : nullptr});
        }
  }
}

std::vector<std::string> cheerArray(const std::string& scene, const Adjust& adjust) {
  Loaded l = load(scene, adjust);
  std::vector<std::string> names;
  if (tc::SoundManager::instance)
    for (const tc::AudioClip* c : tc::SoundManager::instance->arrayOfCheerUps) names.push_back(c ? c->name : "");
  return names;
}

std::string fitsText(const std::vector<Kind>& fits) {
  std::string s;
  for (Kind k : fits) s += (s.empty() ? "" : " or ") + std::string(kindName(k));
  return s;
}

// Every use of the scene whose clip does not fit it, one line each.
std::vector<std::string> misfits(const std::string& scene, const Adjust& adjust = {}) {
  std::vector<Use> uses;
  clipUses(scene, adjust, uses);
  codeUses(scene, adjust, uses);
  std::vector<std::string> array = cheerArray(scene, adjust);
  std::vector<std::string> out;
  std::set<std::string> said;
  for (auto& u : uses) {
    std::string what = scene + ": " + u.by + " plays cheer " + std::to_string(u.cheer.index) +
                       (u.cheer.mode == Mode::Loop ? " on the loop source" : " once");
    std::string problem;
    if (u.cheer.index < 0 || u.cheer.index >= static_cast<int>(array.size())) {
      problem = "the scene has only " + std::to_string(array.size()) + " cheer sounds";
    } else if (!u.fits) {
      problem = u.cheer.mode == Mode::Loop && u.by.find("clip ") != 0 ? "say what fits this loop in kCodeUses"
                                                                      : "say what fits this hook in kHookKinds";
    } else if (const ClipKind* ck = clipKind(array[u.cheer.index]); !ck) {
      problem = array[u.cheer.index] + " has no kind in kClipKinds";
    } else if (std::find(u.fits->begin(), u.fits->end(), ck->kind) == u.fits->end()) {
      problem = array[u.cheer.index] + " is " + kindName(ck->kind) + ", but " + fitsText(*u.fits) + " fits";
    } else if (u.cheer.mode == Mode::Loop && !ck->loop) {
      problem = array[u.cheer.index] + " is a one-shot, not a seamless loop";
    }
    if (!problem.empty() && said.insert(what).second) out.push_back(what + ": " + problem);
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += l + "\n";
  return s;
}

// Every scene of the game, and the demos; a scene that is another under a
// second name is heard under its first.
std::vector<std::string> sceneFiles() {
  std::vector<std::string> out;
  for (auto& f : std::filesystem::directory_iterator(std::string(TC_BUILD_ASSETS_DIR) + "/scenes")) {
    if (f.path().extension() != ".json" || f.path().stem() == "list") continue;
    json data = tc::Assets::readJson(f.path().string());
    if (!data.contains("sameAs")) out.push_back(f.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

class CheerFitTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { tc::registerAllTypes(); }
};

TEST_P(CheerFitTest, EveryCheerTheSceneUsesFitsItsMoment) { EXPECT_EQ(joined(misfits(GetParam())), ""); }

// A clip's event calls its method on every behaviour of the animator's object:
// one named like a step of a receiver there runs that step at the event's time
// (the burger's ketchup clip once showed the cheese grid three times early).
TEST_P(CheerFitTest, ClipEventsReachOnlyTheSoundHooks) {
  Loaded l = load(GetParam(), {});
  std::set<std::string> found;
  for (tc::SceneObject* o : l.engine->allObjects(true)) {
    auto* anim = o->get<tc::Animator>();
    if (!anim) continue;
    for (const tc::AnimationClip* clip : anim->clips)
      for (auto& e : clip->events)
        for (auto& c : o->components())
          if (!isHook(*c) && c->typeInfo().findMethod(e.method))
            found.insert(o->path() + ": clip " + clip->name + " event \"" + e.method + "\" also calls " +
                         c->typeName() + "." + e.method);
  }
  EXPECT_EQ(joined({found.begin(), found.end()}), "");
}

INSTANTIATE_TEST_SUITE_P(Scenes, CheerFitTest, ::testing::ValuesIn(sceneFiles()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

class CheerKindsTest : public ::testing::Test {
 protected:
  void SetUp() override { tc::registerAllTypes(); }
};

// The one list every scene shared before each had its own: the cake's milk and
// puffs sizzled, its flour and second layer chopped, its egg blended.
TEST_F(CheerKindsTest, TheOldSharedListIsCaughtInTheCake) {
  const char* shared[] = {"voice/yay",       "voice/great",    "sfx/pour",        "sfx/sprinkle", "sfx/crack",
                          "voice/well_done", "sfx/chop",       "sfx/drop",        "sfx/blend",    "sfx/sizzle",
                          "sfx/grinder",     "voice/super",    "sfx/ding",        "sfx/oven_hum", "sfx/squish",
                          "sfx/chop",        "sfx/grinder",    "voice/yummy",     "voice/wow",    "sfx/pop",
                          "voice/awesome",   "voice/good_job", "voice/delicious", "sfx/sparkle",  "sfx/eat"};
  Adjust old = [&](tc::Engine& e) {
    auto& list = tc::SoundManager::instance->arrayOfCheerUps;
    list.clear();
    for (const char* c : shared) list.push_back(e.assets().audio(c));
  };
  std::string found = joined(misfits("CakeScene", old));
  for (const char* line : {"CakeManager.milkDone plays cheer 9 once: sfx/sizzle is sizzle",
                           "CakeManager.puff_index plays cheer 9 once: sfx/sizzle is sizzle",
                           "CakeManager.flourDone plays cheer 6 once: sfx/chop is chop",
                           "CakeManager.cake2Done plays cheer 6 once: sfx/chop is chop",
                           "CakeManager.eggDone plays cheer 8 once: sfx/blend is motor"})
    EXPECT_NE(found.find(line), std::string::npos) << "missing: " << line << "\nfound:\n" << found;
}

TEST_F(CheerKindsTest, EverySoundUnderTheAssetsHasAKind) {
  std::string root = std::string(TC_BUILD_ASSETS_DIR) + "/audio/";
  std::set<std::string> files;
  for (auto& f : std::filesystem::recursive_directory_iterator(root))
    if (f.path().extension() == ".ogg") {
      std::string rel = f.path().string().substr(root.size());
      files.insert(rel.substr(0, rel.size() - 4));
    }
  for (auto& f : files) EXPECT_NE(clipKind(f), nullptr) << f << " has no kind in kClipKinds";
  for (auto& c : kClipKinds) EXPECT_TRUE(files.count(c.clip)) << c.clip << " is in kClipKinds but not a sound";
}

// Each hook that plays a cheer says what fits it, and each line names a hook.
TEST_F(CheerKindsTest, EverySoundHookSaysWhatFitsIt) {
  Loaded l = load("kit_demo", {});
  tc::SceneObject* o = l.engine->createObject("hooks");
  std::set<std::string> cheering;
  for (const char* type : {"Sound", "SoundForIceCream"}) {
    const tc::TypeInfo* t = tc::Registry::get().find(type);
    ASSERT_NE(t, nullptr);
    tc::Component* c = o->addByType(*t);
    for (auto& m : t->methods) {
      l.heard->clear();
      l.engine->call(*c, m.name);
      if (!l.heard->empty()) cheering.insert(std::string(type) + "." + m.name);
    }
  }
  for (auto& h : cheering) EXPECT_NE(hookKinds(h), nullptr) << h << " plays a cheer: say what fits it in kHookKinds";
  for (auto& h : kHookKinds) EXPECT_TRUE(cheering.count(h.hook)) << h.hook << " is in kHookKinds but plays no cheer";
}

}  // namespace
