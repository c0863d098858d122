#pragma once
// The screen in front of a grown-up's question that a child cannot answer
// (the consent form at the first start): a picture of a child taking a
// grown-up by the hand, "Ask a grown-up!" written and spoken, and the
// grown-ups' padlock with a hand pointing at it. The padlock asks the parental
// gate; only its right answer lets the question through, and closing the gate
// or a wrong answer leaves the screen up. A press on the picture says the
// line again. The padlock and the hand pulse; after a while with no press they
// rest, so a screen left waiting costs next to nothing, and the next press
// wakes them. The game is paused while it shows.
//
// One screen serves the whole run: it is made from its template
// (prefabs/ask_grown_up.json) the first time it is asked for and persists.
#include <functional>
#include <vector>

#include "frame/game_pause.h"
#include "platform/behaviour.h"
#include "platform/gate_probe.h"
#include "platform/tween_animation.h"
#include "platform/ui.h"

namespace tc {

struct AudioClip;

class AskGrownUp : public Behaviour, public GrownUpScreenProbe {
 public:
  static constexpr double kSayAgainAfter = 1.5;  // real seconds: the line is not said over itself

  Ref<SceneObject> panel;           // what shows while it asks
  Ref<Button> padlock;              // for the grown-up: asks the parental gate
  Ref<Button> picture;              // says the line again
  const AudioClip* line = nullptr;  // "Ask a grown-up!", said again (the title's SpokenText says it first)
  std::vector<Ref<TweenAnimation>> pulses;  // the padlock's and the hand's
  float restAfter = 6;                      // real seconds without a press, then the pulses rest

  // Shows the screen; onGrownUp runs once a grown-up has passed the gate (the
  // screen is gone by then), unless owner is gone. A screen already showing
  // keeps its first request.
  static void ask(Component& owner, std::function<void()> onGrownUp);
  // The live screen, made from its template when there is none yet.
  static AskGrownUp& get();

  void awake() override;
  void update() override;
  bool hasUpdate() const override { return true; }
  void Padlock();
  void SayAgain();

  bool shown() const { return shown_; }
  bool resting() const { return resting_; }
  bool grownUpScreenShown() const override { return shown_; }
  SceneObject* grownUpButton() const override { return shown_ ? &padlock->object() : nullptr; }
  static void bind(ClassBuilder<AskGrownUp>& c);

 private:
  void open(Component& owner, std::function<void()> onGrownUp);
  void grownUpCame();
  void say();
  void wake();

  bool shown_ = false;
  bool resting_ = false;
  double lastSaid_ = -1e9;   // unscaled seconds
  double lastPress_ = -1e9;  // unscaled seconds
  Ref<Component> owner_;
  std::function<void()> onGrownUp_;
  GamePause pause_;
};

}  // namespace tc
