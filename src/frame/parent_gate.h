#pragma once
// The parental gate: stands in front of everything that leaves the game (the
// rate button, links, the cross-promotion tiles) and in front of the parents'
// corner. It asks for a four-digit number written in words, to be tapped on a
// keypad: an adult answers in seconds, a child who cannot read yet cannot.
// A new number each time and after each wrong answer; three wrong answers in
// a row close it, and it then stays shut for a while, so random tapping gets
// few tries. Closing it or a wrong answer opens nothing. The game is paused
// while it shows.
//
// One gate serves the whole run: it is made from its template
// (prefabs/parent_gate.json) the first time it is asked for and persists.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "frame/game_pause.h"
#include "platform/behaviour.h"
#include "platform/gate_probe.h"
#include "platform/ui.h"

namespace tc {

class ParentGate : public Behaviour, public ParentGateProbe {
 public:
  static constexpr int kDigits = 4;
  static constexpr int kWrongAnswersToClose = 3;

  Ref<SceneObject> panel;            // what shows while the gate asks
  Ref<Text> question;                // the instruction and the number in words
  std::vector<Ref<Text>> slots;      // the digits typed so far, one per place
  std::vector<Ref<Button>> keys;     // keys[k] types the digit k
  Ref<Button> eraseKey;              // takes the last digit back
  Ref<Button> closeButton;           // closes the gate, opening nothing
  Ref<CanvasGroup> keypad;           // holds the keys; not pressable while the gate rests
  float restAfterWrongAnswers = 30;  // real seconds the gate stays shut after three wrong answers

  // Asks the question in front of a way out. onPassed runs after the right
  // answer only; onDeclined when the gate closes otherwise (closed, three
  // wrong answers). Neither runs if owner is gone by then. A gate already
  // asking keeps its first request.
  static void ask(Component& owner, std::function<void()> onPassed, std::function<void()> onDeclined = {});
  // The live gate, made from its template when there is none yet.
  static ParentGate& get();

  void awake() override;
  void update() override;
  bool hasUpdate() const override { return true; }

  void Key(int digit);
  void Erase();
  void Close();

  bool shown() const { return shown_; }
  bool resting() const;
  const std::string& answer() const { return answer_; }  // the digits asked for, e.g. "7251"

  bool gateShown() const override { return shown_; }
  std::vector<SceneObject*> gatePresses(GateAnswer a) const override;

  // "seven, two, five, one"
  static std::string inWords(const std::string& digits);
  static void bind(ClassBuilder<ParentGate>& c);

 private:
  void open(Component& owner, std::function<void()> onPassed, std::function<void()> onDeclined);
  // Closes the gate and runs the one callback that fits how.
  void finish(bool passed);
  void newQuestion(const char* lead);
  void showRest();
  void showTyped();
  void check();

  bool shown_ = false;
  bool showingRest_ = false;
  std::string answer_, typed_;
  int wrongInARow_ = 0;
  double restUntil_ = -1;  // unscaled seconds
  Ref<Component> owner_;
  std::function<void()> onPassed_, onDeclined_;
  std::mt19937 numbers_;
  GamePause pause_;
};

}  // namespace tc
