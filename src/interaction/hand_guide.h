#pragma once
// What the step on screen asks of a child, known once for every use: the
// headless runner's follow-hand (through platform/hand_probe.h), one-tap play
// (interaction/one_tap.h) and the hand watch (interaction/hand_watch.h).
//
// It is read from what the game already shows a child:
// - a tutorial hand (a picture of "ui/hand") asks for what its finger tip
//   points at where its bobbing starts: a piece to carry to where the tip
//   goes at the other end, a button to press, a tool to rub until the hand
//   goes (its bar is full then), a choice in a grid;
// - a step that shows no hand declares the one press it waits for
//   (kit::expectPress: the next buttons, kit::showNext);
// - the frame's screens: the parental gate, the parents' corner (its photos
//   page too) and the settings panel are closed (a child cannot answer the
//   gate), the album is left by its home button, the main menu's Play and the
//   dish card in the middle of the selection are pressed.
#include <optional>
#include <string>
#include <vector>

#include "platform/entity.h"
#include "platform/hand_probe.h"
#include "platform/math.h"

namespace tc {

class Engine;
class SceneObject;

namespace kit {

// A screen point (pixels) as canvas units, "(x, y)", for messages.
std::string canvasText(Vec2 screenPoint);

// A tutorial hand: a picture of "ui/hand".
bool isHand(const SceneObject& o);

// The two ends of a hand's bobbing (or its pulse), read from its tween so a
// hand aimed at run time is read where it goes; the hand is left as it was.
struct HandReach {
  Vec3 fromPos, toPos;  // its local position at each end
  Vec3 bigScale;        // its local scale at its largest
  Vec2 fromTip, toTip;  // its finger tip at each end, world units
  bool moves = false;   // the tip travels (more than a canvas unit)
};
HandReach handReach(SceneObject& hand);

// What a press at a screen point reaches, through the engine's own hit-test.
struct Reached {
  SceneObject* piece = nullptr;   // a piece carried by the finger (its box is on)
  SceneObject* button = nullptr;  // an interactable button
  SceneObject* tool = nullptr;    // a UI tool dragged about (rubbed)
  SceneObject* other = nullptr;   // anything else that answers a press
  SceneObject* any() const { return piece ? piece : button ? button : tool ? tool : other; }
};
Reached reachedAt(Engine& engine, Vec2 screen);
// What takes a piece brought to a world point: an armed drop receiver, a money
// piece's outline, or a tool rubbed from one end to the other (at screen).
SceneObject* dropTargetAt(Engine& engine, Vec2 world, Vec2 screen);

// A step that shows no hand waits for a press of o (a next button): the
// guide asks for it while o shows, takes presses and a finger reaches it.
void expectPress(SceneObject* o);

// A choice grid (its child "hand" points at the first choice) that holds o.
SceneObject* choiceGridOf(SceneObject* o);

// Something lies over the game that is not the game's step: a frame's panel
// (the settings, the parental gate, the parents' corner) or what the ad
// services draw over the whole screen (a full-screen ad, the consent form).
bool gameCovered(Engine& engine);

class HandGuide : public HandProbe {
 public:
  explicit HandGuide(Engine& engine) : engine_(engine) {}
  std::optional<HandAsk> handAsks() const override;
  std::string pressablesOnScreen() const override;
  // What a finger could press on the screen now: buttons that take presses,
  // pieces armed, tools; each where a press at its middle reaches it.
  std::vector<SceneObject*> pressables() const;
  // What the kitchen on screen asks (its hands and declared presses), with
  // the frame's panels closed; nothing outside the kitchens or while a
  // frame's panel is open.
  std::optional<HandAsk> kitchenAsks() const;
  // A frame's panel is open over the game (settings, gate, corner): its
  // presses are a grown-up's.
  bool framePanelOpen() const { return framePanelOpen(engine_); }
  static bool framePanelOpen(Engine& engine);
  bool inKitchen() const;

 private:
  std::optional<HandAsk> frameAsks() const;
  std::optional<HandAsk> handAsk(SceneObject& hand) const;
  std::optional<HandAsk> pressOf(SceneObject& o, const std::string& step) const;
  Vec2 toScreen(Vec2 world) const;

  Engine& engine_;
};

}  // namespace kit
}  // namespace tc
