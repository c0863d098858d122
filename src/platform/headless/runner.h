#pragma once
// Runs a script against the real game at a fixed 60 steps per simulated
// second, feeding pointer input through the same path as a real mouse.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gate_probe.h"
#include "platform/hand_probe.h"
#include "platform/headless/script.h"
#include "platform/layout_check.h"
#include "platform/math.h"

namespace tc {

class Engine;
class SceneObject;

class ScriptRunner {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // follow-hand: how long the game may ask nothing (it plays on by itself: a
  // slide, a curtain, a loading bar, the oven) before the run is stuck, and
  // how many times the same state may come back.
  static constexpr double kHandPatience = 20;
  static constexpr int kHandRepeats = 3;
  static constexpr double kLongestRub = 30;  // seconds a follow-hand rub goes on at most
  ScriptRunner(Engine& engine, std::string file);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  // Runs the commands; returns 0 when all expectations hold, 1 on the first
  // failure (its message is in failure()).
  // With last false the game's checks are not run as at the end (more commands follow).
  int run(const std::vector<script::Command>& commands, bool last = true);
  const std::string& failure() const { return failure_; }
  // What follow-hand has done so far (taps, drags, rubs, ads closed).
  long handActions() const { return handActions_; }
  // Forgets the events, log lines, ad calls and cheers seen so far, so the same script
  // can run again in this process with its counts starting from zero.
  void forgetSeen();
  // Writes a PNG of the current frame; false when it cannot.
  std::function<bool(const std::string& file, std::string& error)> screenshot;
  // One fixed step of the game (the window's loop may draw here too).
  std::function<void()> afterStep;
  // The game's own checks after every step, and once more when the script has
  // run (last): an answer other than "" fails the script at the command then
  // running (the app watches the tutorial hands with it).
  std::function<std::string(bool last)> check;
  // A script played in a window: one frame of the window replaces the
  // engine's tick of a step, and the pointer goes to the window as events
  // (screen pixels, y up), through the path a finger's take.
  std::function<void()> frame;
  enum class Pointer { Down, Move, Up };
  std::function<void(Pointer, Vec2)> pointer;
  // Where the game's banners are now, for check-layout (none when unset).
  std::function<std::vector<BannerArea>()> bannerAreas;
  // What the step on screen asks, for follow-hand (the game's; none: it fails).
  const HandProbe* hands = nullptr;

 private:
  struct Failed {
    std::string message;
  };
  void step();
  void pointerDown(Vec2 p);
  // Screen pixels (y up from the bottom-left) to canvas units and back.
  static Vec2 toCanvas(Vec2 screenPx);
  static Vec2 fromCanvas(Vec2 canvas);
  void pointerMove(Vec2 p);
  void pointerUp(Vec2 p);
  void steps(double seconds);
  SceneObject* resolve(const script::Target& t, bool required);
  Vec2 screenPoint(const script::Target& t);
  // Where a finger presses T for command c: its middle, checked to be on the
  // screen and to reach T through the engine's hit-test (unless c is forced).
  Vec2 pressPoint(const script::Command& c, const script::Target& t);
  void checkReachable(const SceneObject& o, Vec2 p, const std::string& name);
  void checkOnScreen(Vec2 p, const std::string& name, const char* what);
  void followHand(const script::Command& c);
  // Does what the ask says through the input path; the frames it took.
  long perform(const HandAsk& ask);
  // What follow-hand must not see come back (with the same ask): what the
  // scene shows, switches on and fills, and the cheers so far.
  uint64_t stateSignature();
  // The consent form's close button, or a full-screen ad's once it shows:
  // pressed as a finger would. True when it did.
  bool closeOverlay();
  Vec2 screenPointOf(const SceneObject& o);
  // A press and a release at p, a frame each.
  void clickAt(Vec2 p);
  // Presses the parental gate's buttons for the answer, a click each.
  void answerGate(const script::Command& c, GateAnswer a);
  bool holds(const script::Predicate& p, std::string& found);
  [[noreturn]] void fail(const script::Command& c, const std::string& expected, const std::string& found);

  Engine& engine_;
  std::string file_;
  std::string failure_;
  std::set<std::string> events_, logs_;
  std::map<std::string, int> adCalls_;  // "layer op" -> calls so far
  std::map<int, int> cheers_;           // cheer index -> times played so far
  Vec2 pointer_;
  int listener_ = 0;  // its listener on the engine's trace, taken off as it goes
  long handActions_ = 0;
};

}  // namespace tc
