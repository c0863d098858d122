#pragma once
// The recipe step kit: the small idioms every kitchen step is built from, each
// with its fixed parameters in one place, so that a kitchen manager reads as
// its recipe. Options are small structs with defaults; set only what differs:
//
//   kit::cheer(5);
//   kit::starBurst(starParticles.get(), Main_Bowl->child(0));
//   kit::steps(this)                                   // one chain, top to bottom
//       .slide(Main_Bowl, -315, {.delay = 0.5f})
//       .slide(milk_bottle, 550)
//       .click()
//       .show(milkcapHand);
//
// Every continuation names its owner (steps(this), beginFill(*this, ...)): it is
// skipped quietly once the owner is gone, so kitchens never check themselves.
// Times are seconds of scaled game time; positions are canvas units.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace tc {
class DragPiece;
}

namespace tc::kit {

// Fixed parameters of the idioms.
constexpr float kSlideTime = 0.5f;      // slide-in and slide-out
constexpr float kStarBurstLife = 1.0f;  // a burst's clone is destroyed after this
constexpr float kCurtainTime = 1.0f;    // each half of the curtain wipe
constexpr float kTrailTime = 1.0f;      // one lap of the star trail
constexpr int kTrailLoops = 3;
constexpr int kTrailResolution = 10;
constexpr int kNextButtonCheer = 11;

// ---- slides -------------------------------------------------------------------

struct Slide {
  float delay = 0;            // seconds before the slide starts
  float time = kSlideTime;    // seconds the slide takes
  Ease ease = Ease::OutQuad;  // the tween library's default
};
// Makes the object active and tweens its local x to x (canvas units).
Tween slide(SceneObject* o, float x, Slide opt = {});
// Carrying a piece into or out of something: its local position and its
// uniform scale tweened together over the same time and ease; returns the move.
Tween carry(SceneObject* o, Vec3 to, float size, float seconds, Ease ease = Ease::OutQuad);

// ---- sounds ---------------------------------------------------------------------

void cheer(int k);      // clip k of the scene's cheer sounds, once
void loopCheer(int k);  // the same on the loop source
void stopLoop();
void click();        // buttonClick
void selectClick();  // SelectClick
void hit();          // hitPSEffect
void wrong();        // the scene's "wrong" clip (a scene may give it another sound)
void stopEffects();  // whatever the effect source plays stops

// ---- stars, hands, pieces ----------------------------------------------------------

// A clone of the template at the target's world position, played, destroyed
// 1 s later. The step goes on at once.
void starBurst(SceneObject* templ, SceneObject* at);

// Tutorial hands and plain showing; an empty reference does nothing.
void show(SceneObject* o);
void hide(SceneObject* o);

// A tutorial hand is a picture of "ui/hand" (160 x 180) whose finger tip is at
// (28, 24) from its top left: here as a share of the hand's size from its
// middle, x right and y up.
inline constexpr float kHandTipX = (28.0f - 80.0f) / 160.0f;
inline constexpr float kHandTipY = (90.0f - 24.0f) / 180.0f;
// The middle of what a press or a drop meets on o (world units): its box
// trigger, else its rectangle.
Vec2 hitMiddle(SceneObject& o);
// For a hand that shows one step for pieces in several places: its bobbing set
// to start with the tip on the piece and end on where it goes (the middles of
// their hit areas; a piece held now is pointed at at its home, where letting
// go sends it). Call it before the hand shows.
void aimHand(SceneObject* hand, SceneObject* piece, SceneObject* target);
// A hand that stays in place (a pulse) moved to point at another object: a
// grid whose every choice is to be made points at the next one.
void pointHand(SceneObject* hand, SceneObject* at);

// A tutorial hand shows only while its action is still to do. The action's
// handler (a receiver's row, a button) says it happened: the hand hides, and
// a chain made before then that would show it (at the end of a slide that
// brings its piece) leaves it hidden (Steps::show).
void handDone(SceneObject* hand);
// Actions taken so far (a count that only grows), and whether the hand's
// action was taken after the count stood at since.
uint64_t actionsTaken();
bool takenSince(const SceneObject* hand, uint64_t since);

// Plays the object's own preset tween animations again from their start (one
// on an object just shown plays from its start anyway).
void replay(SceneObject* o);

// A choice grid: the ring (its child "ring") of button i shows, the other buttons' rings hide.
inline constexpr const char* kChoiceRing = "ring";
void markChoice(const std::vector<Ref<SceneObject>>& buttons, int i);

// A choice grid's hand: a child named "hand" that points at the grid's first
// choice while nothing is chosen; the first choice hides it (a grid without
// one is left as it is).
void choiceMade(SceneObject* grid);
// For a grid whose choices open after it shows (machines that wait for the
// cup): its hand, hidden in the scene, shows when they open.
void choiceOffered(SceneObject* grid);
// A tool to rub (a grinder): its child "hand", hidden in the scene, shows
// when the tool is offered and goes when its work is done.
void toolOffered(SceneObject* tool);
void toolDone(SceneObject* tool);

struct Arm {
  bool animator = false;  // also switch the piece's own animator on
};
// Arming a draggable piece: its box trigger on, its canvas follow mode on.
void arm(SceneObject* piece, Arm opt = {});

// A cap that has opened: it goes, its animator and button off; its bottle is
// armed and the bottle's hand shows (unless the bottle is gone, poured already).
void capOff(SceneObject* cap, SceneObject* bottle, SceneObject* hand);

// The object's component of type T: a MissingReference naming the object and
// the type when it has none, so a scene edit that drops a component costs one
// error-log line (the engine catches it around the hook), not the game.
//   kit::need<BoxTrigger>(Main_Bowl).setEnabled(true);
template <class T>
T& need(SceneObject* o) {
  if (!o) throw MissingReference("a component of an empty reference");
  return o->need<T>();
}
template <class T>
T& need(const Ref<SceneObject>& o) {
  return need<T>(o.get());
}
template <class T>
T& need(SceneObject& o) {
  return o.need<T>();
}

// The object's button (need<Button>). Buttons are switched on (setEnabled)
// only in the step that expects their press.
Button& button(SceneObject* o);

// A door pressed shut (the oven's, the freezer's): its open picture is the
// button, off at once; its hint and that picture go, the closed picture shows.
void closeDoor(Button& open, SceneObject& hint, SceneObject& closed);

// The object's animator switched on and played from the first frame of its
// default clip (else its first clip), with what its clips animate put back first.
void restartAnimator(SceneObject* o);

struct Piece {
  const char* rename = nullptr;  // the new scene-object name (receivers test it); null keeps the name
  bool colliderOn = true;        // its box collider on; false: off until the piece is armed
  bool solid = false;            // the collider stops being a trigger (it still reports overlaps)
  bool canvasFollow = true;      // the piece's isCanvasObject; false: set when it is armed
  bool keepReceiver = false;     // keep its drop receivers (whose name tests no longer match)
  bool removeAnimator = true;    // its own animator goes
  bool removeCanvas = false;     // its own canvas and raycaster go (a nested UI canvas)
};
// Turns a scene object into a draggable piece at run time: a Drag with
// default settings and a kinematic 2D body, its receivers removed. Returns the piece.
DragPiece* makeDraggable(SceneObject* o, Piece opt = {});

// ---- next button, interstitial, time scale ----------------------------------------

// Shown with cheer 11 (and confetti when given). It is the press its step
// waits for (kit::expectPress, interaction/hand_guide.h): a next button needs no hand.
void showNext(SceneObject* button, ParticleEffect* confetti = nullptr, bool withCheer = true);
// The chain never waits for the ad.
void interstitial();
// The two small banners, as a kitchen that shows them when it starts asks.
void showBanners();
// The engine's global time scale; every time of the kit stretches with it.
void timeScale(float scale);

// ---- the finished dish's photo -----------------------------------------------------

// The dish is done: a flash, the shutter's click, and a photo of the objects
// (with their children, but for leaveOut) as they stand at the end of this
// frame, kept for the album on the fridge (frame/dish_photo.h). dish is the
// album's name for it: "burger", "cake", "icecream" or "pizza".
void photo(const char* dish, const std::vector<SceneObject*>& objects, const std::vector<SceneObject*>& leaveOut = {});

// ---- recipe steps as one chain ---------------------------------------------------

// A chain of steps owned by a behaviour: each step starts when the one before
// it has ended (slides and other tweens are made when their turn comes).
// Objects are named by reference and looked up when their step runs.
class Steps {
 public:
  explicit Steps(const Entity* owner) : seq_(owner) {}
  Steps& slide(const Ref<SceneObject>& o, float x, Slide opt = {});
  Steps& then(std::function<Tween()> make);  // any tween; see tween::Sequence
  Steps& wait(float seconds);
  Steps& call(std::function<void()> fn);
  Steps& click();
  // Shows o, unless o is a hand whose action was taken since this chain was
  // made (handDone): a piece used early does not bring its hand back.
  Steps& show(const Ref<SceneObject>& o);
  Steps& showNext(const Ref<SceneObject>& button);  // kit::showNext, without its cheer
  Steps& hide(const Ref<SceneObject>& o);
  // The two halves of the curtain wipe: fill the curtain's image to 1 (showing
  // it first, after delay), and back to 0. Steps between them may wait too.
  Steps& curtainIn(const Ref<SceneObject>& curtain, float delay = 0);
  Steps& curtainOut(const Ref<SceneObject>& curtain);
  bool finished() const { return seq_.finished(); }

 private:
  Sequence seq_;
};
inline Steps steps(const Entity* owner) { return Steps(owner); }

struct Wipe {
  float delay = 0;            // seconds before the curtain closes
  bool interstitial = false;  // (wipeTo) an interstitial asked for behind the curtain
};
// Curtain wipe: close the curtain, swap what the phases show, open it again;
// continue on the returned steps, which run once the curtain is open.
Steps curtainWipe(const Entity* owner, const Ref<SceneObject>& curtain, std::function<void()> swap, Wipe opt = {});
// The wipe from one table to the next: behind the curtain from hides and to shows.
Steps wipeTo(const Entity* owner, const Ref<SceneObject>& curtain, const Ref<SceneObject>& from,
             const Ref<SceneObject>& to, Wipe opt = {});

// ---- star trail -----------------------------------------------------------------

std::vector<Vec3> trailPoints(const std::vector<Ref<SceneObject>>& trail);
// Three linear laps of a closed Catmull-Rom path through the points.
Tween starTrail(SceneObject* star, const std::vector<Vec3>& points);

// ---- hold-to-fill bar -----------------------------------------------------------

// A tool's begin-drag starts or resumes the bar, its end-drag pauses it; each
// completed loop reveals one more Framing picture (a missing entry is skipped).
// The bar shows the true progress: it fills at an even pace, a 1/loops share
// per loop, and is full just when the last loop ends, the step's end.
struct FillSpec {
  float time;  // seconds per loop
  int loops;
  float step() const { return 1.0f / static_cast<float>(loops); }  // fill added per loop
};
inline constexpr FillSpec kCakeGrinder{1.0f, 9};
inline constexpr FillSpec kIceCreamMixer{0.6f, 8};
inline constexpr FillSpec kPizzaDough{0.8f, 8};
inline constexpr FillSpec kPizzaRoller{0.7f, 5};
inline constexpr FillSpec kPizzaCheese{0.7f, 8};
inline constexpr FillSpec kPizzaCapsicum{0.7f, 9};
inline constexpr FillSpec kPizzaTomato{0.7f, 8};

// The manager's own fields of one bar.
struct FillBar {
  Tween& fill;  // the bar's running tween (the pizza's bars share one)
  bool& val;    // started
  int32_t& counter;
  Image* bar;
  std::vector<Ref<SceneObject>>& framing;
};

struct FillCallbacks {
  std::function<void()> afterStep;  // kitchen-specific hiding after a picture is shown
  std::function<void()> done;       // the end of the phase
  std::function<void()> onPlay;     // the bar starts or resumes
  std::function<void()> onPause;
};

// The bar belongs to owner (the kitchen manager): once it is gone, the bar and
// its callbacks, which may hold pointers into it, stop quietly.
void beginFill(const Entity& owner, FillBar b, const FillSpec& spec, FillCallbacks cb = {});
void endFill(Tween& fill);
// The last bar begun is not full yet (running or paused).
bool fillUnderway();

// ---- drop receivers -------------------------------------------------------------

// The shape every kitchen receiver shares: on each physics step of an overlap
// it tests the pair of names of each of its rows (separate tests; the first
// match switches the trigger off, so one overlap fires one row).
class DropReceiver : public Behaviour {
 public:
  std::vector<const AnimationClip*> clips;

 protected:
  enum class Dropped {
    Hide,         // the piece is made inactive (and so goes home)
    KeepVisible,  // the piece stays where it was dropped: its box collider goes off and it is let go
                  // (DragPiece::letGo), so the manager's tweens may carry it on
  };
  struct Row {
    const char* dragged = "";       // scene-object name of the piece
    const char* receiver = "";      // this receiver's own scene-object name
    std::function<void()> first;    // before anything else (a sound, a manager call)
    SceneObject* hand = nullptr;    // tutorial hand hidden by the drop
    Dropped piece = Dropped::Hide;  // what becomes of the dropped piece
    bool disarm = true;             // false: the trigger stays on and takes every drop
    std::optional<int> clip;        // element of clips played on the animator, switched on; none: left as it is
    std::function<void()> call;     // a manager step called at once
    MethodName method;              // a forwarding method of this receiver (&Receiver::m), called by name after delay
    float delay = 0;                // seconds before method (0: the next frame)
  };
  // For a matching pair, in this order: first; hide the hand; hide (or keep)
  // the piece; switch this trigger off; animator on and the clip; call; method
  // after delay. True when the row matched.
  bool take(BoxTrigger& other, const Row& row);
  // A counted row (knife cuts, spoonfuls): count goes up on every contact of
  // the pair; contacts 1 to methods.size() fire the row with clip row.clip +
  // count - 1 and method methods[count - 1]; later contacts do nothing.
  bool takeCounted(BoxTrigger& other, int32_t& count, Row row, const std::vector<MethodName>& methods);
  // The forwarding methods of the batter bowl's six ingredients.
  struct BatterMethods {
    MethodName sugar, flour, oil, egg, salt, milk;
  };
  // The batter bowl (" Mainbowl") two kitchens mix in: sugar, flour, oil, egg,
  // salt and milk, each poured by clips 0-5 and handed to this receiver's
  // method of the same name. The milk's hand is its own. True when a row matched.
  bool takeBatter(BoxTrigger& other, SceneObject* itemHand, SceneObject* milkHand, const BatterMethods& methods);
  // One piece of a chopping table (the burger's vegetables, the pizza's
  // toppings): carried whole onto "tray", cut by "Knife" once per cut method,
  // its chopped pieces carried into its bowl.
  struct ChopRow {
    const char* whole = "";              // the whole piece ("b_onion")
    std::function<void()> onTray;        // the manager's step once it lies on the tray
    const char* cut = "";                // its cut receiver on the tray ("Onion")
    int32_t* cuts = nullptr;             // the knife's contacts so far (a field of this receiver)
    std::vector<MethodName> cutMethods;  // one a cut, each after cutDelay, with clips 0, 1, ...
    float cutDelay = 2.6f;
    const char* chopped = "";  // the chopped pieces ("onionforBowl")
    const char* bowl = "";     // their bowl ("onion_bowl")
    MethodName bowlMethod;     // 2 s after they are in, with clip 0
  };
  // The hands a drop hides: the one at the whole pieces, the knife's, the bowls'.
  struct ChopHands {
    SceneObject* tray = nullptr;
    SceneObject* knife = nullptr;
    SceneObject* bowls = nullptr;
  };
  // The piece's three rows (take, takeCounted, take). True when one matched.
  bool takeChopped(BoxTrigger& other, const ChopHands& hands, const ChopRow& row);
  template <class C>
  static constexpr void bindReceiver(C& c) {
    c.field("clips", &DropReceiver::clips);
  }

 private:
  bool names(const BoxTrigger& other, const Row& row) const;
};

// A receiver of one kitchen manager, found by type (inactive too) when the
// receiver's scene starts. A receiver that needs a start of its own calls
// ReceiverFor::start() first.
template <class M>
class ReceiverFor : public DropReceiver {
 public:
  Ref<M> mainController;
  void start() override { mainController = engine().findObjectOfType<M>(true); }

 protected:
  // The manager, or a MissingReference when the scene has none.
  M& manager() const {
    if (M* m = mainController.get()) return *m;
    throw MissingReference(typeName() + " on " + object().path() + " found no " + Registry::get().typeOf<M>().name);
  }
};

// ---- fake loading panels ----------------------------------------------------------

// A bar between two phases; an interstitial is asked for on the way, and the
// manager's "fake" runs when the bar is full.
class FakePanel : public Behaviour {
 public:
  std::string manager;   // type of the kitchen manager, found by type
  Ref<Image> bar;        // the panel's own bar (used when barField is empty)
  std::string barField;  // else: the manager's image field that serves as the bar
  float adsDelay = 1;    // seconds before the interstitial
  float rate = 0.2f;     // fill per second

  void awake() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void ads();
  template <class C>
  static constexpr void bind(C& c) {
    c.field("manager", &FakePanel::manager).field("bar", &FakePanel::bar).field("barField", &FakePanel::barField);
    c.method("ads", &FakePanel::ads);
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
  static void bind(ClassBuilder<fake>& c) { FakePanel::bind(c); }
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
  static void bind(ClassBuilder<fakeLoading>& c) { FakePanel::bind(c); }
};
}  // namespace tc
