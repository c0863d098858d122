#pragma once
// The recipe step kit: the small idioms every kitchen step is built from, each
// with its fixed parameters in one place, so that a kitchen manager reads as
// its recipe. For example:
//
//   kit::slideInAndPoint(sugarBottle, -550, capHand);   // slide in, then click and show the hand
//   kit::cheer(5); kit::starBurst(starParticles, Bowl);
#include <functional>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace tc::kit {

// Fixed parameters of the idioms.
constexpr float kSlideTime = 0.5f;      // slide-in and slide-out
constexpr float kStarBurstLife = 1.0f;  // a burst's clone is destroyed after this
constexpr float kCurtainTime = 1.0f;    // each half of the curtain wipe
constexpr float kTrailTime = 1.0f;      // one lap of the star trail
constexpr int kTrailLoops = 3;
constexpr int kTrailResolution = 10;
constexpr int kNextButtonCheer = 11;

// 1. Slide: make the object active and tween its local x over 0.5 s (default ease).
Tween slide(SceneObject* o, float x, float delay = 0);
// Slide in, then sound a click and show the tutorial hand.
Tween slideInAndPoint(SceneObject* o, float x, SceneObject* hand, float delay = 0);

// 2. Sounds.
void cheer(int k);
void loopCheer(int k);
void stopLoop();
void click();        // buttonClick
void selectClick();  // SelectClick
void hit();          // hitPSEffect

// 3. Star burst: a clone of the template at the target's world position, played,
// destroyed 1 s later. The step goes on at once.
void starBurst(SceneObject* templ, SceneObject* at);

// 4. Tutorial hands and plain showing.
void show(SceneObject* o);
void hide(SceneObject* o);

// 5. Arming a draggable piece: its box trigger on, its follow mode for canvases on.
void arm(SceneObject* piece);

// 8. Next button: shown with cheer 11 (and confetti when given).
void showNext(SceneObject* button, ParticleEffect* confetti = nullptr, bool withCheer = true);

// 9. Curtain wipe: fill the curtain to 1 over 1 s (after delay), swap, back to 0, done.
void curtainWipe(SceneObject* curtain, std::function<void()> swap, std::function<void()> done = {}, float delay = 0);

// 11. Star trail.
std::vector<Vec3> trailPoints(const std::vector<Ref<SceneObject>>& trail);
Tween starTrail(SceneObject* star, const std::vector<Vec3>& points);

// 12. Interstitial at a step (the chain never waits for it).
void interstitial();

// 13. Global time scale.
void timeScale(float scale);

// 7. Hold-to-fill bar: a tool's begin-drag starts or resumes the bar, its
// end-drag pauses it; each completed loop reveals one more Framing picture.
struct FillSpec {
  float step;  // added per loop (the stored numbers, not exact fractions)
  float time;  // seconds per loop
  int loops;
};
inline constexpr FillSpec kCakeGrinder{0.1111f, 1.0f, 9};
inline constexpr FillSpec kIceCreamMixer{0.125f, 0.6f, 8};
inline constexpr FillSpec kPizzaDough{0.142f, 0.8f, 8};
inline constexpr FillSpec kPizzaRoller{0.2f, 0.7f, 5};
inline constexpr FillSpec kPizzaCheese{0.125f, 0.7f, 8};
inline constexpr FillSpec kPizzaCapsicum{0.111f, 0.7f, 9};
inline constexpr FillSpec kPizzaTomato{0.125f, 0.7f, 8};

struct FillBar {
  Tween& fill;  // the manager's running fill tween (pizza bars share one)
  bool& val;    // started
  int32_t& counter;
  Image* bar;
  std::vector<Ref<SceneObject>>& framing;
};

struct FillCallbacks {
  std::function<void()> afterStep;  // kitchen-specific hiding after a picture is shown
  std::function<void()> done;       // the end of the phase
  std::function<void()> onPlay;
  std::function<void()> onPause;
};

void beginFill(FillBar b, const FillSpec& spec, FillCallbacks cb);
void endFill(Tween& fill);

// 6. Drop receivers: the shape every kitchen receiver shares.
class DropReceiver : public Behaviour {
 public:
  std::vector<const AnimationClip*> clips;

 protected:
  struct Pair {
    const char* dragged;           // scene-object name of the piece
    const char* receiver;          // this receiver's own name
    SceneObject* hand = nullptr;   // tutorial hand hidden by the drop
    int clip = -1;                 // element of clips to play; -1 for none
    float delay = 0;               // before the method; negative: called at once
    const char* method = nullptr;  // a method of this receiver, by name
  };
  // For a matching pair: hide the hand, hide the piece, switch this trigger off,
  // switch the animator on, play the clip, call the method after the delay.
  bool take(BoxTrigger& other, const Pair& p);
  template <class T>
  static void bindReceiver(ClassBuilder<T>& c) {
    c.field("clips", &T::clips);
  }
};

// 10. Fake loading panels: a bar between two phases; an interstitial is asked
// for on the way, and the manager's "fake" runs when the bar is full.
class FakePanel : public Behaviour {
 public:
  std::string manager;   // type of the kitchen manager, found by type
  Ref<Image> bar;        // the panel's own bar (used when barField is empty)
  std::string barField;  // else: the manager's image field that serves as the bar
  float adsDelay = 1;
  float rate = 0.2f;

  void awake() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void ads();
  template <class T>
  static void bindPanel(ClassBuilder<T>& c) {
    c.field("manager", &T::manager).field("bar", &T::bar).field("barField", &T::barField);
    c.method("ads", &T::ads);
  }

 private:
  Image* theBar();
  Ref<Component> found_;
  bool done_ = false;
};

}  // namespace tc::kit

namespace tc {
// The cake's panel: 5 s from empty, interstitial after 1 s.
class fake : public kit::FakePanel {
 public:
  fake() {
    manager = "CakeManager";
    adsDelay = 1;
    rate = 0.2f;
  }
  static void bind(ClassBuilder<fake>& c) { bindPanel(c); }
};
// The burger's panel: the manager's loading bar, 2.5 s from empty, interstitial after 1.5 s.
class fakeLoading : public kit::FakePanel {
 public:
  fakeLoading() {
    manager = "BurgerManager";
    barField = "loadingBar";
    adsDelay = 1.5f;
    rate = 0.4f;
  }
  static void bind(ClassBuilder<fakeLoading>& c) { bindPanel(c); }
};
}  // namespace tc
